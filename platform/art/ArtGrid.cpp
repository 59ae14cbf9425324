/*
 * Trades repeated calls of a costly function for a table lookup, falling back on the function
 * itself outside the table.
 */
#include "ArtGrid.h"

#include <algorithm>
#include <cmath>

TFieldGrid::TFieldGrid(std::function<float(float, float)> f, float x0, float x1, float z0, float z1, float step)
    : FField(std::move(f)), FX0(x0), FZ0(z0), FStep(step), FInv(1.f / step) {
    // For 0..10 in steps of 4 this gives 4 samples, the last at 12, so the box is covered to its
    // end.
    FNx = std::max(2, int(std::ceil((x1 - x0) / step)) + 1);
    FNz = std::max(2, int(std::ceil((z1 - z0) / step)) + 1);
    FValues.resize(size_t(FNx) * size_t(FNz));
    for (int j = 0; j < FNz; ++j)
        for (int i = 0; i < FNx; ++i) FValues[size_t(j) * size_t(FNx) + size_t(i)] = FField(x0 + float(i) * step, z0 + float(j) * step);
}

float TFieldGrid::operator()(float x, float z) const {
    const float gx = (x - FX0) * FInv, gz = (z - FZ0) * FInv;
    // The last row and column count as outside, because the interpolation reads one sample further
    // each way.
    if (gx < 0.f || gz < 0.f || gx >= float(FNx - 1) || gz >= float(FNz - 1)) return FField(x, z);
    const int i = int(gx), j = int(gz);
    const float fx = gx - float(i), fz = gz - float(j);
    const float* r0 = &FValues[size_t(j) * size_t(FNx) + size_t(i)];
    const float* r1 = r0 + FNx;
    const float a = r0[0] + (r0[1] - r0[0]) * fx;
    const float b = r1[0] + (r1[1] - r1[0]) * fx;
    return a + (b - a) * fz;
}
