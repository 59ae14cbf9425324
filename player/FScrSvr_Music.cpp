// The player window's music: the music list played in order or at random
// (never the same track twice running), moving on at each end of track.
// Music that cannot be played is skipped silently.
#include "FScrSvr.h"

#include "MusicPlayer.h"
#include "QtBridges.h"
#include "uConfig.h"

bool TfmScrSvr::MusicRandom() const { return FConfig && FConfig->GetMusicRandom(); }

std::string TfmScrSvr::NextMusic() {
    const int32_t count = int32_t(FMusicList.size());
    if (count == 0) return {};
    if (count == 1) {
        FMusicIndex = 0;
    } else if (MusicRandom()) {
        int32_t next = FMusicIndex;
        while (next == FMusicIndex) next = FRandomGen.Random(count);
        FMusicIndex = next;
    } else {
        FMusicIndex = FMusicIndex + 1 > count - 1 ? 0 : FMusicIndex + 1;
    }
    return FMusicList[size_t(FMusicIndex)];
}

bool TfmScrSvr::PlayMusic(const std::string& fileName) {
    try {
        if (!FMusicPlayer) {
            FMusicPlayer = std::make_unique<TMusicPlayer>(QtMainThreadPoster());
            FMusicPlayer->OnNotify = [this] { MediaPlayerNotify(); };
        }
        FMusicPlayer->Open(fileName);
        FMusicPlayer->Notify = true;
        FMusicPlayer->Play();
        return true;
    } catch (...) {
        return false;
    }
}

void TfmScrSvr::MediaPlayerNotify() {
    if (!FMusicPlayer || FTag == -1) return;
    try {
        if (FMusicPlayer->Position() >= FMusicPlayer->Length()) {
            FMusicPlayer->Close();
            if (!FMusicList.empty()) PlayMusic(NextMusic());
        }
    } catch (...) {
    }
    FMusicPlayer->Notify = true;
}

void TfmScrSvr::StartMusicList(const TConfig& config) {
    try {
        FMusicList = config.GetMusicList();
        if (!FMusicList.empty()) PlayMusic(NextMusic());
    } catch (...) {
    }
}
