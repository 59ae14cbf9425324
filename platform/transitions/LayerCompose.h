// The kernel of the moving effects: a step is a list of layers, each a
// rectangle of the new or of the old picture stretched (nearest pixel) onto a
// rectangle of the target, drawn in list order. Pixels no layer covers keep
// the old picture.
#pragma once

#include "EffectContext.h"

namespace transitions {

struct TLayer {
    bool FromOld = false;  // the old picture (from the target itself, or apart)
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
// enlarge or mirror it): every old pixel is then read before it is
// overwritten. With the old picture apart (the step's Old) every row is drawn
// from it, side by side on the worker threads (RowBands.h). Else rows that
// read the old picture only from themselves are drawn side by side, pixels
// within a row in a safe order; a shrunk old picture that reads other rows
// is first drawn aside (side by side too); a moved one is drawn row after
// row in a safe order.
void ComposeLayers(TEffectStep& s, const TLayer* layers, int count);

}  // namespace transitions
