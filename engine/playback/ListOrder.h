// The order in which a playing window walks a list (its music tracks, the
// slideshow's pictures): in list order, wrapping to the first, or at random
// but never the same entry twice running; a list of one entry repeats it.
#pragma once

#include "Random.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TListOrder {
public:
    // A new list; nothing has been taken yet.
    void SetList(std::vector<std::string> entries);
    const std::vector<std::string>& List() const { return FList; }
    bool Empty() const { return FList.empty(); }
    // The position of the entry taken last, -1 before the first.
    int32_t Index() const { return FIndex; }
    void Restart() { FIndex = -1; }
    void Clear();

    // The next entry, "" when the list is empty. random: an entry drawn
    // from the generator (never the current one); else the next in the list.
    std::string Next(bool random, TRandom& generator);

    // Takes entries until use accepts one (a track that opens and plays):
    // the first as Next gives it, the following in list order after it, so
    // one round tries every entry once. The accepted entry, or "" when none
    // of the round was (the index is then on the last one tried).
    std::string NextAccepted(bool random, TRandom& generator, const std::function<bool(const std::string&)>& use);

private:
    std::vector<std::string> FList;
    int32_t FIndex = -1;
};
