// A monotonic millisecond clock, and the injectable form windows and engines
// take so that pacing and schedules can be tested with a fake clock.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary fixed point; never goes back.
int64_t GetTickCount64();

using TTickSource = std::function<int64_t()>;

// Sleeps for ms milliseconds (nothing when ms <= 0).
void SleepMs(int64_t ms);
