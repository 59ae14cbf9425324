/*
 * Works out the distance and direction of each block in a row, through one inlined body that
 * RunFastest builds both plainly and for AVX2.
 */
#include "PolarMap.h"

namespace transitions {
namespace {

[[gnu::always_inline]] inline void PolarRowBody(int width, float cx, float dy, float* __restrict r,
                                                float* __restrict turns) {
    const int n = HalfWidth(width);
    for (int i = 0; i < n; ++i) {
        const float dx = BlockCentre(i, width) - cx;
        r[i] = std::sqrt(dx * dx + dy * dy);
    }
    // Directions have a loop of their own, so rows that need only distances skip the arctangent
    // and neither loop tests turns for each block.
    if (!turns) return;
    for (int i = 0; i < n; ++i) turns[i] = TurnsFromUp(BlockCentre(i, width) - cx, dy);
}

}  // namespace

bool HasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

void PolarRow(int width, float cx, float dy, float* r, float* turns) {
    RunFastest<PolarRowBody>(width, cx, dy, r, turns);
}

}  // namespace transitions
