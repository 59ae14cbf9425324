// The kernel of the moving effects: a step is a list of layers, each a
// rectangle of the new or of the old picture stretched (nearest pixel) onto a
// rectangle of the target, drawn in list order. Pixels no layer covers keep
// the old picture.
#pragma once

#include "EffectContext.h"

namespace transitions {

struct TLayer {
    bool FromOld = false;  // the old picture, read from the target itself
    TRect Dst;             // may reach outside the picture; clipped
    TRect Src;             // the part of the picture stretched onto Dst
    bool MirrorX = false;
    bool MirrorY = false;
    // Rows spread unevenly when not 1: a row's distance from the anchor edge
    // (the top, or the bottom when PowerFromBottom), as a fraction of Dst's
    // height, raised to this power gives its place in Src.
    double RowPower = 1.0;
    bool PowerFromBottom = false;
};

inline TLayer NewLayer(TRect dst, TRect src) { return TLayer{false, dst, src}; }
inline TLayer OldLayer(TRect dst, TRect src) { return TLayer{true, dst, src}; }

// Draws the layers. At most one layer may take the old picture; it must be
// the last (top) one, and it may only shrink or move the old picture (never
// enlarge or mirror it): rows, and pixels within a row that reads itself,
// are then drawn in an order in which every old pixel is read before it is
// overwritten.
void ComposeLayers(TEffectStep& s, const TLayer* layers, int count);

}  // namespace transitions
