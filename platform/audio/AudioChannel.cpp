#include "AudioChannel.h"

#include "Errors.h"
#include "RegularFile.h"
#include "WavFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

double DecibelGain(int32_t hundredthsOfDb) {
    const int32_t h = std::clamp<int32_t>(hundredthsOfDb, -10000, 0);
    return std::pow(10.0, double(h) / 2000.0);
}

void TAudioChannel::TChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

TAudioChannel::TAudioChannel() {
    if (!FDevice.IsOpen()) throw EOrvaneError(FDevice.Error());
    FChannel = FDevice.ReserveChannel();
    if (FChannel < 0) throw EOrvaneError("No free sound channel.");
}

TAudioChannel::~TAudioChannel() {
    // Once halted and without effects, the mixer no longer touches this
    // object or its wave.
    Mix_HaltChannel(FChannel);
    Mix_UnregisterAllEffects(FChannel);
    FDevice.ReleaseChannel(FChannel);
    FChunk.reset();
}

void TAudioChannel::LoadWave(const std::string& fileName) {
    Stop();
    FChunk.reset();
    // Opened once, only when it is a regular file (a named pipe would block
    // the open for good); the mixer reads what was opened, not the name.
    const TUniqueFd file = OpenRegularFile(fileName, "Cannot open the sound file");
    char head[12] = {};
    if (ReadAt(file.Get(), head, sizeof head, 0, fileName) != sizeof head || !IsWaveHead(head, sizeof head))
        throw EInOutError("The sound file \"" + fileName + "\" is not a WAV file.");
    Mix_Chunk* chunk = Mix_LoadWAV(DescriptorPath(file.Get()).c_str());
    if (!chunk)
        throw EInOutError("The sound file \"" + fileName + "\" cannot be read: " + std::string(Mix_GetError()));
    FChunk.reset(chunk);
}

void TAudioChannel::SetVolume(int32_t hundredthsOfDb) { FGain = float(DecibelGain(hundredthsOfDb)); }

void TAudioChannel::Play(bool loop) {
    if (!FChunk) return;
    // A channel that stops playing loses its effects; register the gain
    // anew while the channel is halted, so no sample goes out unscaled.
    Mix_HaltChannel(FChannel);
    Mix_UnregisterAllEffects(FChannel);
    Mix_Volume(FChannel, MIX_MAX_VOLUME);
    if (FGain.load() < 1.0f) Mix_RegisterEffect(FChannel, &TAudioChannel::ApplyGain, nullptr, this);
    if (Mix_PlayChannel(FChannel, FChunk.get(), loop ? -1 : 0) < 0)
        throw EOrvaneError(std::string("The sound cannot be played: ") + Mix_GetError());
}

void TAudioChannel::Stop() { Mix_HaltChannel(FChannel); }

bool TAudioChannel::IsPlaying() const { return FChunk && Mix_Playing(FChannel) != 0; }

void TAudioChannel::ApplyGain(int, void* stream, int length, void* self) {
    const float gain = static_cast<TAudioChannel*>(self)->FGain.load();
    auto* samples = static_cast<int16_t*>(stream);
    const int count = length / int(sizeof(int16_t));
    for (int k = 0; k < count; ++k) {
        const long v = std::lrintf(float(samples[k]) * gain);
        samples[k] = int16_t(std::clamp<long>(v, -32768, 32767));
    }
}
