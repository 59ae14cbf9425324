// The animation engine: turns one project into a living picture, one frame
// per NextFrame. Each row of each water region is displaced by a cosine wave
// whose phase moves with time, regions can mirror the picture above them,
// and snow or rain can be drawn over the whole frame. The engine owns no
// window and no timer and never sleeps: the caller steps it at its own pace
// and shows GetOutput.
//
// A frame is computed in bands of output rows spread over a small pool of
// worker threads that the engine creates once; the result is the same, bit
// for bit, as computing the rows one after another on the caller's thread.
#pragma once

#include "Random.h"
#include "TBitmap32.h"
#include "Tick.h"
#include "uCommonConst.h"
#include "uRain.h"
#include "uSnow.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TProject;
class TWorkerPool;

class TAnimEngine {
public:
    // Where Start takes its random seed from (the clock by default).
    using TSeedSource = std::function<uint64_t()>;

    // tick: the millisecond clock the time base reads; seed: the seed of the
    // engine's random generator at every Start. Both are injectable so that
    // runs can be repeated exactly.
    explicit TAnimEngine(TTickSource tick = GetTickCount64, TSeedSource seed = {});
    ~TAnimEngine();
    TAnimEngine(const TAnimEngine&) = delete;
    TAnimEngine& operator=(const TAnimEngine&) = delete;

    // Binds a project (borrowed; it must outlive its use here and keep its
    // picture and mask sizes until the next Start). Computes nothing.
    void SetProject(TProject& project);
    // Prepares a run of the bound project and leaves the still picture in
    // FOutput.
    void Start();
    // Computes the next frame into FOutput and, with the overlay on, into
    // FWeatherBitmap.
    void NextFrame();
    // FWeatherBitmap when the overlay is on, else FOutput.
    const TBitmap32& GetOutput() const;
    // Drops any overlay; with on, creates the one the project's weather asks
    // for (call after Start: the overlay takes FOutput's size).
    void SetWeather(bool on);
    void SetSpeed(int32_t percent);
    // FOutput := the picture; the reflection is built again.
    void ResetOutput();
    void BuildRegionMap();
    void UpdateDistortion();
    void BuildDistortion(int region, int32_t range);
    void BuildReflection();

    // Edits of the bound project while it runs (the studio's panels). The
    // mask was painted: the output shows the picture again and the region
    // map and the reflection are built anew.
    void MaskChanged();
    // A region's wave record changed: each column's distortion shift is
    // drawn again, and the reflection follows the records' Reflection flags
    // (built when a region reflects now, dropped when none does). Amplitude,
    // frequency, ripple, speed and direction are read live every frame.
    void WaveChanged();
    // Seeds the running snow or rain again with the project's particle count.
    void ReseedWeather();
    // Called when a run of frames ends; there is nothing to release.
    void Stop() {}

    // What the windows and the studio's exports read. The water frame:
    const TBitmap32& Output() const { return FOutput; }
    TBitmap32& Output() { return FOutput; }
    // The frame to show, for a caller that writes over it before showing it
    // (the player's help text); the next frame replaces what it wrote.
    TBitmap32& GetOutput() { return FWeatherOn && FWeatherBitmap ? *FWeatherBitmap : FOutput; }
    // The frame with the snow or rain over it; null while the overlay is off.
    const TBitmap32* WeatherBitmap() const { return FWeatherBitmap.get(); }
    bool WeatherOn() const { return FWeatherOn; }
    // The part of GetOutput() that the last NextFrame changed, at most: the
    // whole frame when the output was replaced since the frame before
    // (Start, ResetOutput, SetWeather, a mask change) and while snow or rain
    // is on; otherwise the rectangle around the water regions, which holds
    // their reflections too (empty when the picture has no water). A window
    // that shows every frame repaints only this part of it.
    const TRect& ChangedRect() const { return FChanged; }
    // The rectangle around the pixels of all water regions (empty: none).
    TRect WaterRect() const;
    // The bound picture's size (0 x 0 when none is bound).
    int32_t PictureWidth() const { return FPicture ? FPicture->Width() : 0; }
    int32_t PictureHeight() const { return FPicture ? FPicture->Height() : 0; }
    // The fourth region's phase in degrees (0..359) before the last step.
    int32_t CyclePhase() const { return FCyclePhase; }
    // True: phases advance with the time between frames; false: a fixed
    // step per frame (the studio's exports).
    bool TimeBased() const { return FTimeBased; }
    void SetTimeBased(bool on) { FTimeBased = on; }
    int32_t SpeedPercent() const { return FSpeedPercent; }

    // How a frame is spread and written; the tests and benchmarks set it
    // to hold every way to the same result. Participants fixes the threads
    // a frame runs on (0: as many as the last frame's work asks for, at
    // most kMaxParticipants). The weather bitmap of a frame of at least
    // StreamPixels pixels is written past the caches: it is only written
    // here, does not fit there beside the picture and the water frame, and
    // the screen reads it from memory anyway.
    static constexpr int kMaxParticipants = 4;
    struct TFramePass {
        int Participants = 0;
        int64_t StreamPixels = int64_t(1) << 20;
    };
    void SetFramePass(const TFramePass& pass) { FPass = pass; }
    // The threads the next frame runs on.
    int Participants() const { return FPass.Participants > 0 ? FPass.Participants : FParticipants; }

    // The inner state, for the tests.
    int32_t Phase(int region) const { return FPhases[size_t(region & 3)]; }
    const std::array<int32_t, 4>& Phases() const { return FPhases; }
    void SetPhase(int region, int32_t degrees) { FPhases[size_t(region & 3)] = degrees; }
    const std::vector<int32_t>& Distortion(int region) const { return FDistortion[size_t(region & 3)]; }
    bool HasReflection() const { return FHasReflection; }
    const TBitmap32& Reflection() const { return FReflection; }
    const TSnow* Snow() const { return FSnow.get(); }
    const TRain* Rain() const { return FRain.get(); }

private:
    int32_t FHeight = 0;
    int32_t FWidth = 0;
    std::array<int32_t, 4> FPhases{};  // degrees, never wrapped
    const TBitmap32* FPicture = nullptr;  // borrowed
    TBitmap32 FReflection;
    const TBitmap32* FMask = nullptr;  // borrowed
    TBitmap32 FOutput;
    std::unique_ptr<TBitmap32> FWeatherBitmap;
    int32_t FSpeedPercent = 100;
    std::vector<const TColor32*> FMaskRows;  // null for rows the mask lacks
    std::vector<int16_t> FRegionMap;         // FHeight rows of FWidth: region index, -1 none
    std::vector<const TColor32*> FSourceRows;
    std::vector<const TColor32*> FReflectionRows;
    std::vector<TColor32*> FOutputRows;
    std::array<std::vector<int32_t>, 4> FDistortion;
    std::array<TWaveParam*, 4> FParams{};  // the project's records, read live
    std::array<int32_t, 4> FFirstRow{50000, 50000, 50000, 50000};
    std::array<int32_t, 4> FLastRow{};
    TProject* FProject = nullptr;
    std::unique_ptr<TSnow> FSnow;
    std::unique_ptr<TRain> FRain;
    bool FWeatherOn = false;
    int32_t FCyclePhase = 0;
    bool FHasReflection = false;
    int64_t FLastTick = 0;
    bool FTimeBased = true;

    // One horizontal stretch of a region's pixels in a row: X0 <= x < X1.
    struct TRun {
        int32_t X0, X1;
    };
    // The regions with distortion in the picture, in region order, and the
    // largest shift among them.
    struct TShiftedRegions {
        int Count = 0;
        int Index[4] = {};
        bool Vertical[4] = {}, Horizontal[4] = {};
        int64_t ShiftAll = 0;
    };
    // Columns X0 .. X1-1 of an output row copied without tests, from the
    // table of the Slot-th region written into the row.
    struct TSpan {
        int32_t X0, X1;
        int Slot;
    };
    // What one band of output rows reuses from row to row, made once with
    // room for kPieces runs per region: a frame allocates nothing.
    struct TRowScratch {
        static constexpr int kPieces = 256;
        std::vector<TSpan> Spans;
        std::vector<TRun> Kept, Next, Candidates;
        double Seconds = 0;  // the time the band took in the last frame
    };
    // The wave offsets of one region in one row.
    struct TRowOffset {
        int32_t V, H;
    };

    void BuildRows();
    // Per-row runs of every region, rebuilt with the region map.
    void BuildRuns();
    void ComputeOffsets();
    // Writes this frame's water pixels and moves the particles; true when it
    // also copied the frame into the weather bitmap and drew them there.
    bool Displace(int32_t elapsed);
    // The distorted regions of the picture as the frame finds them.
    TShiftedRegions ShiftedRegions() const;
    // Output rows b0 .. b1-1 and, with copyWeather, the same rows of the
    // weather bitmap with the particles over them; stream: the weather rows
    // are written past the caches.
    void DisplaceBand(int b0, int b1, const TShiftedRegions& shifted, bool copyWeather, bool stream,
                      TRowScratch& scratch);
    // kept := the columns of kept whose column + shift lies in one of the
    // runs a .. e-1; empty when that takes more than kPieces pieces.
    static void KeepShifted(std::vector<TRun>& kept, std::vector<TRun>& next, const TRun* a, const TRun* e,
                            int64_t shift);
    // FCoreRuns for shiftAll: per distorted region and row y, the columns
    // the region holds in every row y .. y + shiftAll (none where that
    // passes the picture's bottom).
    void BuildCoreRuns(int64_t shiftAll);
    // The lists of bands bands, each made the first time it is needed.
    void PrepareScratch(int bands);
    void CopyRegionRuns(int y, int r, int32_t voff, int32_t hoff, bool horizontal);
    // Output row 0, and one output row below it, of the distorted regions.
    void DisplaceTopRow(const TShiftedRegions& regions);
    void DisplaceShiftedRow(int dst, const TShiftedRegions& regions, TRowScratch& scratch);
    // Hands the frame's inputs to the running overlay and moves its particles.
    void MoveWeather(int32_t elapsed);
    // Draws the moved particles into rows rowFrom .. rowTo-1 of the weather bitmap.
    void DrawWeather(int rowFrom, int rowTo) const;
    bool FrameGeometryValid() const;

    TTickSource FTick;
    TSeedSource FSeed;
    TRandom FRandom;
    std::array<TWaveParam, 4> FUnbound{};  // FParams before a project is bound

    std::array<std::vector<TRun>, 4> FRuns;
    std::array<std::vector<int32_t>, 4> FRunStart;  // FHeight + 1 offsets into FRuns[r]
    std::array<int32_t, 4> FMaxShift{};             // largest distortion shift per region
    std::array<std::vector<uint32_t>, 4> FShiftBits;  // per column 1 << its shift (0 beyond 31)
    std::array<std::vector<TRun>, 4> FCoreRuns;
    std::array<std::vector<int32_t>, 4> FCoreStart;  // FHeight + 1 offsets into FCoreRuns[r]
    int64_t FCoreShift = -1;                         // the shiftAll of FCoreRuns; -1: to be made
    std::array<TRect, 4> FRegionBounds{};                 // around each region's pixels; empty: none
    TRect FChanged;                                       // of the last NextFrame
    bool FOutputReplaced = true;                          // since the last NextFrame
    std::vector<TRowScratch> FScratch;  // per band
    std::vector<TRowOffset> FOffsets;               // FHeight x 4
    std::array<double, 4> FAmp{}, FFreq{}, FAmpStep{}, FFreqStep{};
    std::vector<double> FCos;                   // cosine of whole degrees -kCosRange..kCosRange
    const TColor32* FSourceBase = nullptr;      // buffer the source rows point into

    bool FMovedSnow = false, FMovedRain = false;  // this frame's particles await drawing
    std::atomic<bool> FWeatherMoved{true};         // set once MoveWeather is done

    std::unique_ptr<TWorkerPool> FPool;
    TFramePass FPass;
    int FParticipants = 1;  // threads the next frame runs on, from the last frame's work
    bool FWideBlend = false;  // the processor blends eight pixels at a time
};
