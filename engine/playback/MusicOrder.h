// The order of a playing window's music list: in list order, wrapping to
// the first, or at random but never the same track twice running; a list
// of one track repeats it.
#pragma once

#include "Random.h"

#include <cstdint>
#include <string>
#include <vector>

class TMusicOrder {
public:
    // A new list; nothing has played yet.
    void SetList(std::vector<std::string> tracks);
    const std::vector<std::string>& List() const { return FList; }
    bool Empty() const { return FList.empty(); }
    // The position of the track playing, -1 before the first.
    int32_t Index() const { return FIndex; }
    void Restart() { FIndex = -1; }
    void Clear();

    // The next track, "" when the list is empty. random: a track drawn from
    // the generator (never the one playing); else the next in the list.
    std::string Next(bool random, TRandom& generator);

private:
    std::vector<std::string> FList;
    int32_t FIndex = -1;
};
