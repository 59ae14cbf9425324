#include "TransitionList.h"

#include "Transitions.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// The number an entry stands for, 0 when it is none of 1 .. 169.
int EntryNumber(const std::string& entry) {
    const size_t first = entry.find_first_not_of(" \t");
    if (first == std::string::npos) return 0;
    const size_t last = entry.find_last_not_of(" \t");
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

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The entries of a comma text: an entry ends at a comma or a blank (any
// character up to the space), blanks between entries are skipped, and an
// entry in double quotes keeps its blanks and commas ("" in it is one quote).
std::vector<std::string> CommaTextEntries(const std::string& text) {
    std::vector<std::string> entries;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && Blank(text[i])) ++i;
        if (i == n) break;
        std::string entry;
        if (text[i] == '"') {
            for (++i; i < n; ++i) {
                if (text[i] != '"') {
                    entry += text[i];
                } else if (i + 1 < n && text[i + 1] == '"') {
                    entry += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        while (i < n && !Blank(text[i]) && text[i] != ',') entry += text[i++];
        entries.push_back(std::move(entry));
        while (i < n && Blank(text[i])) ++i;
        if (i < n && text[i] == ',') ++i;
    }
    return entries;
}

}  // namespace

std::vector<int> ParseTransitionNumbers(const std::string& commaText) {
    std::vector<int> list;
    for (const std::string& entry : CommaTextEntries(commaText))
        if (const int n = EntryNumber(entry)) list.push_back(n);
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
