// Compares the region masks of two project files for the end-to-end tests:
//
//   mask_diff BEFORE.ovp AFTER.ovp
//
// prints "changed N to0 A to1 B to2 C to3 D to4 E rows R0 R1 cols C0 C1": how
// many pixels differ, what they became (no region, regions 1 to 4), and the
// rows and columns they span (-1 when none). Exits 1 when a file cannot be
// loaded or the masks differ in size.
#include "uCommonConst.h"
#include "uOVProject.h"

#include <algorithm>
#include <array>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BEFORE.ovp AFTER.ovp\n", argv[0]);
        return 2;
    }
    TProject before, after;
    if (!before.LoadFromFile(argv[1]) || !after.LoadFromFile(argv[2])) {
        std::fprintf(stderr, "cannot load the projects\n");
        return 1;
    }
    const TBitmap32& a = before.Mask;
    const TBitmap32& b = after.Mask;
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 1;
    long changed = 0;
    std::array<long, 5> to{};
    int r0 = -1, r1 = -1, c0 = -1, c1 = -1;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TColor32 v = b.Pixel(x, y);
            if (a.Pixel(x, y) == v) continue;
            ++changed;
            for (int r = 0; r < 4; ++r)
                if (v == RegionColors[size_t(r)]) ++to[size_t(r + 1)];
            if (v == 0) ++to[0];
            r0 = r0 < 0 ? y : std::min(r0, y);
            r1 = std::max(r1, y);
            c0 = c0 < 0 ? x : std::min(c0, x);
            c1 = std::max(c1, x);
        }
    std::printf("changed %ld to0 %ld to1 %ld to2 %ld to3 %ld to4 %ld rows %d %d cols %d %d\n", changed, to[0], to[1],
                to[2], to[3], to[4], r0, r1, c0, c1);
    return 0;
}
