#include "AudioDevice.h"

#include "AudioSystemState.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Everything the device keeps lives in the program's audio system.
TAudioDeviceState& State(TAudioSystem* system) { return system->State().Device; }

// The mixer and SDL's audio closed, the channels given back.
void CloseMixer(TAudioDeviceState& s) {
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.Reserved.reset();
    s.Allocated = 0;
}

// SDL2_mixer plays MIDI through FluidSynth, which needs a General MIDI sound
// font. Unless the user chose one with SDL_SOUNDFONTS, take the small one
// the install step provides, else whatever font the system offers.
void ChooseSoundFont() {
    const char* chosen = std::getenv("SDL_SOUNDFONTS");
    if (chosen && *chosen) return;
    static const char* const kCandidates[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf3/MuseScore_General.sf3",
    };
    for (const char* path : kCandidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            Mix_SetSoundFonts(path);
            return;
        }
    }
}

}  // namespace

void CloseAudioDevice(TAudioDeviceState& s) {
    std::lock_guard<std::mutex> guard(s.Lock);
    if (s.Shares == 0) return;
    s.Shares = 0;
    CloseMixer(s);
}

TAudioDevice::TAudioDevice() : FSystem(TAudioSystem::Current()) {
    if (!FSystem) {
        FError = "No sound device: the program has no audio system.";
        return;
    }
    TAudioDeviceState& s = State(FSystem);
    std::lock_guard<std::mutex> guard(s.Lock);
    if (s.Shares > 0) {
        ++s.Shares;
        FOpen = true;
        return;
    }
    // SDL would otherwise take SIGINT and SIGTERM for its own quit event,
    // which nothing here reads: the program keeps the signals it expects
    // (the default ending, or the handling a screensaver installs).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        FError = std::string("No sound device: ") + SDL_GetError();
        return;
    }
    ChooseSoundFont();
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MID);
    // 16-bit samples always (the channel gain works on them); rate and
    // channel count as the device likes.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        FError = std::string("No sound device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&s.Frequency, &format, &s.Channels);
    s.Allocated = Mix_AllocateChannels(-1);
    s.Reserved.reset();
    s.Shares = 1;
    FOpen = true;
}

TAudioDevice::~TAudioDevice() {
    // A share that outlives its system (a program fault) finds the device
    // closed already.
    if (!Live()) return;
    TAudioDeviceState& s = State(FSystem);
    std::lock_guard<std::mutex> guard(s.Lock);
    if (s.Shares == 0 || --s.Shares > 0) return;
    CloseMixer(s);
}

bool TAudioDevice::Live() const { return FOpen && TAudioSystem::Current() == FSystem; }

int TAudioDevice::Frequency() const { return Live() ? State(FSystem).Frequency : 0; }

int TAudioDevice::Channels() const { return Live() ? State(FSystem).Channels : 0; }

int TAudioDevice::ReserveChannel() {
    if (!Live()) return -1;
    TAudioDeviceState& s = State(FSystem);
    std::lock_guard<std::mutex> guard(s.Lock);
    for (int k = 0; k < kMaxMixerChannels; ++k) {
        if (s.Reserved[k]) continue;
        if (k >= s.Allocated) s.Allocated = Mix_AllocateChannels(k + 1);
        if (k >= s.Allocated) return -1;
        s.Reserved[k] = true;
        return k;
    }
    return -1;
}

void TAudioDevice::ReleaseChannel(int channel) {
    if (!Live() || channel < 0 || channel >= kMaxMixerChannels) return;
    Mix_HaltChannel(channel);
    TAudioDeviceState& s = State(FSystem);
    std::lock_guard<std::mutex> guard(s.Lock);
    s.Reserved[channel] = false;
}
