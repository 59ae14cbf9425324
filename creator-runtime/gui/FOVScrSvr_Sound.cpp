// The slideshow window's sound: background music from the project's music
// list (in a built screensaver only the tracks it carries), played in order
// or at random and moving on at each end of track (a
// track that cannot be played is skipped; when none of a whole round plays,
// the music stops), and the eight sound slots of the project shown.
//
// A slot's sound file is looked for as stored, then by its file name among
// the files the running screensaver unpacked, in the common "Sounds"
// folder, and in a "Sounds" folder beside the program. A slot whose file is
// nowhere stays silent.
#include "FOVScrSvr.h"

#include "FileUtil.h"
#include "Folders.h"
#include "MusicPlayer.h"
#include "QtBridges.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <cstdio>
#include <exception>

namespace {

// The unpacked files' folder, "" when it cannot be made.
std::string UnpackedFolder() {
    try {
        return GetAppTempDir();
    } catch (...) {
        return {};
    }
}

// The tracks of a "MusicFile" text: each followed by ";"; a name without a
// folder is one of the files the running screensaver unpacked. With
// carriedOnly, a name with a folder (or "." or "..") is no track: a
// screensaver plays only music it carries, never a file of the machine it
// runs on that a crafted screensaver names.
std::vector<std::string> MusicTracks(const std::string& musicFile, bool carriedOnly) {
    std::vector<std::string> tracks;
    const std::string text = musicFile + ";";
    size_t start = 0;
    for (size_t end = text.find(';'); end != std::string::npos; start = end + 1, end = text.find(';', start)) {
        const std::string piece = text.substr(start, end - start);
        if (piece.empty()) continue;
        const bool bare = ExtractFilePath(piece).empty() && piece != "." && piece != "..";
        if (bare)
            tracks.push_back(UnpackedFolder() + piece);
        else if (!carriedOnly)
            tracks.push_back(piece);
    }
    return tracks;
}

}  // namespace

// ------------------------------------------------------------------ sound slots

void TOVfmScrSvr::StopSounds() {
    if (FSounds) TSoundSlots::Stop(*FSounds);
}

void TOVfmScrSvr::LoadProjectSounds() {
    if (!FSounds || !FProject) return;
    try {
        FSlots.Start(*FProject, *FSounds,
                     SearchingSoundsResolver({{UnpackedFolder(), ""},
                                              {GetCommonDir(), "sounds/"},
                                              {ExtractFilePath(ExecutablePath()), "sounds/"}}));
    } catch (...) {
        // The slots stay silent.
    }
}

void TOVfmScrSvr::UpdateSounds() {
    // Only a project shown has slots.
    if (!FSounds || !FProject || FIsStill || FShownFile.empty()) return;
    try {
        FSlots.Update(*FProject, *FSounds);
    } catch (...) {
    }
}

// ------------------------------------------------------------------ music

void TOVfmScrSvr::StartMusic() {
    FMusicOrder.SetList(MusicTracks(FCreatorProject->Setting.MusicFile, CarriedMusicOnly));
    PlayNextPlayableTrack(MusicMode == 0);
}

bool TOVfmScrSvr::PlayMusic(const std::string& fileName) {
    std::string error;
    if (PlayMusicFile(FMusicPlayer, fileName, [this] { MediaPlayerNotify(); }, &error)) return true;
    std::fprintf(stderr, "slideshow music: %s\n", error.c_str());
    return false;
}

void TOVfmScrSvr::PlayNextPlayableTrack(bool random) {
    const std::string track =
        FMusicOrder.NextAccepted(random, FRandomGen, [this](const std::string& file) { return PlayMusic(file); });
    if (track.empty()) StopMusic();
}

void TOVfmScrSvr::MediaPlayerNotify() {
    if (!FMusicPlayer || FClosed || !FMusic) return;
    try {
        if (FMusicPlayer->Position() >= FMusicPlayer->Length()) {
            FMusicPlayer->Close();
            PlayNextPlayableTrack(MusicMode == 0);
        }
    } catch (...) {
    }
    // The notice is one-shot.
    if (FMusicPlayer && FMusic) FMusicPlayer->Notify = true;
}

void TOVfmScrSvr::StopMusic() {
    FMusic = false;
    FMusicOrder.Clear();
    if (!FMusicPlayer) return;
    try {
        FMusicPlayer->Close();
    } catch (...) {
    }
}
