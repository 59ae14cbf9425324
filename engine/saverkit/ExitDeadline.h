// The end of a screensaver program once its window is closing. The window's
// own close does what must be done (unpacked files deleted, wallpaper
// written, sound and music halted); what follows is only the orderly
// teardown of the process (windows, the engine's threads, the audio
// device), which nobody waits for. Some sound servers play out what the
// device still holds before it closes, for seconds, and the single-instance
// lock is held meanwhile, so a screensaver started again at once would be
// refused. An armed deadline ends the process when it has not ended by
// itself in time.
#pragma once

#include "Tick.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// How long a closed screensaver may take to end.
inline constexpr int64_t kClosedSaverEndMs = 300;

// Flushes the C streams and ends the process at once with code: no
// destructors, no exit handlers; the system closes what is still open.
[[noreturn]] void EndProcessNow(int code);

class TExitDeadline {
public:
    using TSleep = std::function<void(int64_t ms)>;
    using TEndProcess = std::function<void(int code)>;

    // Clock, sleep and the end of the process are injectable for tests.
    explicit TExitDeadline(TTickSource clock = GetTickCount64, TSleep sleep = SleepMs,
                           TEndProcess endProcess = EndProcessNow);
    // Disarms: the process has reached its end in time.
    ~TExitDeadline();
    TExitDeadline(const TExitDeadline&) = delete;
    TExitDeadline& operator=(const TExitDeadline&) = delete;

    // From now on the process has budgetMs to end by itself; then a watcher
    // thread ends it with code. Arming again keeps the first deadline (and
    // takes the newer code); after Disarm nothing is armed any more.
    void Arm(int64_t budgetMs, int code);
    void Disarm();
    bool Armed() const;

private:
    void Watch(int64_t deadline);

    TTickSource FClock;
    TSleep FSleep;
    TEndProcess FEndProcess;
    mutable std::mutex FLock;
    bool FArmed = false;
    bool FDisarmed = false;
    int FCode = 0;
    std::thread FWatcher;
};
