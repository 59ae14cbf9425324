// Moving pictures: expands (the new picture stretched into a growing
// rectangle), slides (it moves in unstretched), pushes (the old picture moves
// out in front of it), squeezes (the old picture is squashed into what is
// left), contractions, unrolls and build-ups. Sizes come from the progress
// width and height, so the growing rectangles keep the picture's aspect.
#include <algorithm>
#include <cmath>

#include "Effects.h"
#include "LayerCompose.h"
#include "Rounding.h"
#include "RowBands.h"

namespace transitions {
namespace {

TRect Box(int x0, int y0, int x1, int y1) { return TRect{x0, y0, x1, y1}; }
TRect All(const TEffectStep& s) { return Box(0, 0, s.W, s.H); }

void Draw(TEffectStep& s, std::initializer_list<TLayer> layers) {
    ComposeLayers(s, layers.begin(), int(layers.size()));
}

bool Horizontal(TSide side) { return side == TSide::Left || side == TSide::Right; }

// c darkened to w / 256 of its brightness (w at most 256).
inline TColor32 Shade(TColor32 c, uint32_t w) {
    const uint32_t rb = (((c & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t g = (((c & 0x0000FF00u) * w) >> 8) & 0x0000FF00u;
    return (c & 0xFF000000u) | rb | g;
}

void ShadeRun(TColor32* __restrict d, const int* __restrict weights, int count) {
    for (int i = 0; i < count; ++i) d[i] = Shade(d[i], uint32_t(weights[i]));
}

void ShadeRun(TColor32* __restrict d, uint32_t weight, int count) {
    for (int i = 0; i < count; ++i) d[i] = Shade(d[i], weight);
}

// Darkens the band [a, b) of columns (or of rows) so that it looks round:
// brightest in its middle.
void ShadeBand(TEffectStep& s, int a, int b, bool columns) {
    a = std::max(a, 0);
    b = std::min(b, columns ? s.W : s.H);
    if (b <= a) return;
    std::vector<int>& weight = s.Cache.Map;
    weight.resize(size_t(b - a));
    for (int i = a; i < b; ++i)
        weight[size_t(i - a)] = int(256.0 * (0.45 + 0.55 * std::sin(3.14159265358979 * (i - a + 0.5) / (b - a))));
    if (columns) {
        ForEachRowBand(s.Cache, int64_t(s.W) * s.H, s.H, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) ShadeRun(s.Dst.ScanLine(y) + a, weight.data(), b - a);
        });
    } else {
        ForEachRowBand(s.Cache, int64_t(s.W) * s.H, b - a, [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) ShadeRun(s.Dst.ScanLine(a + r), uint32_t(weight[size_t(r)]), s.W);
        });
    }
}

}  // namespace

void ExpandFromSide(TEffectStep& s, TSide from) {
    const int W = s.W, H = s.H;
    TRect r = All(s);
    switch (from) {
        case TSide::Left: r = Box(0, 0, s.PW, H); break;
        case TSide::Right: r = Box(W - s.PW, 0, W, H); break;
        case TSide::Top: r = Box(0, 0, W, s.PH); break;
        case TSide::Bottom: r = Box(0, H - s.PH, W, H); break;
    }
    Draw(s, {NewLayer(r, All(s))});
}

void SlideIn(TEffectStep& s, TSide from) {
    const int W = s.W, H = s.H, pw = s.PW, ph = s.PH;
    switch (from) {
        case TSide::Right: Draw(s, {NewLayer(Box(W - pw, 0, W, H), Box(0, 0, pw, H))}); break;
        case TSide::Left: Draw(s, {NewLayer(Box(0, 0, pw, H), Box(W - pw, 0, W, H))}); break;
        case TSide::Bottom: Draw(s, {NewLayer(Box(0, H - ph, W, H), Box(0, 0, W, ph))}); break;
        case TSide::Top: Draw(s, {NewLayer(Box(0, 0, W, ph), Box(0, H - ph, W, H))}); break;
    }
}

void ExpandIn(TEffectStep& s, TSide from) {
    // The new picture grows from the side; the old one is squashed into the rest.
    const int W = s.W, H = s.H, pw = s.PW, ph = s.PH;
    switch (from) {
        case TSide::Right: Draw(s, {NewLayer(Box(W - pw, 0, W, H), All(s)), OldLayer(Box(0, 0, W - pw, H), All(s))}); break;
        case TSide::Left: Draw(s, {NewLayer(Box(0, 0, pw, H), All(s)), OldLayer(Box(pw, 0, W, H), All(s))}); break;
        case TSide::Bottom: Draw(s, {NewLayer(Box(0, H - ph, W, H), All(s)), OldLayer(Box(0, 0, W, H - ph), All(s))}); break;
        case TSide::Top: Draw(s, {NewLayer(Box(0, 0, W, ph), All(s)), OldLayer(Box(0, ph, W, H), All(s))}); break;
    }
}

void ExpandInToMiddle(TEffectStep& s, bool vertical) {
    // The two halves of the new picture grow in from the sides and squash
    // the old picture into the middle.
    const int W = s.W, H = s.H;
    if (!vertical) {
        const int a = s.PW / 2, b = W - (s.PW - a), half = W / 2;
        Draw(s, {NewLayer(Box(0, 0, a, H), Box(0, 0, half, H)), NewLayer(Box(b, 0, W, H), Box(half, 0, W, H)),
                 OldLayer(Box(a, 0, b, H), All(s))});
    } else {
        const int a = s.PH / 2, b = H - (s.PH - a), half = H / 2;
        Draw(s, {NewLayer(Box(0, 0, W, a), Box(0, 0, W, half)), NewLayer(Box(0, b, W, H), Box(0, half, W, H)),
                 OldLayer(Box(0, a, W, b), All(s))});
    }
}

void ExpandOutFromMiddle(TEffectStep& s, bool vertical) {
    if (!vertical) {
        const int x0 = (s.W - s.PW) / 2;
        Draw(s, {NewLayer(Box(x0, 0, x0 + s.PW, s.H), All(s))});
    } else {
        const int y0 = (s.H - s.PH) / 2;
        Draw(s, {NewLayer(Box(0, y0, s.W, y0 + s.PH), All(s))});
    }
}

void ExpandInFromSides(TEffectStep& s, bool vertical) {
    // The two halves of the new picture grow in from the sides over the old one.
    const int W = s.W, H = s.H;
    if (!vertical) {
        const int a = s.PW / 2, b = W - (s.PW - a), half = W / 2;
        Draw(s, {NewLayer(Box(0, 0, a, H), Box(0, 0, half, H)), NewLayer(Box(b, 0, W, H), Box(half, 0, W, H))});
    } else {
        const int a = s.PH / 2, b = H - (s.PH - a), half = H / 2;
        Draw(s, {NewLayer(Box(0, 0, W, a), Box(0, 0, W, half)), NewLayer(Box(0, b, W, H), Box(0, half, W, H))});
    }
}

void Unroll(TEffectStep& s, TSide from) {
    // The new picture unrolls like a scroll: the unrolled part lies flat; at
    // its edge the roll shows the next stretch of the picture from behind,
    // squeezed and shaded.
    const int W = s.W, H = s.H;
    if (Horizontal(from)) {
        const int r = std::min(std::max(1, W / 10), std::max(1, s.PW));
        if (from == TSide::Left) {
            const int e = s.PW;
            Draw(s, {NewLayer(Box(0, 0, e, H), Box(0, 0, e, H)), TLayer{false, Box(e, 0, e + r, H), Box(e, 0, std::min(W, e + 2 * r), H), true}});
            ShadeBand(s, e, e + r, true);
        } else {
            const int e = W - s.PW;
            Draw(s, {NewLayer(Box(e, 0, W, H), Box(e, 0, W, H)), TLayer{false, Box(e - r, 0, e, H), Box(std::max(0, e - 2 * r), 0, e, H), true}});
            ShadeBand(s, e - r, e, true);
        }
    } else {
        const int r = std::min(std::max(1, H / 10), std::max(1, s.PH));
        if (from == TSide::Top) {
            const int e = s.PH;
            Draw(s, {NewLayer(Box(0, 0, W, e), Box(0, 0, W, e)), TLayer{false, Box(0, e, W, e + r), Box(0, e, W, std::min(H, e + 2 * r)), false, true}});
            ShadeBand(s, e, e + r, false);
        } else {
            const int e = H - s.PH;
            Draw(s, {NewLayer(Box(0, e, W, H), Box(0, e, W, H)), TLayer{false, Box(0, e - r, W, e), Box(0, std::max(0, e - 2 * r), W, e), false, true}});
            ShadeBand(s, e - r, e, false);
        }
    }
}

void BuildUp(TEffectStep& s, TSide from) {
    // The new picture comes in as strips that fly across the old one, one
    // after another, and stack up from the starting side.
    const int W = s.W, H = s.H;
    const int n = std::min(8, W);
    auto edge = [&](int k) { return int((int64_t(k) * W + n - 1) / n); };
    const double steps = s.T * n;
    const int landed = std::min(n, int(steps));
    const double l = steps - landed;
    if (from == TSide::Right) {
        const int stack = edge(n - landed);
        TLayer layers[2] = {NewLayer(Box(stack, 0, W, H), Box(stack, 0, W, H))};
        int count = 1;
        if (landed < n) {
            const int a = edge(n - 1 - landed), b = edge(n - landed), w = b - a;
            const int x = int(RoundHalfEven(-w + l * (a + w)));
            layers[count++] = NewLayer(Box(x, 0, x + w, H), Box(a, 0, b, H));
        }
        ComposeLayers(s, layers, count);
    } else {
        const int stack = edge(landed);
        TLayer layers[2] = {NewLayer(Box(0, 0, stack, H), Box(0, 0, stack, H))};
        int count = 1;
        if (landed < n) {
            const int a = edge(landed), b = edge(landed + 1), w = b - a;
            const int x = int(RoundHalfEven(W + l * (a - W)));
            layers[count++] = NewLayer(Box(x, 0, x + w, H), Box(a, 0, b, H));
        }
        ComposeLayers(s, layers, count);
    }
}

void SlideInFromTopAndBottom(TEffectStep& s) {
    // The top half slides down from the top, the bottom half up from the bottom.
    const int W = s.W, H = s.H, top = s.PH / 2, bottom = s.PH - top, half = H / 2;
    Draw(s, {NewLayer(Box(0, 0, W, top), Box(0, half - top, W, half)),
             NewLayer(Box(0, H - bottom, W, H), Box(0, half, W, half + bottom))});
}

void ExpandGradually(TEffectStep& s, TSide from, bool squeezeOld) {
    // Like an expand, but the picture is stretched unevenly: rows near the
    // edge it grows from are spread, rows near its leading edge crowded;
    // it evens out as it reaches full size.
    const int W = s.W, H = s.H;
    const double power = 1.0 + 2.0 * (1.0 - s.T);
    TLayer layer;
    TLayer old;
    if (from == TSide::Bottom) {
        layer = NewLayer(Box(0, H - s.PH, W, H), All(s));
        layer.PowerFromBottom = true;
        old = OldLayer(Box(0, 0, W, H - s.PH), All(s));
    } else {
        layer = NewLayer(Box(0, 0, W, s.PH), All(s));
        old = OldLayer(Box(0, s.PH, W, H), All(s));
    }
    layer.RowPower = power;
    const TLayer layers[2] = {layer, old};
    ComposeLayers(s, layers, squeezeOld ? 2 : 1);
}

void ExpandFromCorner(TEffectStep& s, TCorner from) {
    const int x0 = IsLeft(from) ? 0 : s.W - s.PW, y0 = IsTop(from) ? 0 : s.H - s.PH;
    Draw(s, {NewLayer(Box(x0, y0, x0 + s.PW, y0 + s.PH), All(s))});
}

void SlideInFromCorner(TEffectStep& s, TCorner from) {
    const int pw = s.PW, ph = s.PH;
    const int x0 = IsLeft(from) ? 0 : s.W - pw, y0 = IsTop(from) ? 0 : s.H - ph;
    const int sx = IsLeft(from) ? s.W - pw : 0, sy = IsTop(from) ? s.H - ph : 0;
    Draw(s, {NewLayer(Box(x0, y0, x0 + pw, y0 + ph), Box(sx, sy, sx + pw, sy + ph))});
}

void AppearAndContract(TEffectStep& s, TCorner to) {
    // The new picture is there at once behind the old one, which shrinks
    // away into the corner.
    const int w = s.W - s.PW, h = s.H - s.PH;
    const int x0 = IsLeft(to) ? 0 : s.W - w, y0 = IsTop(to) ? 0 : s.H - h;
    Draw(s, {NewLayer(All(s), All(s)), OldLayer(Box(x0, y0, x0 + w, y0 + h), All(s))});
}

void AppearAndContractToMiddle(TEffectStep& s) {
    const int x0 = s.PW / 2, y0 = s.PH / 2;
    Draw(s, {NewLayer(All(s), All(s)), OldLayer(Box(x0, y0, x0 + s.W - s.PW, y0 + s.H - s.PH), All(s))});
}

void ExpandOutFromCentre(TEffectStep& s) {
    const int x0 = (s.W - s.PW) / 2, y0 = (s.H - s.PH) / 2;
    Draw(s, {NewLayer(Box(x0, y0, x0 + s.PW, y0 + s.PH), All(s))});
}

void QuartersExpandToMiddle(TEffectStep& s) {
    // Each quarter of the new picture grows from its corner towards the middle.
    const int W = s.W, H = s.H, hw = W / 2, hh = H / 2;
    const int lw = s.PW / 2, rw = s.PW - lw, th = s.PH / 2, bh = s.PH - th;
    Draw(s, {NewLayer(Box(0, 0, lw, th), Box(0, 0, hw, hh)), NewLayer(Box(W - rw, 0, W, th), Box(hw, 0, W, hh)),
             NewLayer(Box(0, H - bh, lw, H), Box(0, hh, hw, H)), NewLayer(Box(W - rw, H - bh, W, H), Box(hw, hh, W, H))});
}

void QuartersSlideInToMiddle(TEffectStep& s) {
    // Each quarter of the new picture slides in from its corner to its place.
    const int W = s.W, H = s.H, hw = W / 2, hh = H / 2;
    const int lw = s.PW / 2, rw = s.PW - lw, th = s.PH / 2, bh = s.PH - th;
    Draw(s, {NewLayer(Box(0, 0, lw, th), Box(hw - lw, hh - th, hw, hh)),
             NewLayer(Box(W - rw, 0, W, th), Box(hw, hh - th, hw + rw, hh)),
             NewLayer(Box(0, H - bh, lw, H), Box(hw - lw, hh, hw, hh + bh)),
             NewLayer(Box(W - rw, H - bh, W, H), Box(hw, hh, hw + rw, hh + bh))});
}

void Push(TEffectStep& s, TSide towards, bool squeeze) {
    // The new picture moves in and pushes the old one out of the other side,
    // or squashes it against that side.
    const int W = s.W, H = s.H, pw = s.PW, ph = s.PH;
    switch (towards) {
        case TSide::Right:
            Draw(s, {NewLayer(Box(0, 0, pw, H), Box(W - pw, 0, W, H)), OldLayer(Box(pw, 0, W, H), squeeze ? All(s) : Box(0, 0, W - pw, H))});
            break;
        case TSide::Left:
            Draw(s, {NewLayer(Box(W - pw, 0, W, H), Box(0, 0, pw, H)), OldLayer(Box(0, 0, W - pw, H), squeeze ? All(s) : Box(pw, 0, W, H))});
            break;
        case TSide::Bottom:
            Draw(s, {NewLayer(Box(0, 0, W, ph), Box(0, H - ph, W, H)), OldLayer(Box(0, ph, W, H), squeeze ? All(s) : Box(0, 0, W, H - ph))});
            break;
        case TSide::Top:
            Draw(s, {NewLayer(Box(0, H - ph, W, H), Box(0, 0, W, ph)), OldLayer(Box(0, 0, W, H - ph), squeeze ? All(s) : Box(0, ph, W, H))});
            break;
    }
}

}  // namespace transitions
