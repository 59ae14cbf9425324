/*
 * Keeps a position in the track list and moves it on each Next, forward with a wrap or by random
 * draw.
 */
#include "MusicOrder.h"

void TMusicOrder::SetList(std::vector<std::string> tracks) {
    FList = std::move(tracks);
    FIndex = -1;
}

void TMusicOrder::Clear() {
    FList.clear();
    FIndex = -1;
}

std::string TMusicOrder::Next(bool random, TRandom& generator) {
    const int32_t count = int32_t(FList.size());
    if (count == 0) return {};
    if (count == 1) {
        FIndex = 0;
    } else if (random) {
        int32_t next = FIndex;
        while (next == FIndex) next = generator.Random(count);
        FIndex = next;
    } else {
        // With 3 tracks the index runs -1, 0, 1, 2 and then 0 again.
        FIndex = FIndex + 1 > count - 1 ? 0 : FIndex + 1;
    }
    return FList[size_t(FIndex)];
}
