#include "SimpleSound.h"

#include "AudioChannel.h"
#include "AudioSystemState.h"

#include <memory>

namespace {

// The one sound of the simple sound player, kept in the program's audio
// system so that it may outlive the windows that started it; null without
// a system.
std::unique_ptr<TAudioChannel>* Current() {
    TAudioSystem* system = TAudioSystem::Current();
    return system ? &system->State().SimpleSound : nullptr;
}

}  // namespace

bool PlaySimpleSound(const std::string& fileName, bool loop) {
    StopSimpleSound();
    std::unique_ptr<TAudioChannel>* current = Current();
    if (!current) return false;
    try {
        auto channel = std::make_unique<TAudioChannel>();
        channel->LoadWave(fileName);
        channel->Play(loop);
        *current = std::move(channel);
        return true;
    } catch (...) {
        return false;
    }
}

void StopSimpleSound() {
    if (std::unique_ptr<TAudioChannel>* current = Current()) current->reset();
}

bool SimpleSoundPlaying() {
    std::unique_ptr<TAudioChannel>* current = Current();
    return current && *current && (*current)->IsPlaying();
}
