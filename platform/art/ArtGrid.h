// A smooth field sampled once on a regular grid and read back with bilinear
// interpolation: the broad shapes of a landscape cost a few Perlin octaves
// per point, and the renderer asks for them millions of times.
#pragma once

#include <functional>
#include <vector>

class TFieldGrid {
public:
    // Samples f over x0..x1 by z0..z1 every step units. Points outside the
    // box are computed by f itself.
    TFieldGrid(std::function<float(float, float)> f, float x0, float x1, float z0, float z1, float step);

    float operator()(float x, float z) const;

private:
    std::function<float(float, float)> FField;
    float FX0, FZ0, FStep, FInv;
    int FNx, FNz;
    std::vector<float> FValues;
};
