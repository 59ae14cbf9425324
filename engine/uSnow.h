// Snow over the water frame: flakes with floating-point positions fall by a
// step that follows the elapsed time and two speed settings, drift sideways,
// wrap round the picture and are blended into the target bitmap as small
// white patches. The engine writes the inputs (elapsed time, speeds,
// opacity, time base) into the fields before every NextFrame.
#pragma once

#include "Random.h"
#include "TBitmap32.h"

#include <cstdint>
#include <vector>

struct TSnowFlake {
    double X = 0;
    double Y = 0;
    int32_t Size = 2;   // 2..4
    int32_t Drift = 0;  // -1, 0 or 1
};

class TSnow {
public:
    // random: the generator of the engine that owns the overlay.
    explicit TSnow(TRandom& random) : FRandom(random) {}

    // FCount := count, at most 1000; a negative count gives 0.
    void SetCount(int32_t count);
    // Seeds FCount flakes over the target, replacing any earlier ones.
    void CreateFlakes();
    // Moves every flake, then draws them all into the target.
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
    std::vector<TSnowFlake> FFlakes;
    int32_t FSpeedIndex = 2;    // into SpeedTable; read clamped to 0..20
    int32_t FSpeedPercent = 0;  // the engine's global speed
    int32_t FElapsed = 0;       // milliseconds since the previous frame
    int32_t FOpacity = 0;       // tenths; read clamped to 0..10
    bool FTimeBased = true;

private:
    // Where Move left a flake, rounded for drawing.
    struct TDrawFlake {
        int32_t X, Y, Size;
    };

    // Pixels the flake moves per unit of Size (vertically) or Drift.
    double Step() const;

    TRandom& FRandom;
    std::vector<TDrawFlake> FDrawList;
};
