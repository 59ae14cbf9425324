#include "SimpleSound.h"

#include "AudioChannel.h"

#include <memory>

namespace {

// The one sound of the simple sound player. It holds a share of the audio
// device only while it has a sound; never destroyed, so a sound may outlive
// the windows that started it until the program ends.
std::unique_ptr<TAudioChannel>& Current() {
    static auto* current = new std::unique_ptr<TAudioChannel>;
    return *current;
}

}  // namespace

bool PlaySimpleSound(const std::string& fileName, bool loop) {
    StopSimpleSound();
    try {
        auto channel = std::make_unique<TAudioChannel>();
        channel->LoadWave(fileName);
        channel->Play(loop);
        Current() = std::move(channel);
        return true;
    } catch (...) {
        return false;
    }
}

void StopSimpleSound() { Current().reset(); }

bool SimpleSoundPlaying() { return Current() && Current()->IsPlaying(); }
