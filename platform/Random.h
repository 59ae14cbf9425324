// The uniform pseudo-random integer generator of a window or engine. Each
// owner holds its own (no global state); tests seed it to get repeatable runs.
#pragma once

#include <cstdint>

class TRandom {
public:
    explicit TRandom(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(uint64_t seed);
    void SeedFromClock();

    // Uniform integer 0 .. n-1; 0 when n <= 0.
    int32_t Random(int32_t n);
    // Uniform integer from the smaller bound up to but not including the
    // larger; equal bounds give that value.
    int32_t RandomRange(int32_t a, int32_t b);
    // Uniform real in [0, 1).
    double RandomFloat();

private:
    uint32_t Next();
    uint64_t FState = 0;
    uint64_t FInc = 0;
};
