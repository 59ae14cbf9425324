// Rain over the water frame: drops with floating-point head positions fall
// along a wind angle by a step that follows the elapsed time and two speed
// settings, wrap round the picture and are drawn as two blended grey line
// segments, the leading quarter brighter. The engine writes the inputs
// (elapsed time, speeds, angle, length factor, opacity, time base) into the
// fields before every NextFrame.
#pragma once

#include "Random.h"
#include "TBitmap32.h"

#include <cstdint>
#include <vector>

struct TRainDrop {
    double X = 0;  // the drop's head
    double Y = 0;
    int32_t Depth = 2;   // 2..4: nearer drops fall faster and are brighter
    int32_t Length = 1;  // 1..4
};

class TRain {
public:
    // random: the generator of the engine that owns the overlay.
    explicit TRain(TRandom& random) : FRandom(random) {}

    // FCount := count, at most 1000; a negative count gives 0.
    void SetCount(int32_t count);
    // Seeds FCount drops over the target, replacing any earlier ones.
    void CreateDrops();
    // Moves every drop, then draws them all into the target.
    void NextFrame();
    // The two halves of NextFrame, for a caller that draws the target in
    // bands of rows: Move, then Draw over bands that together cover the
    // target. Drawn band by band, every pixel gets the same blends in the
    // same order as in one Draw of the whole target.
    void Move();
    void Draw(int rowFrom, int rowTo) const;

    // Fields open to the engine.
    int32_t FCount = 0;
    TBitmap32* FTarget = nullptr;  // borrowed
    std::vector<TRainDrop> FDrops;
    int32_t FSpeedIndex = 2;  // into SpeedTable; read clamped to 0..20
    int32_t FElapsed = 0;     // milliseconds since the previous frame
    int32_t FAngle = 0;       // direction of fall in degrees (90 = straight down)
    int32_t FSpeedPercent = 0;
    int32_t FLengthFactor = 10;
    int32_t FOpacity = 0;  // tenths; read clamped to 0..10
    bool FTimeBased = true;

private:
    // A drop's streak as Move left it: head, three-quarter point and end,
    // and the colours of its two segments.
    struct TDrawDrop {
        int32_t X, Y, XM, YM, X2, Y2;
        TColor32 Tail, Lead;
        int32_t Top, Bottom;  // rows the streak spans
    };

    double Step() const;

    TRandom& FRandom;
    std::vector<TDrawDrop> FDrawList;
};
