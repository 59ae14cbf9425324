// A count of the frames a widget painted, per second since the program
// started, for measuring a program on a real display from outside. Made
// only when the environment variable ORVANE_FRAME_STATS is set (to
// anything but "0"); the counts are written to the standard error output
// when the widget goes, as one line:
//   frames shown per second: N0 N1 N2 ...
// where Nk counts the frames painted in second k after the start.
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
    std::string Line() const;

    ~TFrameStats();

private:
    std::vector<int32_t> FPerSecond;
};
