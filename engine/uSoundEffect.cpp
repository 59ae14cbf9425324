/*
 * Routes sounds either to a fixed set of channels or, when these could not be created, to a simple
 * player that takes only the first file. The constructor settles the mode once, and the playing
 * and stopping methods branch on it. The position of a name in the list is also its channel
 * number, so the order of AddSound calls decides what Play starts.
 */
#include "uSoundEffect.h"

#include "AudioChannel.h"
#include "Errors.h"
#include "SimpleSound.h"

int32_t PercentToHundredthsDb(int32_t percent) { return int32_t(int64_t(percent) * 40 - 4000); }

TSoundEffect::TSoundEffect(bool openDevice) {
    FMode = kModeCreating;
    for (int k = 0; k < kChannelCount && openDevice; ++k) {
        try {
            FChannels[k] = std::make_unique<TAudioChannel>();
            FMode = kModeChannels;
        } catch (...) {
            FChannels[k].reset();
            FMode = kModeCreating;
            break;
        }
    }
    // The mode is also still the creating one when openDevice is false, as the loop then never
    // runs.
    if (FMode == kModeCreating) {
        // Channels half set up are of no use: give the device back.
        for (int k = kChannelCount - 1; k >= 0; --k) FChannels[k].reset();
        FMode = kModeFallback;
    }
}

TSoundEffect::~TSoundEffect() {
    FFileNames.clear();
    try {
        StopAll();
    } catch (...) {
    }
    for (int k = kChannelCount - 1; k >= 0; --k) FChannels[k].reset();
}

void TSoundEffect::AddSound(const std::string& fileName) {
    FFileNames.push_back(fileName);
    if (FMode != kModeChannels) return;
    const size_t channel = FFileNames.size() - 1;
    if (channel >= FChannels.size()) throw EOrvaneError("All eight sound channels are in use.");
    FChannels[channel]->LoadWave(fileName);
}

void TSoundEffect::Play(int32_t index, bool loop) {
    if (index < 0 || size_t(index) >= FFileNames.size()) return;
    if (FMode == kModeChannels) {
        // The list can outgrow the channels: a ninth name is appended before AddSound throws.
        if (size_t(index) >= FChannels.size()) return;
        FChannels[index]->SetVolume(PercentToHundredthsDb(FVolume));
        FChannels[index]->Play(loop);
    } else if (FMode == kModeFallback && index == 0) {
        PlaySimpleSound(FFileNames[0], loop);
    }
}

void TSoundEffect::PlayFile(const std::string& fileName) {
    if (FMode != kModeChannels) return;
    FChannels[0]->LoadWave(fileName);
    FChannels[0]->SetVolume(PercentToHundredthsDb(FVolume));
    FChannels[0]->Play(false);
}

// Only the names go: no channel is stopped, but Play finds no index until a sound is added.
void TSoundEffect::Clear() { FFileNames.clear(); }

void TSoundEffect::StopAll() {
    if (FMode == kModeChannels) {
        // In this mode the constructor has filled every channel, so no null test is needed.
        for (auto& channel : FChannels) channel->Stop();
    } else if (FMode == kModeFallback) {
        StopSimpleSound();
    }
}

bool TSoundEffect::IsChannelPlaying(int32_t index) const {
    if (FMode != kModeChannels || index < 0 || index >= kChannelCount) return false;
    return FChannels[index]->IsPlaying();
}
