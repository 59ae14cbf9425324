// The close-on-input rule of the full-screen windows: the first moves after
// start (or after a refused close) are ignored, then a pointer move of more
// than two pixels from the last reported point closes. Jitter of one or two
// pixels never does.
#pragma once

#include <cstdlib>

class TInputCloseRule {
public:
    static constexpr int kMovesIgnoredAtStart = 5;

    // True when this move should close the window.
    bool MouseMoved(int x, int y) {
        if (IgnoreMoves > 0) {
            --IgnoreMoves;
            return false;
        }
        if (LastX == -1) LastX = x;
        if (LastY == -1) LastY = y;
        const bool close = std::abs(x - LastX) > 2 || std::abs(y - LastY) > 2;
        LastX = x;
        LastY = y;
        return close;
    }
    void ForgetPosition() { LastX = LastY = -1; }
    void IgnoreNextMoves() { IgnoreMoves = kMovesIgnoredAtStart; }

    int IgnoreMoves = kMovesIgnoredAtStart;
    int LastX = -1;
    int LastY = -1;
};
