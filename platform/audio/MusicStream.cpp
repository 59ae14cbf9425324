#include "MusicStream.h"

#include "Errors.h"

#include <SDL_mixer.h>

#include <mutex>
#include <string>

namespace MusicStream {
namespace {

struct TStreamState {
    // Guarded by Lock: shared with the audio thread. Never held while a
    // mixer function runs, since the mixer calls back with its own lock held.
    std::mutex Lock;
    uint64_t Live = 0;  // the play that may still report its end
    uint64_t LastEnded = 0;
    TEndHandler OnEnd;
    // Main thread only.
    uint64_t NextTicket = 1;
    uint64_t Installed = 0;
    bool InstalledIsFunction = false;
};

// Never destroyed: the audio thread may still finish a play at exit.
TStreamState& State() {
    static auto* state = new TStreamState;
    return *state;
}

void ReportEnd(uint64_t ticket) {
    TStreamState& s = State();
    TEndHandler handler;
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        if (ticket == 0 || s.Live != ticket) return;
        s.LastEnded = ticket;
        s.Live = 0;
        handler = std::move(s.OnEnd);
        s.OnEnd = nullptr;
    }
    if (handler) handler();
}

void SDLCALL MusicFinished() {
    uint64_t ticket;
    {
        TStreamState& s = State();
        std::lock_guard<std::mutex> guard(s.Lock);
        if (s.InstalledIsFunction) return;
        ticket = s.Live;
    }
    ReportEnd(ticket);
}

uint64_t Begin(TEndHandler onEnd, bool isFunction) {
    TStreamState& s = State();
    Halt(s.Installed);
    const uint64_t ticket = s.NextTicket++;
    std::lock_guard<std::mutex> guard(s.Lock);
    s.Live = ticket;
    s.OnEnd = std::move(onEnd);
    s.Installed = ticket;
    s.InstalledIsFunction = isFunction;
    return ticket;
}

void Abandon(uint64_t ticket) {
    TStreamState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    if (s.Live == ticket) {
        s.Live = 0;
        s.OnEnd = nullptr;
    }
    if (s.Installed == ticket) s.Installed = 0;
}

}  // namespace

uint64_t PlayMusic(Mix_Music* music, TEndHandler onEnd) {
    const uint64_t ticket = Begin(std::move(onEnd), false);
    Mix_HookMusicFinished(&MusicFinished);
    if (Mix_PlayMusic(music, 0) != 0) {
        const std::string reason = Mix_GetError();
        Abandon(ticket);
        throw EOrvaneError("The music cannot be started: " + reason);
    }
    return ticket;
}

uint64_t PlayFunction(TMixFunction mix, void* arg, TEndHandler onEnd) {
    const uint64_t ticket = Begin(std::move(onEnd), true);
    Mix_HookMusic(mix, arg);
    return ticket;
}

void FunctionEnded() {
    uint64_t ticket;
    {
        TStreamState& s = State();
        std::lock_guard<std::mutex> guard(s.Lock);
        if (!s.InstalledIsFunction) return;
        ticket = s.Live;
    }
    ReportEnd(ticket);
}

void Halt(uint64_t ticket) {
    TStreamState& s = State();
    if (ticket == 0 || s.Installed != ticket) return;
    bool isFunction;
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        if (s.Live == ticket) {
            s.Live = 0;
            s.OnEnd = nullptr;
        }
        isFunction = s.InstalledIsFunction;
        s.Installed = 0;
    }
    // Once these return the audio thread no longer reads the play's data.
    if (isFunction)
        Mix_HookMusic(nullptr, nullptr);
    else
        Mix_HaltMusic();
}

void PauseMusic(uint64_t ticket) {
    if (Holds(ticket) && !State().InstalledIsFunction) Mix_PauseMusic();
}

void ResumeMusic(uint64_t ticket) {
    if (Holds(ticket) && !State().InstalledIsFunction) Mix_ResumeMusic();
}

bool Holds(uint64_t ticket) { return ticket != 0 && State().Installed == ticket; }

bool Ended(uint64_t ticket) {
    TStreamState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    return ticket != 0 && s.LastEnded == ticket;
}

}  // namespace MusicStream
