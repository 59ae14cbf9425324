// Integer helpers with the system's rounding rules: halves go to the even
// neighbour; div and rem truncate toward zero (C++'s own / and %).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

// Nearest integer, halves to the even neighbour (Round(2.5) = 2, Round(3.5) = 4).
inline int64_t RoundHalfEven(double x) {
    const double r = std::nearbyint(x);  // the default rounding mode is to nearest, ties to even
    return int64_t(r);
}
inline int32_t Round32(double x) { return int32_t(uint32_t(uint64_t(RoundHalfEven(x)))); }

// a * b / c with a 64-bit product and the quotient rounded to the nearest
// integer (halves away from zero); -1 when c is 0.
inline int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t p = int64_t(a) * int64_t(b);
    const bool negative = (p < 0) != (c < 0);
    const uint64_t up = uint64_t(p < 0 ? -p : p), uc = uint64_t(c < 0 ? -int64_t(c) : c);
    const uint64_t q = (up + uc / 2) / uc;
    return negative ? -int32_t(q) : int32_t(q);
}

// RoundHalfEven for values that may come from damaged files: NaN gives 0 and
// values beyond the 64-bit range saturate instead of being undefined.
inline int64_t RoundHalfEvenSat(double x) {
    // Below 2^51 in magnitude, adding and taking away 1.5 x 2^52 rounds to
    // the nearest integer with halves to even, as nearbyint does, without a
    // library call.
#if FLT_EVAL_METHOD == 0
    constexpr double kShift = 6755399441055744.0;
    if (x > -2251799813685248.0 && x < 2251799813685248.0) return int64_t((x + kShift) - kShift);
#endif
    if (!(x == x)) return 0;
    const double r = std::nearbyint(x);
    if (r >= 9223372036854775807.0) return INT64_MAX;
    if (r <= -9223372036854775808.0) return INT64_MIN;
    return int64_t(r);
}
// The low 32 bits of RoundHalfEvenSat (a rounded value stored in a 32-bit field).
inline int32_t Round32Sat(double x) { return int32_t(uint32_t(uint64_t(RoundHalfEvenSat(x)))); }
