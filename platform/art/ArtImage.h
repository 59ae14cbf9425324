// The scene painter's working surfaces: a picture held in linear-light
// floating point (so that glows, haze and soft edges mix as light does) and
// a map of water regions, one byte per pixel. FinishPicture turns the
// picture into a photograph-like 8-bit bitmap; RegionMapToMask turns the
// map into the region mask of a project.
#pragma once

#include "TBitmap32.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct TRgb {
    float R = 0.f, G = 0.f, B = 0.f;
};

inline TRgb operator+(TRgb a, TRgb b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }
inline TRgb operator-(TRgb a, TRgb b) { return {a.R - b.R, a.G - b.G, a.B - b.B}; }
inline TRgb operator*(TRgb a, float k) { return {a.R * k, a.G * k, a.B * k}; }
inline TRgb operator*(float k, TRgb a) { return a * k; }
inline TRgb operator*(TRgb a, TRgb b) { return {a.R * b.R, a.G * b.G, a.B * b.B}; }
inline TRgb Mix(TRgb a, TRgb b, float t) { return a + (b - a) * t; }
inline float Luma(TRgb c) { return 0.2126f * c.R + 0.7152f * c.G + 0.0722f * c.B; }

// A colour given as 0xRRGGBB in sRGB, in linear light.
TRgb Srgb(uint32_t rgb);
// A colour's saturation scaled by k around its luma (0 grey, 1 unchanged).
TRgb Saturate(TRgb c, float k);

class TArtImage {
public:
    TArtImage(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }
    TRgb& At(int x, int y) { return FPixels[size_t(y) * size_t(FWidth) + size_t(x)]; }
    const TRgb& At(int x, int y) const { return FPixels[size_t(y) * size_t(FWidth) + size_t(x)]; }
    // Bilinear sample, coordinates clamped to the picture (pixel centres at
    // whole numbers).
    TRgb Sample(float x, float y) const;
    // Mixes colour c over pixel (x, y) with weight alpha (clamped 0..1);
    // nothing outside the picture.
    void Blend(int x, int y, TRgb c, float alpha);

    // Depth testing for things placed in a rendered landscape: once a depth
    // plane is set, Blend leaves pixels alone whose depth is nearer than
    // the draw depth, and gives pixels it covers (more than half) the draw
    // depth. A draw depth of 0 draws everywhere.
    void SetDepthPlane(std::vector<float> depth) { FDepth = std::move(depth); }
    void SetDrawDepth(float z) { FDrawDepth = z; }
    float DepthAt(int x, int y) const { return FDepth.empty() ? 1e30f : FDepth[size_t(y) * size_t(FWidth) + size_t(x)]; }

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<TRgb> FPixels;
    std::vector<float> FDepth;
    float FDrawDepth = 0.f;
};

// Water regions: 0 no water, 1..4 the region number.
class TRegionMap {
public:
    TRegionMap(int width, int height) : FWidth(width), FHeight(height), FRegions(size_t(width) * size_t(height), 0) {}
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    uint8_t Get(int x, int y) const { return FRegions[size_t(y) * size_t(FWidth) + size_t(x)]; }
    void Set(int x, int y, uint8_t region) {
        if (x >= 0 && y >= 0 && x < FWidth && y < FHeight) FRegions[size_t(y) * size_t(FWidth) + size_t(x)] = region;
    }

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint8_t> FRegions;
};

// How a painted picture is made to look like a photograph.
struct TFinish {
    uint32_t Seed = 1;        // grain pattern
    float Exposure = 1.f;     // linear gain before the tone curve
    float Grain = 0.010f;     // film grain, in output units (0..1)
    float Vignette = 0.16f;   // darkening of the corners
    float Softness = 0.30f;   // lens softness: weight of the neighbours in a 3x3 blur
    float Contrast = 1.04f;   // gentle S-curve around mid-grey
};

// Tone-maps (soft highlight shoulder), encodes to sRGB, softens, adds grain
// and dithering; every pixel gets the fourth byte 0xFF.
void FinishPicture(const TArtImage& image, const TFinish& finish, TBitmap32& out);
// The colours a mask gives water regions 1 to 4 (the project format's own;
// the caller passes them).
using TRegionPalette = std::array<TColor32, 4>;

// Region 1..4 become their palette entries, every other pixel 0.
void RegionMapToMask(const TRegionMap& regions, const TRegionPalette& colors, TBitmap32& mask);
