// The player window's playlist: building and shuffling it, stepping along
// it, loading the current project with retries, fitting it to the screen
// and changing pictures.
#include "FScrSvr.h"

#include "EngineStart.h"
#include "FileUtil.h"
#include "Folders.h"
#include "FrameLoop.h"
#include "MessageBoxes.h"
#include "ProjectFit.h"
#include "ProjectLoad.h"
#include "TWorkerPool.h"
#include "uAnimEngine.h"
#include "uConfig.h"
#include "uOVProject.h"

#include <strings.h>

namespace {

// The path of a "path=value" playlist line, and its value.
std::string LinePath(const std::string& line) { return line.substr(0, line.find('=')); }
std::string LineValue(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

}  // namespace

void TfmScrSvr::BuildPlaylist() {
    FRandomGen.Seed(NextSeed());
    FPlaylist.clear();
    // Every entry plays unless its value is "0" (entries added elsewhere
    // with an empty value play too).
    for (const std::string& line : FConfig->GetCatalog())
        if (LineValue(line) != "0") FPlaylist.push_back(LinePath(line));
    // Shuffled once; the same order then repeats for the whole run.
    if (FConfig->GetRandom() && !FConfig->GetSequential() && FPlaylist.size() > 1) {
        const int32_t count = int32_t(FPlaylist.size());
        std::vector<bool> taken(size_t(count), false);
        std::vector<std::string> shuffled;
        shuffled.reserve(size_t(count));
        while (int32_t(shuffled.size()) < count) {
            const int32_t i = FRandomGen.Random(count);
            if (taken[size_t(i)]) continue;
            taken[size_t(i)] = true;
            shuffled.push_back(FPlaylist[size_t(i)]);
        }
        FPlaylist = std::move(shuffled);
    }
    FPlaylistIndex = -1;
}

std::string TfmScrSvr::NextPlaylistFile() {
    const int32_t count = int32_t(FPlaylist.size());
    if (count == 0) return kNoFile;
    FPlaylistIndex = FPlaylistIndex == -1 ? 0 : FPlaylistIndex + 1;
    if (FPlaylistIndex > count - 1) FPlaylistIndex = 0;
    // Missing files are skipped up to the last entry, without wrapping.
    while (!FileExists(FPlaylist[size_t(FPlaylistIndex)]) && FPlaylistIndex < count - 1) ++FPlaylistIndex;
    return FPlaylist[size_t(FPlaylistIndex)];
}

void TfmScrSvr::RemoveFromCatalog(const std::string& fileName, const std::string& reason) {
    // The settings file is read afresh, so entries that other programs added
    // since this window started stay; only this one entry goes.
    try {
        TConfig fresh;
        bool present = false;
        for (const std::string& line : fresh.GetCatalog())
            if (strcasecmp(LinePath(line).c_str(), fileName.c_str()) == 0) present = true;
        if (!present) return;
        fresh.DeleteCatalog(fileName);
        fresh.UpdateFile();
    } catch (...) {
        // The playlist simply keeps the entry.
        return;
    }
    // Why it went: the error log keeps the last such line.
    LogFrameError("removed from the playlist: " + reason);
}

bool TfmScrSvr::LoadCurrentProject() {
    // The engine holds the old parts until it is bound again; the screen
    // keeps what it shows (also the old picture of a transition).
    FScreen.Hold();
    FEngineReady = false;
    FUnit.Stage = "1";
    if (FMode.LoadsFiles) {
        for (int attempt = 1;; ++attempt) {
            const TLoadOutcome load = LoadProjectFile(*FProject, FCurrentFile);
            if (load) break;
            if (FMode.Playlist) RemoveFromCatalog(FCurrentFile, load.Reason);
            if (attempt >= kLoadAttempts) {
                FailAndClose("Some of the files are corrupted. Please reinstall the screensaver.",
                             TDlgKind::Information);
                return false;
            }
            FCurrentFile = NextPlaylistFile();
        }
    }
    FProject->SetSpeed(FSpeed);
    FUnit.Stage = "2";
    FitProject();
    FUnit.Stage = "3";
    FUnit.Stage = "4";
    StartEngine(*FEngine, *FProject, [this] { FUnit.Stage = "5"; });
    FEngineReady = true;
    if (FSound) {
        StopSoundSlots();
        StartSoundSlots();
        UpdateSoundSlots();
    }
    return true;
}

void TfmScrSvr::FitProject() {
    TFitRequest request;
    request.Area = ScreenSize();
    request.Stretch = FStretch;
    request.Proportional = FProportional;
    request.Rendered = FDirectX;
    request.Quality = FDirectX ? FConfig->GetImageQuality() : -1;
    // The kept resize threads are made at the first fit that may resize.
    FDisplay = ::FitProject(*FProject, request, FStretch || FDirectX ? &ResizeWorkers() : nullptr);
}

TWorkerPool& TfmScrSvr::ResizeWorkers() {
    if (!FResizeWorkers) FResizeWorkers = std::make_unique<TWorkerPool>(TWorkerPool::DefaultParticipants());
    return *FResizeWorkers;
}

bool TfmScrSvr::ChangePicture() {
    FSchedule.ChangeStarted();
    FCurrentFile = NextPlaylistFile();
    if (!LoadCurrentProject()) return false;
    if (FTransitionEffect) {
        // The next picture's duration starts after its transition.
        if (PlayTransition(FTransitionTime)) return false;
    } else {
        FScreen.ShowBlack(ScreenSize());
    }
    FSchedule.Restart(Now());
    return true;
}
