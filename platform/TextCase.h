// Letter case of the system's 8-bit names: switches, extensions and stored
// paths are compared in upper case, ASCII letters only (bytes above 127 are
// kept as they are, whatever the locale).
#pragma once

#include <string>

inline std::string UpperCase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}
