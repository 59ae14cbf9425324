#include "ArtTerrain3D.h"

#include "ArtNoise.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

constexpr int kSuper = 2;  // sub-columns per pixel, for smooth silhouettes

// The last cast shadow worked out in a column, lent to the next row when
// that row looks at nearly the same spot (each result serves two rows).
struct TShadowMemo {
    float Z = -1.f;
    float Value = 1.f;
    bool Lent = true;
};

struct TShaded {
    TRgb Color;
    bool Water = false;
    bool Done = false;
    float X = 0.f, Z = 0.f;
};

class TTerrainRenderer {
public:
    TTerrainRenderer(TArtImage& img, const TTerrainStyle& s) : FImg(img), S(s), FTex(s.Seed) {
        const float l = std::sqrt(s.SunDirX * s.SunDirX + s.SunDirY * s.SunDirY + s.SunDirZ * s.SunDirZ);
        FSx = s.SunDirX / l;
        FSy = s.SunDirY / l;
        FSz = s.SunDirZ / l;
        const size_t n = size_t(img.Width()) * size_t(img.Height());
        FSum.assign(n, TRgb{});
        FCover.assign(n, 0.f);
        FWaterCover.assign(n, 0.f);
        FDepth.assign(n, 1e30f);
        FWaterX.assign(n, 0.f);
        FWaterZ.assign(n, 0.f);
    }

    // Renders pixel columns x0 .. x1-1 (each thread its own range).
    void Columns(int x0, int x1) {
        std::vector<TShaded> cache(size_t(FImg.Height()));
        for (int px = x0; px < x1; ++px) {
            std::fill(cache.begin(), cache.end(), TShaded{});
            TShadowMemo memo;
            for (int sub = 0; sub < kSuper; ++sub) Column(px, sub, cache, memo);
        }
    }

    TTerrainResult Finish() {
        const int w = FImg.Width(), h = FImg.Height();
        TTerrainResult result;
        result.Water.assign(size_t(w) * size_t(h), 0);
        result.Depth.assign(size_t(w) * size_t(h), 1e30f);
        result.WaterX = FWaterX;
        result.WaterZ = FWaterZ;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const float land = FCover[i], water = FWaterCover[i];
                if (water > 0.5f && water >= land) {
                    result.Water[i] = 1;
                    result.WaterTop = std::min(result.WaterTop, float(y));
                    result.Depth[i] = FDepth[i];
                    continue;
                }
                if (land <= 0.f) continue;
                FImg.At(x, y) = Mix(FImg.At(x, y), FSum[i] * (1.f / land), std::min(1.f, land + water));
                result.Depth[i] = FDepth[i];
            }
        return result;
    }

private:
    void Column(int px, int sub, std::vector<TShaded>& cache, TShadowMemo& memo) {
        const int w = FImg.Width(), h = FImg.Height();
        const float inv = 1.f / float(kSuper);
        const float screenX = float(px) - 0.5f + (float(sub) + 0.5f) * inv;
        const float dirX = (screenX + 0.5f - float(w) * 0.5f) / S.Focal;
        float ybuf = float(h);
        float z = S.ZNear;
        float prevZ = z, prevY = 1e9f, prevRaw = 0.f;
        while (z < S.ZFar && ybuf > 0.f) {
            const float foot = z / S.Focal;
            const float level = S.WaterLevel ? S.WaterLevel(dirX * z, z) : 0.f;
            const float raw = S.Height(dirX * z, z, foot) - level;  // height above the water
            const float y = TerrainScreenY(S, std::max(raw, 0.f) + level, z);
            if (y < ybuf) {
                const int r0 = std::max(0, int(std::floor(y))), r1 = std::min(h, int(std::ceil(ybuf)));
                for (int r = r0; r < r1; ++r) {
                    float part = std::min(float(r + 1), ybuf) - std::max(float(r), y);
                    part = std::clamp(part, 0.f, 1.f) * inv;
                    if (part <= 0.f) continue;
                    // Where between the previous step and this one the ray
                    // meets this row: shade the surface there.
                    TShaded& sh = cache[size_t(r)];
                    if (!sh.Done) {
                        float t = 1.f;
                        if (prevY < 1e8f && prevY - y > 1e-3f) t = std::clamp((prevY - (float(r) + 0.5f)) / (prevY - y), 0.f, 1.f);
                        float zr = prevZ + (z - prevZ) * t;
                        float rawR = prevRaw + (raw - prevRaw) * t;
                        if (prevY < 1e8f && prevY - y > 4.f) {
                            // A steep face spans several rows between two
                            // steps: find where the ray for this row meets it.
                            float lo = 0.f, hi = 1.f;
                            const float target = float(r) + 0.5f;
                            for (int it = 0; it < 4; ++it) {
                                const float mid = 0.5f * (lo + hi);
                                const float zm = prevZ + (z - prevZ) * mid;
                                const float lv = S.WaterLevel ? S.WaterLevel(dirX * zm, zm) : 0.f;
                                const float rm = S.Height(dirX * zm, zm, zm / S.Focal) - lv;
                                const float ym = TerrainScreenY(S, std::max(rm, 0.f) + lv, zm);
                                if (ym > target) {
                                    lo = mid;
                                } else {
                                    hi = mid;
                                    rawR = rm;
                                }
                            }
                            zr = prevZ + (z - prevZ) * hi;
                        }
                        // The height of the ray where it meets this row: on a
                        // steep face it differs from the ground's top there.
                        const float rayH = S.CameraHeight - (float(r) + 0.5f - S.HorizonY) * zr / S.Focal;
                        sh = Shade(dirX * zr, zr, rawR, rayH, memo);
                        sh.Done = true;
                        sh.X = dirX * zr;
                        sh.Z = zr;
                    }
                    const size_t i = size_t(r) * size_t(w) + size_t(px);
                    if (sh.Water) {
                        FWaterCover[i] += part;
                        FWaterX[i] = sh.X;
                        FWaterZ[i] = sh.Z;
                    } else {
                        FSum[i] = FSum[i] + sh.Color * part;
                        FCover[i] += part;
                    }
                    FDepth[i] = std::min(FDepth[i], z);
                }
                ybuf = y;
            }
            prevZ = z;
            prevY = y;
            prevRaw = raw;
            z += std::max(0.02f, z * S.StepFactor);
        }
    }

    // Fractal texture with only the octaves a pixel of this footprint can
    // show: far away the fine octaves would only alias.
    float Tex(float x, float y, float scale, float foot, int most) const {
        const int oct = std::clamp(int(std::log2(std::max(scale / std::max(foot * 2.f, 1e-4f), 1.f))) + 1, 1, most);
        return FTex.Fbm(x / scale, y / scale, oct);
    }

    TShaded Shade(float X, float Z, float raw, float rayH, TShadowMemo& memo) const {
        TShaded out;
        if (raw <= 0.f) {
            out.Water = true;
            return out;
        }
        const float foot = Z / S.Focal;
        const float top = S.Height(X, Z, foot);
        const float e = std::max(foot * 1.5f, 0.05f);
        float hx = (S.Height(X + e, Z, foot) - top) / e;
        float hz = (S.Height(X, Z + e, foot) - top) / e;
        // Up a steep face near by, the ray's own height is the only measure
        // of how high the point is; elsewhere the ground's height is the
        // steadier one.
        const float slope0 = 1.f - 1.f / std::sqrt(hx * hx + 1.f + hz * hz);
        const float hgt = Lerp(top, rayH, SmoothStep(0.2f, 0.5f, slope0) * SmoothStep(1.f, 0.25f, foot));
        float nx = -hx, ny = 1.f, nz = -hz;
        float steepness = 0.f, faceA = 0.f, faceB = 0.f, faceEdge = 0.f, faceCell = 0.5f;
        {
            // On steep faces a column of pixels looks at one spot of the
            // height field: take the face's broad orientation there, and
            // give it relief from noise across the face and up it.
            const float l0 = std::sqrt(nx * nx + ny * ny + nz * nz);
            const float steep = SmoothStep(0.2f, 0.5f, 1.f - 1.f / l0);
            const float ts = S.TextureScale;
            // How well a pixel here resolves the face's relief: far away
            // the fine relief would only sparkle.
            const float fineSeen = SmoothStep(1.5f * ts, 0.3f * ts, foot);
            const float blockSeen = SmoothStep(6.f * ts, 1.5f * ts, foot);
            if (steep > 0.f && blockSeen > 0.f) {
                const float near = steep * SmoothStep(1.f, 0.25f, foot);
                if (near > 0.f) {
                    const float E = std::max(e * 8.f, 1.5f * ts * 10.f);
                    const float sx = (S.Height(X + E, Z, foot) - top) / E;
                    const float sz = (S.Height(X, Z + E, foot) - top) / E;
                    nx = Lerp(nx, -sx, near);
                    nz = Lerp(nz, -sz, near);
                }
                const float l1 = std::sqrt(nx * nx + ny * ny + nz * nz);
                // Relief at two scales: blocks a few metres across, and the
                // rough surface of each block.
                const float a = (X + Z) / (3.f * ts), b = rayH / (3.f * ts);
                const float A = a * 0.12f, B = b * 0.12f;
                const float d = 0.35f;
                float ga = 0.f, gb = 0.f;
                if (fineSeen > 0.f) {
                    const float f0 = FTex.Fbm(a, b, 2);
                    ga += (FTex.Fbm(a + d, b, 2) - f0) * 1.2f * fineSeen;
                    gb += (FTex.Fbm(a, b + d, 2) - f0) * 1.2f * fineSeen;
                }
                // Blocks: each cell of a cellular pattern across the face is a
                // flat, tilted facet of broken rock.
                float f1, f2, cell;
                FTex.Cellular(A * 2.4f + FTex.Fbm(A, B, 2) * 0.8f, B * 0.75f, f1, f2, cell);
                ga += (FTex.Hash(int(cell * 7919.f), 5) - 0.5f) * 0.9f * blockSeen;
                gb += (FTex.Hash(int(cell * 7919.f), 6) - 0.5f) * 0.9f * blockSeen;
                faceEdge = 1.f - SmoothStep(0.f, 0.06f, f2 - f1);
                faceCell = cell;
                nx += steep * ga * 2.f * l1;
                nz += steep * ga * 1.1f * l1;
                ny += steep * gb * 1.5f * l1;
                steepness = steep * fineSeen;
                faceA = A;
                faceB = B;
            }
        }
        const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
        nx /= nl;
        ny /= nl;
        nz /= nl;
        float diffuse = std::max(0.f, nx * FSx + ny * FSy + nz * FSz);
        if (S.Shadows && diffuse > 0.f && Z > S.ShadowFromZ && !memo.Lent && std::fabs(Z - memo.Z) < Z * 0.002f) {
            diffuse *= memo.Value;
            memo.Lent = true;
        } else if (S.Shadows && diffuse > 0.f && Z > S.ShadowFromZ) {
            // March towards the sun over a coarse version of the ground.
            float t = std::max(foot * 3.f, 0.5f);
            float shadow = 1.f;
            const float grow = S.ShadowSteps > 0 ? std::pow(600.f, 1.f / float(S.ShadowSteps)) : 2.f;
            for (int i = 0; i < S.ShadowSteps && shadow > 0.f; ++i) {
                const float px = X + FSx * t, pz = Z + FSz * t, py = hgt + FSy * t;
                const float gh = S.Height(px, pz, std::max(foot, t * 0.12f));
                shadow = std::min(shadow, std::clamp((py - gh) / (t * 0.04f + 0.3f), 0.f, 1.f));
                t *= grow;
            }
            diffuse *= shadow;
            memo = {Z, shadow, false};
        }
        const float slope = 1.f - ny;
        const float ts = S.TextureScale;
        // Texture coordinates follow the height too, so that steep faces
        // are not streaked straight down.
        const float tx = X + hgt * 0.8f, tz = Z - hgt * 0.6f;
        const float n1 = Tex(tx, tz, 40.f * ts, foot, 3);
        const float n2 = Tex(tx + 7.f * 6.f * ts, tz, 6.f * ts, foot, 3);
        const float strata = FTex.Fbm(X / (200.f * ts), hgt / (14.f * ts), 3);
        TRgb base = Mix(S.RockDark, S.Rock, std::clamp(0.55f + 0.35f * strata + 0.25f * n2, 0.f, 1.f));
        if (steepness > 0.f) {
            // Cliffs: dark cracks between the blocks and wet streaks running
            // down the face.
            const float streak = FTex.Fbm(faceA * 4.f + 3.f, faceB * 0.35f, 3) * 0.5f + 0.5f;
            base = base * (1.f - steepness * (0.45f * faceEdge + 0.4f * SmoothStep(0.45f, 0.8f, streak) - 0.25f * (faceCell - 0.5f)));
        }
        // Vegetation on gentle slopes between the shore and the tree line:
        // forest far away, grass near the viewer.
        const float forestAmt = SmoothStep(S.ForestFrom, S.ForestFrom + 0.5f, raw) *
                                (1.f - SmoothStep(S.TreeLine - 60.f * ts, S.TreeLine + 60.f * ts, hgt + n1 * 80.f * ts)) *
                                (1.f - SmoothStep(S.MaxForestSlope - 0.12f, S.MaxForestSlope + 0.05f, slope + n2 * 0.08f));
        if (forestAmt > 0.f) {
            TRgb veg;
            if (Z < S.GrassNearZ) {
                const float clumps = Tex(tx, tz, 0.35f, foot, 4) * 0.5f + 0.5f;
                const float patches = Tex(tx + 20.f, tz, 4.f, foot, 3) * 0.5f + 0.5f;
                veg = S.Grass * (0.55f + 0.6f * clumps) * (0.8f + 0.4f * patches);
            } else {
                const float canopy = Tex(tx, tz, 3.f * ts, foot, 3) * 0.5f + 0.5f;
                const float meadow = SmoothStep(0.25f, 0.6f, Tex(tx + 360.f * ts, tz, 120.f * ts, foot, 3) * 0.5f + 0.5f);
                veg = Mix(S.Forest * (0.6f + 0.8f * canopy), S.Grass * (0.85f + 0.3f * n2), meadow * 0.5f);
            }
            // Up steep faces plants grow only in patches, on ledges and in cracks.
            const float cling = SmoothStep(0.15f, 0.4f, slope) * SmoothStep(1.5f * ts, 0.3f * ts, foot);
            const float patch = SmoothStep(0.5f, 0.7f, Tex(tx + 18.f * ts, tz + rayH * 1.33f, 2.f * ts, foot, 3) * 0.5f + 0.5f);
            base = Mix(base, veg, forestAmt * Lerp(1.f, patch, cling));
        }
        if (raw < S.ShoreBand) {
            const float wet = Tex(tx, tz, 0.8f, foot, 3) * 0.5f + 0.5f;
            base = Mix(base, S.Shore * (0.7f + 0.5f * wet), 1.f - SmoothStep(S.ShoreBand * 0.3f, S.ShoreBand, raw));
        }
        // Snow on the heights, not on the steepest faces.
        const float snowAmt = SmoothStep(S.SnowLine - S.SnowFade, S.SnowLine + S.SnowFade, hgt + n1 * 160.f * ts + strata * 60.f) *
                              (1.f - SmoothStep(0.55f, 0.75f, slope - n2 * 0.1f));
        base = Mix(base, S.Snow * (0.95f + 0.08f * n2), snowAmt);
        const float skyAmt = 0.55f + 0.45f * ny;
        TRgb c = base * (S.SunColor * diffuse * 1.15f + S.SkyLight * skyAmt);
        const float haze = S.HazeMax * (1.f - std::exp(-Z / S.HazeDistance));
        out.Color = Mix(c, S.Haze, haze);
        return out;
    }

    TArtImage& FImg;
    const TTerrainStyle& S;
    TNoise FTex;
    float FSx = 0, FSy = 1, FSz = 0;
    std::vector<TRgb> FSum;
    std::vector<float> FCover, FWaterCover, FDepth, FWaterX, FWaterZ;
};

}  // namespace

float TerrainScreenY(const TTerrainStyle& s, float height, float z) { return s.HorizonY - (height - s.CameraHeight) * s.Focal / z; }

TTerrainResult PaintTerrain(TArtImage& img, const TTerrainStyle& style) {
    TTerrainRenderer renderer(img, style);
    // Columns are independent: share them out over a few threads. Each
    // thread writes only its own columns, so the result does not depend on
    // how many there are.
    const int w = img.Width();
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    const int chunk = (w + threads - 1) / threads;
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        const int x0 = t * chunk, x1 = std::min(w, x0 + chunk);
        if (x0 < x1) pool.emplace_back([&renderer, x0, x1] { renderer.Columns(x0, x1); });
    }
    renderer.Columns(0, std::min(w, chunk));
    for (std::thread& t : pool) t.join();
    return renderer.Finish();
}
