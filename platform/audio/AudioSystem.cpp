#include "AudioSystem.h"

#include "AudioChannel.h"
#include "AudioSystemState.h"

namespace {

// Set while a system lives; read by the audio thread only while the device
// is open, which the system's destructor ends before clearing it.
TAudioSystem* gCurrent = nullptr;

}  // namespace

TAudioSystem::TAudioSystem() {
    if (gCurrent) return;
    FState = std::make_unique<TState>();
    gCurrent = this;
}

TAudioSystem::~TAudioSystem() {
    if (!FState) return;
    // The simple sound goes first: it may be the last share of the device.
    FState->SimpleSound.reset();
    CloseAudioDevice(FState->Device);
    gCurrent = nullptr;
}

TAudioSystem* TAudioSystem::Current() { return gCurrent; }
