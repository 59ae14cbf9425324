// The slideshow window's items: which one comes next, the picture change,
// loading a still or a project and fitting it once to the screen, skipping
// items that cannot be loaded, and showing the frame.
#include "FOVScrSvr.h"

#include "EngineStart.h"
#include "FileUtil.h"
#include "ProjectFit.h"
#include "ProjectLoad.h"
#include "StillPicture.h"
#include "TWorkerPool.h"
#include "uAnimEngine.h"
#include "uOVProject.h"

#include <cstdio>
#include <exception>

void TOVfmScrSvr::NextPictureIndex() {
    // In list order for show modes 1 and 3; at random, never the same item
    // twice running, for 0, 2 and any other value.
    const bool inOrder = ShowMode == 1 || ShowMode == 3;
    FCurrentFile = FPictureOrder.Next(!inOrder, FRandomGen);
}

bool TOVfmScrSvr::ChangeDue() const {
    if (FPictureOrder.Empty()) return false;
    if (FSkipping) return true;
    // With AutoChange off the first item stays; a list that failed whole is
    // tried again all the same.
    return (AutoChange || FAllFailed) && FSchedule.Due(Now());
}

bool TOVfmScrSvr::ChangePicture() {
    // After a failure the items are tried in list order, so that one round
    // tries each of them once.
    if (FSkipping) {
        FSkipping = false;
        FCurrentFile = FPictureOrder.Next(false, FRandomGen);
    } else {
        NextPictureIndex();
    }
    if (FCurrentFile != FShownFile) {
        if (!LoadCurrentItem()) {
            ItemFailed();
            return false;
        }
        FFailuresInRow = 0;
        FAllFailed = false;
        if (Transition) {
            // The next item's time starts after its transition.
            if (PlayTransition(TransitionTime)) return false;
        } else {
            ShowBlack();
        }
    } else {
        FFailuresInRow = 0;
        FAllFailed = false;
    }
    FSchedule.Restart(Now());
    return true;
}

void TOVfmScrSvr::ItemFailed() {
    ++FFailuresInRow;
    if (FFailuresInRow < int32_t(FPictureOrder.List().size())) {
        // What was shown stays; the next pass tries the next item.
        FSkipping = true;
        return;
    }
    // Every item failed in a row: black, quiet, and another try after
    // Duration seconds.
    FFailuresInRow = 0;
    FSkipping = false;
    FAllFailed = true;
    FShownFile.clear();
    FIsStill = false;
    StopSounds();
    ShowBlack();
    FSchedule.Restart(Now());
}

// ------------------------------------------------------------------ loading

namespace {

void ReportSkipped(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "slideshow: \"%s\" is skipped: %s\n", file.c_str(), reason.c_str());
}

}  // namespace

bool TOVfmScrSvr::LoadCurrentItem() {
    // A load rewrites the still or binds the engine anew: the screen keeps
    // what it shows (also the old picture of a transition).
    FScreen.Hold();
    bool loaded = false;
    try {
        loaded = IsStillFile(FCurrentFile) ? LoadStill() : LoadProject();
    } catch (const std::exception& e) {
        ReportSkipped(FCurrentFile, e.what());
    } catch (...) {
        ReportSkipped(FCurrentFile, "unknown error");
    }
    if (loaded) FShownFile = FCurrentFile;
    return loaded;
}

namespace {

TFitRequest FitRequestOf(TScreenSize screen, bool stretch, bool proportional, bool directX, int32_t quality) {
    TFitRequest request;
    request.Area = screen;
    request.Stretch = stretch;
    request.Proportional = proportional;
    request.Rendered = directX;
    request.Quality = directX ? quality : -1;
    return request;
}

}  // namespace

bool TOVfmScrSvr::LoadStill() {
    const TFitRequest request = FitRequestOf(ScreenSize(), Stretch, Proportional, FUseDirectX, DirectXQuality);
    // The frame and its size change only when the whole load succeeded.
    const TLoadOutcome load = LoadStillFile(FCurrentFile, request, FStillFrame, FDisplay,
                                            Stretch || FUseDirectX ? &ResizeWorkers() : nullptr);
    if (!load) {
        ReportSkipped(FCurrentFile, load.Reason);
        return false;
    }
    FIsStill = true;
    FStillShown = false;
    StopSounds();
    return true;
}

bool TOVfmScrSvr::LoadProject() {
    if (!FileExists(FCurrentFile)) {
        ReportSkipped(FCurrentFile, "the file does not exist");
        return false;
    }
    // Loaded into a project of its own, so that a file that fails leaves
    // the one playing untouched.
    auto fresh = std::make_unique<TProject>();
    const TLoadOutcome load = LoadProjectFile(*fresh, FCurrentFile);
    if (!load) {
        ReportSkipped(FCurrentFile, load.Reason);
        return false;
    }
    fresh->SetSpeed(Speed);
    const TFitRequest request = FitRequestOf(ScreenSize(), Stretch, Proportional, FUseDirectX, DirectXQuality);
    const TScreenSize shown = FitProject(*fresh, request, Stretch || FUseDirectX ? &ResizeWorkers() : nullptr);
    // The old project goes only once the engine is bound to the new one.
    std::unique_ptr<TProject> old = std::move(FProject);
    FProject = std::move(fresh);
    FEngineReady = false;
    StartEngine(*FEngine, *FProject);
    FEngineReady = true;
    FProjectLoaded = true;
    old.reset();
    FDisplay = shown;
    FIsStill = false;
    if (Sound) {
        StopSounds();
        LoadProjectSounds();
        UpdateSounds();
    }
    return true;
}

// ------------------------------------------------------------------ showing

void TOVfmScrSvr::PresentFrame() {
    if (FShownFile.empty()) return;
    const TFramePlace place = FramePlace(ScreenSize(), FDisplay, Stretch, Proportional);
    if (FIsStill) {
        // A still is drawn once; later frames show it as it is.
        if (FStillShown) return;
        ShowBlack();
        FScreen.ShowFrame(place.X, place.Y, FStillFrame, ScreenSize());
        FStillShown = true;
    } else if (FEngineReady) {
        FScreen.ShowFrame(place.X, place.Y, FEngine->GetOutput(), ScreenSize());
    }
    // Pacing: the frame loop starts the next frame 33 ms after this one's
    // start at the earliest.
}

void TOVfmScrSvr::ShowBlack() {
    FScreen.ShowBlack(ScreenSize());
    FStillShown = false;
}
