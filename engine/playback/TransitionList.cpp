#include "TransitionList.h"

#include "Transitions.h"

#include <cctype>

namespace {

// The number an entry stands for, 0 when it is none of 1 .. 169.
int EntryNumber(const std::string& entry) {
    const size_t first = entry.find_first_not_of(" \t\"");
    if (first == std::string::npos) return 0;
    const size_t last = entry.find_last_not_of(" \t\"");
    size_t i = first;
    if (entry[i] == '+') ++i;
    if (i > last) return 0;
    int value = 0;
    for (; i <= last; ++i) {
        const unsigned char c = static_cast<unsigned char>(entry[i]);
        if (!std::isdigit(c)) return 0;
        value = value * 10 + (c - '0');
        if (value > kTransitionCount) return 0;  // no overflow on long entries
    }
    return IsTransitionNumber(value) ? value : 0;
}

}  // namespace

std::vector<int> ParseTransitionNumbers(const std::string& commaText) {
    std::vector<int> list;
    size_t pos = 0;
    while (pos <= commaText.size()) {
        size_t end = commaText.find(',', pos);
        if (end == std::string::npos) end = commaText.size();
        if (const int n = EntryNumber(commaText.substr(pos, end - pos))) list.push_back(n);
        pos = end + 1;
    }
    return list;
}

std::vector<int> TransitionListOf(const std::string& commaText) {
    std::vector<int> list = ParseTransitionNumbers(commaText);
    if (list.empty()) list.push_back(1);
    return list;
}

int PickTransition(const std::vector<int>& list, TRandom& random) {
    if (list.empty()) return 1;
    return list[size_t(random.Random(int32_t(list.size())))];
}
