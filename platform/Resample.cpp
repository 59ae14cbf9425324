#include "Resample.h"

#include "TBitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// One output sample: a run of source samples starting at First with
// fixed-point weights (sum 1 << 14).
struct Contribution {
    int First = 0;
    std::vector<int32_t> Weights;
};

constexpr int kWeightBits = 14;

std::vector<Contribution> MakeContributions(int srcSize, int dstSize) {
    std::vector<Contribution> result(static_cast<size_t>(dstSize));
    const double scale = double(srcSize) / double(dstSize);
    const double support = scale > 1.0 ? scale * 0.5 : 1.0;  // box when shrinking, tent when enlarging
    for (int i = 0; i < dstSize; ++i) {
        const double centre = (i + 0.5) * scale;
        const int first = std::max(0, int(std::floor(centre - support)));
        const int last = std::min(srcSize - 1, int(std::ceil(centre + support)));
        std::vector<double> w;
        double sum = 0;
        for (int s = first; s <= last; ++s) {
            double weight;
            if (scale > 1.0) {  // area covered by source pixel s inside the output pixel's footprint
                const double lo = std::max(double(s), centre - support);
                const double hi = std::min(double(s + 1), centre + support);
                weight = std::max(0.0, hi - lo);
            } else {
                weight = std::max(0.0, 1.0 - std::fabs((s + 0.5) - centre));
            }
            w.push_back(weight);
            sum += weight;
        }
        Contribution& c = result[size_t(i)];
        c.First = first;
        if (sum <= 0) {  // degenerate: take the nearest sample
            c.First = std::clamp(int(centre), 0, srcSize - 1);
            c.Weights = {1 << kWeightBits};
            continue;
        }
        int total = 0;
        for (double v : w) {
            c.Weights.push_back(int32_t(std::lround(v / sum * (1 << kWeightBits))));
            total += c.Weights.back();
        }
        // Put the rounding remainder on the heaviest weight so flat areas stay flat.
        auto heaviest = std::max_element(c.Weights.begin(), c.Weights.end());
        *heaviest += (1 << kWeightBits) - total;
    }
    return result;
}

inline uint8_t Clamp8(int32_t v) { return uint8_t(std::clamp(v, 0, 255)); }

}  // namespace

void SmoothResample(const TBitmap32& src, TBitmap32& dst) {
    const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    const auto horizontal = MakeContributions(sw, dw);
    const auto vertical = MakeContributions(sh, dh);

    // Horizontal pass into an intermediate of dw x sh, four channels each.
    std::vector<uint32_t> tmp(size_t(dw) * size_t(sh));
    for (int y = 0; y < sh; ++y) {
        const TColor32* in = src.ScanLine(y);
        uint32_t* out = tmp.data() + size_t(y) * size_t(dw);
        for (int x = 0; x < dw; ++x) {
            const Contribution& c = horizontal[size_t(x)];
            int32_t b = 0, g = 0, r = 0, a = 0;
            const TColor32* p = in + c.First;
            for (int32_t w : c.Weights) {
                const TColor32 v = *p++;
                b += int32_t(v & 0xFF) * w;
                g += int32_t((v >> 8) & 0xFF) * w;
                r += int32_t((v >> 16) & 0xFF) * w;
                a += int32_t(v >> 24) * w;
            }
            const int32_t half = 1 << (kWeightBits - 1);
            out[x] = Color32(Clamp8((r + half) >> kWeightBits), Clamp8((g + half) >> kWeightBits),
                             Clamp8((b + half) >> kWeightBits), Clamp8((a + half) >> kWeightBits));
        }
    }
    // Vertical pass into dst.
    for (int y = 0; y < dh; ++y) {
        const Contribution& c = vertical[size_t(y)];
        TColor32* out = dst.ScanLine(y);
        for (int x = 0; x < dw; ++x) {
            int32_t b = 0, g = 0, r = 0, a = 0;
            const uint32_t* p = tmp.data() + size_t(c.First) * size_t(dw) + size_t(x);
            for (int32_t w : c.Weights) {
                const uint32_t v = *p;
                p += dw;
                b += int32_t(v & 0xFF) * w;
                g += int32_t((v >> 8) & 0xFF) * w;
                r += int32_t((v >> 16) & 0xFF) * w;
                a += int32_t(v >> 24) * w;
            }
            const int32_t half = 1 << (kWeightBits - 1);
            out[x] = Color32(Clamp8((r + half) >> kWeightBits), Clamp8((g + half) >> kWeightBits),
                             Clamp8((b + half) >> kWeightBits), Clamp8((a + half) >> kWeightBits));
        }
    }
}
