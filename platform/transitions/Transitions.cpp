// The table of the 169 effects: number, name and procedure, each effect one
// line of family and parameters; and the frame every step goes through
// (clipping to the bitmaps, progress 0 and 100, the state's patterns).
#include "Transitions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "EffectContext.h"
#include "Effects.h"

namespace {

using namespace transitions;
using enum TSide;
using enum TCorner;
using enum TShredMode;
using enum TBarTiming;
using TBody = void (*)(TEffectStep&);

// Effect n is kBodies[n - 1].
constexpr TBody kBodies[] = {
    [](TEffectStep& s) { Fade(s); },                                         // 1
    [](TEffectStep& s) { Pixelate(s); },                                     // 2
    [](TEffectStep& s) { Dissolve(s); },                                     // 3
    [](TEffectStep& s) { ExpandFromSide(s, Right); },                        // 4
    [](TEffectStep& s) { ExpandFromSide(s, Left); },                         // 5
    [](TEffectStep& s) { SlideIn(s, Right); },                               // 6
    [](TEffectStep& s) { SlideIn(s, Left); },                                // 7
    [](TEffectStep& s) { RevealFromSide(s, Left); },                         // 8
    [](TEffectStep& s) { RevealFromSide(s, Right); },                        // 9
    [](TEffectStep& s) { ExpandIn(s, Right); },                              // 10
    [](TEffectStep& s) { ExpandIn(s, Left); },                               // 11
    [](TEffectStep& s) { ExpandInToMiddle(s, false); },                      // 12
    [](TEffectStep& s) { ExpandOutFromMiddle(s, false); },                   // 13
    [](TEffectStep& s) { RevealOutFromMiddle(s, false); },                   // 14
    [](TEffectStep& s) { RevealInFromSides(s); },                            // 15
    [](TEffectStep& s) { ExpandInFromSides(s, false); },                     // 16
    [](TEffectStep& s) { Unroll(s, Left); },                                 // 17
    [](TEffectStep& s) { Unroll(s, Right); },                                // 18
    [](TEffectStep& s) { BuildUp(s, Right); },                               // 19
    [](TEffectStep& s) { BuildUp(s, Left); },                                // 20
    [](TEffectStep& s) { ExpandFromSide(s, Bottom); },                       // 21
    [](TEffectStep& s) { ExpandFromSide(s, Top); },                          // 22
    [](TEffectStep& s) { SlideIn(s, Bottom); },                              // 23
    [](TEffectStep& s) { SlideIn(s, Top); },                                 // 24
    [](TEffectStep& s) { RevealFromSide(s, Top); },                          // 25
    [](TEffectStep& s) { RevealFromSide(s, Bottom); },                       // 26
    [](TEffectStep& s) { ExpandIn(s, Bottom); },                             // 27
    [](TEffectStep& s) { ExpandIn(s, Top); },                                // 28
    [](TEffectStep& s) { ExpandInToMiddle(s, true); },                       // 29
    [](TEffectStep& s) { ExpandOutFromMiddle(s, true); },                    // 30
    [](TEffectStep& s) { RevealOutFromMiddle(s, true); },                    // 31
    [](TEffectStep& s) { SlideInFromTopAndBottom(s); },                      // 32
    [](TEffectStep& s) { ExpandInFromSides(s, true); },                      // 33
    [](TEffectStep& s) { Unroll(s, Top); },                                  // 34
    [](TEffectStep& s) { Unroll(s, Bottom); },                               // 35
    [](TEffectStep& s) { ExpandGradually(s, Bottom, false); },               // 36
    [](TEffectStep& s) { ExpandGradually(s, Top, true); },                   // 37
    [](TEffectStep& s) { ExpandFromCorner(s, BottomRight); },                // 38
    [](TEffectStep& s) { ExpandFromCorner(s, TopRight); },                   // 39
    [](TEffectStep& s) { ExpandFromCorner(s, TopLeft); },                    // 40
    [](TEffectStep& s) { ExpandFromCorner(s, BottomLeft); },                 // 41
    [](TEffectStep& s) { SlideInFromCorner(s, BottomRight); },               // 42
    [](TEffectStep& s) { SlideInFromCorner(s, TopRight); },                  // 43
    [](TEffectStep& s) { SlideInFromCorner(s, TopLeft); },                   // 44
    [](TEffectStep& s) { SlideInFromCorner(s, BottomLeft); },                // 45
    [](TEffectStep& s) { RevealFromCorner(s, TopLeft); },                    // 46
    [](TEffectStep& s) { RevealFromCorner(s, BottomLeft); },                 // 47
    [](TEffectStep& s) { RevealFromCorner(s, BottomRight); },                // 48
    [](TEffectStep& s) { RevealFromCorner(s, TopRight); },                   // 49
    [](TEffectStep& s) { AppearAndContract(s, TopLeft); },                   // 50
    [](TEffectStep& s) { AppearAndContract(s, BottomLeft); },                // 51
    [](TEffectStep& s) { AppearAndContract(s, BottomRight); },               // 52
    [](TEffectStep& s) { AppearAndContract(s, TopRight); },                  // 53
    [](TEffectStep& s) { AppearAndContractToMiddle(s); },                    // 54
    [](TEffectStep& s) { ExpandOutFromCentre(s); },                          // 55
    [](TEffectStep& s) { RevealOutFromCentre(s); },                          // 56
    [](TEffectStep& s) { RevealInToCentre(s); },                             // 57
    [](TEffectStep& s) { QuartersRevealInToMiddle(s); },                     // 58
    [](TEffectStep& s) { QuartersExpandToMiddle(s); },                       // 59
    [](TEffectStep& s) { QuartersSlideInToMiddle(s); },                      // 60
    [](TEffectStep& s) { CurvedReveal(s, Left); },                           // 61
    [](TEffectStep& s) { CurvedReveal(s, Right); },                          // 62
    [](TEffectStep& s) { Bars(s, true, Right, Right, Staggered); },          // 63
    [](TEffectStep& s) { Bars(s, true, Left, Left, Staggered); },            // 64
    [](TEffectStep& s) { Bars(s, true, Left, Right, Sequential); },          // 65
    [](TEffectStep& s) { Bars(s, true, Right, Left, Sequential); },          // 66
    [](TEffectStep& s) { Bars(s, true, Left, Right, Together); },            // 67
    [](TEffectStep& s) { UnevenShred(s, FromHigh, None); },                  // 68
    [](TEffectStep& s) { UnevenShred(s, FromLow, None); },                   // 69
    [](TEffectStep& s) { UnevenShred(s, OutFromMiddle, None); },             // 70
    [](TEffectStep& s) { UnevenShred(s, InToMiddle, None); },                // 71
    [](TEffectStep& s) { CurvedReveal(s, Top); },                            // 72
    [](TEffectStep& s) { CurvedReveal(s, Bottom); },                         // 73
    [](TEffectStep& s) { Bars(s, false, Bottom, Bottom, Staggered); },       // 74
    [](TEffectStep& s) { Bars(s, false, Top, Top, Staggered); },             // 75
    [](TEffectStep& s) { Bars(s, false, Top, Bottom, Sequential); },         // 76
    [](TEffectStep& s) { Bars(s, false, Bottom, Top, Sequential); },         // 77
    [](TEffectStep& s) { Bars(s, false, Top, Bottom, Together); },           // 78
    [](TEffectStep& s) { UnevenShred(s, None, FromHigh); },                  // 79
    [](TEffectStep& s) { UnevenShred(s, None, FromLow); },                   // 80
    [](TEffectStep& s) { UnevenShred(s, None, OutFromMiddle); },             // 81
    [](TEffectStep& s) { UnevenShred(s, None, InToMiddle); },                // 82
    [](TEffectStep& s) { CurvedRevealFromCorner(s, TopLeft); },              // 83
    [](TEffectStep& s) { CurvedRevealFromCorner(s, TopRight); },             // 84
    [](TEffectStep& s) { CurvedRevealFromCorner(s, BottomLeft); },           // 85
    [](TEffectStep& s) { CurvedRevealFromCorner(s, BottomRight); },          // 86
    [](TEffectStep& s) { EllipticReveal(s, true); },                         // 87
    [](TEffectStep& s) { EllipticReveal(s, false); },                        // 88
    [](TEffectStep& s) { CrissCross(s, Right, Right, Bottom, Bottom, Staggered); },  // 89
    [](TEffectStep& s) { CrissCross(s, Right, Right, Top, Top, Staggered); },        // 90
    [](TEffectStep& s) { CrissCross(s, Left, Left, Bottom, Bottom, Staggered); },    // 91
    [](TEffectStep& s) { CrissCross(s, Left, Left, Top, Top, Staggered); },          // 92
    [](TEffectStep& s) { CrissCross(s, Left, Right, Top, Bottom, Sequential); },     // 93
    [](TEffectStep& s) { CrissCross(s, Left, Right, Bottom, Top, Sequential); },     // 94
    [](TEffectStep& s) { CrissCross(s, Right, Left, Top, Bottom, Sequential); },     // 95
    [](TEffectStep& s) { CrissCross(s, Right, Left, Bottom, Top, Sequential); },     // 96
    [](TEffectStep& s) { CrissCross(s, Right, Right, Top, Bottom, Staggered); },     // 97
    [](TEffectStep& s) { CrissCross(s, Left, Left, Top, Bottom, Staggered); },       // 98
    [](TEffectStep& s) { CrissCross(s, Left, Right, Bottom, Bottom, Staggered); },   // 99
    [](TEffectStep& s) { CrissCross(s, Left, Right, Top, Top, Staggered); },         // 100
    [](TEffectStep& s) { CrissCross(s, Left, Left, Top, Bottom, Sequential); },      // 101
    [](TEffectStep& s) { CrissCross(s, Left, Right, Bottom, Top, Staggered); },      // 102
    [](TEffectStep& s) { UnevenShred(s, FromHigh, FromHigh); },              // 103
    [](TEffectStep& s) { UnevenShred(s, FromHigh, FromLow); },               // 104
    [](TEffectStep& s) { UnevenShred(s, FromLow, FromHigh); },               // 105
    [](TEffectStep& s) { UnevenShred(s, FromLow, FromLow); },                // 106
    [](TEffectStep& s) { UnevenShred(s, FromHigh, OutFromMiddle); },         // 107
    [](TEffectStep& s) { UnevenShred(s, FromLow, OutFromMiddle); },          // 108
    [](TEffectStep& s) { UnevenShred(s, OutFromMiddle, FromHigh); },         // 109
    [](TEffectStep& s) { UnevenShred(s, OutFromMiddle, FromLow); },          // 110
    [](TEffectStep& s) { UnevenShred(s, OutFromMiddle, OutFromMiddle); },    // 111
    [](TEffectStep& s) { UnevenShred(s, InToMiddle, InToMiddle); },          // 112
    [](TEffectStep& s) { DiagonalReveal(s, TopLeft); },                      // 113
    [](TEffectStep& s) { DiagonalReveal(s, TopRight); },                     // 114
    [](TEffectStep& s) { DiagonalReveal(s, BottomLeft); },                   // 115
    [](TEffectStep& s) { DiagonalReveal(s, BottomRight); },                  // 116
    [](TEffectStep& s) { DiagonalSweep(s, false); },                         // 117
    [](TEffectStep& s) { DiagonalSweep(s, true); },                          // 118
    [](TEffectStep& s) { Starburst(s, true); },                              // 119
    [](TEffectStep& s) { TriangularShred(s); },                              // 120
    [](TEffectStep& s) { Pivot(s, TopLeft); },                               // 121
    [](TEffectStep& s) { Pivot(s, BottomLeft); },                            // 122
    [](TEffectStep& s) { Pivot(s, TopRight); },                              // 123
    [](TEffectStep& s) { Pivot(s, BottomRight); },                           // 124
    [](TEffectStep& s) { Speckle(s, Right); },                               // 125
    [](TEffectStep& s) { Speckle(s, Left); },                                // 126
    [](TEffectStep& s) { Speckle(s, Bottom); },                              // 127
    [](TEffectStep& s) { Speckle(s, Top); },                                 // 128
    [](TEffectStep& s) { RandomSquares(s); },                                // 129
    [](TEffectStep& s) { Push(s, Right, false); },                           // 130
    [](TEffectStep& s) { Push(s, Left, false); },                            // 131
    [](TEffectStep& s) { Push(s, Right, true); },                            // 132
    [](TEffectStep& s) { Push(s, Left, true); },                             // 133
    [](TEffectStep& s) { Push(s, Bottom, false); },                          // 134
    [](TEffectStep& s) { Push(s, Top, false); },                             // 135
    [](TEffectStep& s) { Push(s, Bottom, true); },                           // 136
    [](TEffectStep& s) { Push(s, Top, true); },                              // 137
    [](TEffectStep& s) { Blinds(s, true); },                                 // 138
    [](TEffectStep& s) { Blinds(s, false); },                                // 139
    [](TEffectStep& s) { UnevenBlinds(s, Left); },                           // 140
    [](TEffectStep& s) { UnevenBlinds(s, Right); },                          // 141
    [](TEffectStep& s) { UnevenBlinds(s, Top); },                            // 142
    [](TEffectStep& s) { UnevenBlinds(s, Bottom); },                         // 143
    [](TEffectStep& s) { RectangularShred(s); },                             // 144
    [](TEffectStep& s) { GrowingRectangles(s, Left); },                      // 145
    [](TEffectStep& s) { GrowingRectangles(s, Right); },                     // 146
    [](TEffectStep& s) { GrowingRectangles(s, Top); },                       // 147
    [](TEffectStep& s) { GrowingRectangles(s, Bottom); },                    // 148
    [](TEffectStep& s) { RotationalRectangle(s); },                          // 149
    [](TEffectStep& s) { RotationalStar(s); },                               // 150
    [](TEffectStep& s) { SpiralRectangle(s); },                              // 151
    [](TEffectStep& s) { CircularShred(s); },                                // 152
    [](TEffectStep& s) { RevealV(s, Left); },                                // 153
    [](TEffectStep& s) { RevealV(s, Right); },                               // 154
    [](TEffectStep& s) { RevealV(s, Top); },                                 // 155
    [](TEffectStep& s) { RevealV(s, Bottom); },                              // 156
    [](TEffectStep& s) { BowTie(s, true); },                                 // 157
    [](TEffectStep& s) { BowTie(s, false); },                                // 158
    [](TEffectStep& s) { DiagonalCross(s, false); },                         // 159
    [](TEffectStep& s) { DiagonalCross(s, true); },                          // 160
    [](TEffectStep& s) { Starburst(s, false); },                             // 161
    [](TEffectStep& s) { Zigzag(s, true); },                                 // 162
    [](TEffectStep& s) { Zigzag(s, false); },                                // 163
    [](TEffectStep& s) { DiamondShred(s); },                                 // 164
    [](TEffectStep& s) { DiamondReveal(s, true); },                          // 165
    [](TEffectStep& s) { DiamondReveal(s, false); },                         // 166
    [](TEffectStep& s) { DiagonalBoxOut(s); },                               // 167
    [](TEffectStep& s) { RandomBars(s, true); },                             // 168
    [](TEffectStep& s) { RandomBars(s, false); },                            // 169
};
static_assert(std::size(kBodies) == size_t(kTransitionCount));

void RunEffect(int number, TBitmap32& target, const TBitmap32& newPicture, int width, int height,
               int progressWidth, int progressHeight, int progress, TTransitionState& state,
               const TBitmap32* oldPicture) {
    const int w = std::min({width, target.Width(), newPicture.Width()});
    const int h = std::min({height, target.Height(), newPicture.Height()});
    if (w <= 0 || h <= 0 || progress <= 0) return;
    if (progress >= 100) {
        for (int y = 0; y < h; ++y)
            std::memcpy(target.ScanLine(y), newPicture.ScanLine(y), size_t(w) * sizeof(TColor32));
        return;
    }
    TEffectCache& cache = state.Cache();
    if (cache.Effect != number || cache.Width != w || cache.Height != h) {
        cache.Effect = number;
        cache.Width = w;
        cache.Height = h;
        cache.Built = false;
        cache.Random.Seed(state.Seed() ^ (uint64_t(number) * 0x9E3779B97F4A7C15ull));
        cache.Bytes.clear();
        cache.HalfMap.reset();
        cache.Values.clear();
        cache.Ints.clear();
    }
    TEffectStep step{target,
                     newPicture,
                     w,
                     h,
                     std::clamp(progressWidth, 0, w),
                     std::clamp(progressHeight, 0, h),
                     progress,
                     progress / 100.0,
                     cache};
    // An old picture smaller than the area, or the target itself, is no help.
    if (oldPicture && oldPicture != &target && oldPicture->Width() >= w && oldPicture->Height() >= h)
        step.Old = oldPicture;
    kBodies[number - 1](step);
}

template <size_t I>
void Proc(TBitmap32& target, const TBitmap32& newPicture, int width, int height, int progressWidth,
          int progressHeight, int progress, TTransitionState& state, const TBitmap32* oldPicture) {
    RunEffect(int(I) + 1, target, newPicture, width, height, progressWidth, progressHeight, progress, state,
              oldPicture);
}

template <size_t... I>
std::array<TTransitionEffect, kTransitionCount> MakeTable(std::index_sequence<I...>) {
    return {{{int(I) + 1, TransitionNames[I], &Proc<I>}...}};
}

}  // namespace

std::span<const TTransitionEffect> TransitionEffects() {
    static const std::array<TTransitionEffect, kTransitionCount> table =
        MakeTable(std::make_index_sequence<size_t(kTransitionCount)>{});
    return table;
}

bool IsTransitionNumber(int number) { return number >= 1 && number <= kTransitionCount; }

const TTransitionEffect& GetTransition(int number) {
    return TransitionEffects()[size_t(IsTransitionNumber(number) ? number - 1 : 0)];
}

void DrawTransition(int number, TBitmap32& target, const TBitmap32& newPicture, int width, int height,
                    int progressWidth, int progressHeight, int progress, TTransitionState& state,
                    const TBitmap32* oldPicture) {
    GetTransition(number).Proc(target, newPicture, width, height, progressWidth, progressHeight, progress, state,
                               oldPicture);
}
