/*
 * Every draw advances one 64-bit state by a single step; the public methods scale the 32-bit
 * result.
 */
#include "Random.h"

#include <chrono>

// PCG32 (O'Neill): small, fast and of good statistical quality.
void TRandom::Seed(uint64_t seed) {
    FState = 0;
    FInc = (seed << 1u) | 1u;
    Next();
    FState += seed;
    Next();
}

void TRandom::SeedFromClock() {
    Seed(uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

uint32_t TRandom::Next() {
    const uint64_t old = FState;
    FState = old * 6364136223846793005ull + FInc;
    const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = uint32_t(old >> 59u);
    // With rot 0 the mask gives a left shift of 0, not an undefined 32.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int32_t TRandom::Random(int32_t n) {
    if (n <= 0) return 0;
    // The product's high half is the result: a draw of 2^31 with n = 10 gives 5.
    return int32_t((uint64_t(Next()) * uint64_t(n)) >> 32);
}

int32_t TRandom::RandomRange(int32_t a, int32_t b) {
    if (a == b) return a;
    const int64_t lo = a < b ? a : b, hi = a < b ? b : a;
    return int32_t(lo + int64_t((uint64_t(Next()) * uint64_t(hi - lo)) >> 32));
}

double TRandom::RandomFloat() { return double(Next()) / 4294967296.0; }
