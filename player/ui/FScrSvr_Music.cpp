// The player window's music: the music list played in order or at random
// (never the same track twice running), moving on at each end of track.
// Music that cannot be played is skipped silently.
#include "FScrSvr.h"

#include "MusicPlayer.h"
#include "QtBridges.h"
#include "uConfig.h"

bool TfmScrSvr::MusicRandom() const { return FConfig && FConfig->GetMusicRandom(); }

std::string TfmScrSvr::NextMusic() {
    // Only a list of more than one track asks the settings.
    const bool random = FMusicOrder.List().size() > 1 && MusicRandom();
    return FMusicOrder.Next(random, FRandomGen);
}

bool TfmScrSvr::PlayMusic(const std::string& fileName) {
    return PlayMusicFile(FMusicPlayer, fileName, [this] { MediaPlayerNotify(); });
}

void TfmScrSvr::MediaPlayerNotify() {
    if (!FMusicPlayer || FClosed) return;
    try {
        if (FMusicPlayer->Position() >= FMusicPlayer->Length()) {
            FMusicPlayer->Close();
            if (!FMusicOrder.Empty()) PlayMusic(NextMusic());
        }
    } catch (...) {
    }
    FMusicPlayer->Notify = true;
}

void TfmScrSvr::StartMusicList(const TConfig& config) {
    try {
        FMusicOrder.SetList(config.GetMusicList());
        if (!FMusicOrder.Empty()) PlayMusic(NextMusic());
    } catch (...) {
    }
}
