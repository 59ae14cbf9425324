/*
 * Steps an index through a list of strings; NextAccepted takes its entries through Next, which
 * moves FIndex, and a new or cleared list sets it back to -1.
 */
#include "ListOrder.h"

void TListOrder::SetList(std::vector<std::string> entries) {
    FList = std::move(entries);
    FIndex = -1;
}

void TListOrder::Clear() {
    FList.clear();
    FIndex = -1;
}

std::string TListOrder::Next(bool random, TRandom& generator) {
    const int32_t count = int32_t(FList.size());
    if (count == 0) return {};
    if (count == 1) {
        FIndex = 0;
    } else if (random) {
        // A list of one is handled above, because this redraw until the index changes would never
        // end with it.
        int32_t next = FIndex;
        while (next == FIndex) next = generator.Random(count);
        FIndex = next;
    } else {
        FIndex = FIndex + 1 > count - 1 ? 0 : FIndex + 1;
    }
    return FList[size_t(FIndex)];
}

std::string TListOrder::NextAccepted(bool random, TRandom& generator,
                                     const std::function<bool(const std::string&)>& use) {
    const size_t count = FList.size();
    for (size_t tried = 0; tried < count; ++tried) {
        // Only the first try may be random: with 4 entries and a first draw of 2, the round goes
        // 2, 3, 0, 1.
        const std::string entry = Next(tried == 0 && random, generator);
        if (use(entry)) return entry;
    }
    return {};
}
