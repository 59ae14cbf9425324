// The effect families. Each function draws one step of a family of effects;
// its parameters pick the member (a side, a corner, a mode). The table in
// Transitions.cpp gives every numbered effect its family and parameters.
#pragma once

#include "EffectContext.h"

namespace transitions {

// Fades and noise (FadeEffects.cpp, NoiseEffects.cpp).
void Fade(TEffectStep& s);
void Pixelate(TEffectStep& s);
void Dissolve(TEffectStep& s);
void Speckle(TEffectStep& s, TSide from);

// Straight and shaped wipes (WipeEffects.cpp).
void RevealFromSide(TEffectStep& s, TSide from);
void RevealOutFromMiddle(TEffectStep& s, bool rows);  // a centred strip of columns, or of rows
void RevealInFromSides(TEffectStep& s);
void RevealFromCorner(TEffectStep& s, TCorner from);
void RevealOutFromCentre(TEffectStep& s);
void RevealInToCentre(TEffectStep& s);
void QuartersRevealInToMiddle(TEffectStep& s);
void CurvedReveal(TEffectStep& s, TSide from);
void CurvedRevealFromCorner(TEffectStep& s, TCorner from);
void EllipticReveal(TEffectStep& s, bool outwards);
void DiagonalReveal(TEffectStep& s, TCorner from);
void RevealV(TEffectStep& s, TSide from);
void BowTie(TEffectStep& s, bool horizontal);
void DiagonalCross(TEffectStep& s, bool outwards);
void Zigzag(TEffectStep& s, bool horizontal);
void DiamondReveal(TEffectStep& s, bool outwards);
void DiagonalBoxOut(TEffectStep& s);

// Bands: bars, shreds, blinds, criss-crosses (BandEffects.cpp).
enum class TBarTiming {
    Staggered,   // even bands lead, odd bands follow
    Sequential,  // even bands in the first half, odd bands in the second
    Together     // all bands at once
};
// Horizontal bars (rows) move along x, vertical bars (columns) along y.
// evenFrom and oddFrom are the sides the even and odd bars start from.
void Bars(TEffectStep& s, bool horizontalBars, TSide evenFrom, TSide oddFrom, TBarTiming timing);

enum class TShredMode { None, FromLow, FromHigh, OutFromMiddle, InToMiddle };
// Thin strips with uneven (random) edges: rows moving along x (Low = left)
// and columns moving along y (Low = top); both kinds may run together.
void UnevenShred(TEffectStep& s, TShredMode rows, TShredMode columns);

void CrissCross(TEffectStep& s, TSide evenRowsFrom, TSide oddRowsFrom, TSide evenColumnsFrom,
                TSide oddColumnsFrom, TBarTiming timing);
void Blinds(TEffectStep& s, bool verticalSlats);
void UnevenBlinds(TEffectStep& s, TSide from);
void RandomBars(TEffectStep& s, bool horizontalBars);

// Cells: squares, rectangles, triangles, diamonds, rings (CellEffects.cpp).
void RandomSquares(TEffectStep& s);
void RectangularShred(TEffectStep& s);
void GrowingRectangles(TEffectStep& s, TSide from);
void SpiralRectangle(TEffectStep& s);
void TriangularShred(TEffectStep& s);
void DiamondShred(TEffectStep& s);
void CircularShred(TEffectStep& s);

// Turning shapes (AngularEffects.cpp).
void DiagonalSweep(TEffectStep& s, bool clockwise);
void Starburst(TEffectStep& s, bool clockwise);
void RotationalRectangle(TEffectStep& s);
void RotationalStar(TEffectStep& s);
void Pivot(TEffectStep& s, TCorner hinge);

// Moving and stretching pictures (MoveEffects.cpp).
void ExpandFromSide(TEffectStep& s, TSide from);
void SlideIn(TEffectStep& s, TSide from);
void ExpandIn(TEffectStep& s, TSide from);
void ExpandInToMiddle(TEffectStep& s, bool vertical);
void ExpandOutFromMiddle(TEffectStep& s, bool vertical);
void ExpandInFromSides(TEffectStep& s, bool vertical);
void Unroll(TEffectStep& s, TSide from);
void BuildUp(TEffectStep& s, TSide from);
void SlideInFromTopAndBottom(TEffectStep& s);
void ExpandGradually(TEffectStep& s, TSide from, bool squeezeOld);
void ExpandFromCorner(TEffectStep& s, TCorner from);
void SlideInFromCorner(TEffectStep& s, TCorner from);
void AppearAndContract(TEffectStep& s, TCorner to);
void AppearAndContractToMiddle(TEffectStep& s);
void ExpandOutFromCentre(TEffectStep& s);
void QuartersExpandToMiddle(TEffectStep& s);
void QuartersSlideInToMiddle(TEffectStep& s);
void Push(TEffectStep& s, TSide towards, bool squeeze);

}  // namespace transitions
