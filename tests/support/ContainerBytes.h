// The bytes of a payload container, built by hand for the tests: the
// marker as a container holds it and the 32-bit little-endian numbers.
#pragma once

#include "uProjectExtractor.h"

#include <cstdint>
#include <string>

// The container's form of the marker, built at run time only (a program
// must never hold it as a constant).
inline std::string ShiftedMarker() {
    volatile int one = 1;
    std::string s;
    for (size_t i = 0; i < kPayloadMarkerLength; ++i) s += char(uint8_t(PayloadMarker[i] + one));
    return s;
}

inline std::string Int32Bytes(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char(uint32_t(v) >> (8 * i));
    return s;
}
