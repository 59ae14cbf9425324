// The frame step written plainly, one pixel after another exactly as the
// animation is defined, with no precomputed runs, no threads and no tables.
// The tests hold the real engine to it bit for bit. It shares only the
// weather overlays (TSnow, TRain) and the random generator with the engine.
#pragma once

#include "Random.h"
#include "TBitmap32.h"
#include "Tick.h"
#include "uCommonConst.h"
#include "uRain.h"
#include "uSnow.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TProject;

class TReferenceEngine {
public:
    TReferenceEngine(TTickSource tick, std::function<uint64_t()> seed);

    void SetProject(TProject& project);
    void Start();
    void NextFrame();
    const TBitmap32& GetOutput() const { return FWeatherOn && FWeatherBitmap ? *FWeatherBitmap : FOutput; }
    void SetWeather(bool on);
    void ResetOutput();
    void BuildRegionMap();
    void UpdateDistortion();
    void BuildReflection();

    int32_t FHeight = 0, FWidth = 0;
    std::array<int32_t, 4> FPhases{};
    const TBitmap32* FPicture = nullptr;
    TBitmap32 FReflection;
    const TBitmap32* FMask = nullptr;
    TBitmap32 FOutput;
    std::unique_ptr<TBitmap32> FWeatherBitmap;
    int32_t FSpeedPercent = 100;
    std::vector<std::vector<int16_t>> FRegionMap;
    std::vector<const TColor32*> FSourceRows;
    std::array<std::vector<int32_t>, 4> FDistortion;
    std::array<TWaveParam*, 4> FParams{};
    std::array<int32_t, 4> FFirstRow{}, FLastRow{};
    TProject* FProject = nullptr;
    std::unique_ptr<TSnow> FSnow;
    std::unique_ptr<TRain> FRain;
    bool FWeatherOn = false;
    int32_t FCyclePhase = 0;
    bool FHasReflection = false;
    int64_t FLastTick = 0;
    bool FTimeBased = true;

private:
    int MaskRegion(int x, int y) const;
    void DisplaceRow(int y);

    TTickSource FTick;
    std::function<uint64_t()> FSeed;
    TRandom FRandom;
    std::array<int32_t, 4> FVOff{}, FHOff{};
};
