// A count of the frames a widget painted, per second since the program
// started, for measuring a program on a real display from outside. Made
// only when the environment variable ORVANE_FRAME_STATS is set (to
// anything but "0"); each second's count is written to the standard error
// output as soon as a later second begins (and the last one when the widget
// goes), so that a program ended at once still told what it showed:
//   frames shown in second K: N
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFrameStats {
public:
    // A counter when the environment asks for one, else null.
    static std::unique_ptr<TFrameStats> FromEnvironment();

    // One frame painted now.
    void Count();
    // One frame painted at msSinceStart milliseconds after the start.
    void CountAt(int64_t msSinceStart);
    const std::vector<int32_t>& PerSecond() const { return FPerSecond; }

    ~TFrameStats();

private:
    void WriteUpTo(size_t second);

    std::vector<int32_t> FPerSecond;
    size_t FWritten = 0;  // seconds written so far
};
