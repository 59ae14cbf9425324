/*
 * Passes SDL_mixer's single music stream from play to play and reports the end of a play at most
 * once. Installed names the play that occupies the stream until it is halted or fails to start;
 * Live names the play whose end is still to be reported, so a finished play has lost Live but
 * keeps Installed. Both kinds of play start through Begin, and their two end signals meet in
 * ReportEnd. Halt and ReportEnd each clear Live under Lock, so whichever comes first decides
 * whether the handler runs.
 */
#include "MusicStream.h"

#include "AudioSystemState.h"
#include "Errors.h"

#include <SDL_mixer.h>

#include <mutex>
#include <string>

namespace MusicStream {
namespace {

// The stream lives in the program's audio system; null without one (then
// nothing plays). The audio thread runs only while the system's device is
// open, which the system ends before its state goes.
TMusicStreamState* State() {
    TAudioSystem* system = TAudioSystem::Current();
    return system ? &system->State().Stream : nullptr;
}

// The ticket was read under an earlier lock, so it is compared again here: a halt or new play in
// between makes it stale and nothing is reported. With ticket 7 live, LastEnded becomes 7 and Live
// 0, while Installed stays 7.
void ReportEnd(uint64_t ticket) {
    TMusicStreamState* state = State();
    if (!state) return;
    TMusicStreamState& s = *state;
    TEndHandler handler;
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        if (ticket == 0 || s.Live != ticket) return;
        s.LastEnded = ticket;
        s.Live = 0;
        handler = std::move(s.OnEnd);
        s.OnEnd = nullptr;
    }
    // Called with Lock released, since the mutex is not recursive and a handler that asks Ended
    // would otherwise deadlock.
    if (handler) handler();
}

void SDLCALL MusicFinished() {
    TMusicStreamState* state = State();
    if (!state) return;
    uint64_t ticket;
    {
        TMusicStreamState& s = *state;
        std::lock_guard<std::mutex> guard(s.Lock);
        // A fill function reports its own end through FunctionEnded.
        if (s.InstalledIsFunction) return;
        ticket = s.Live;
    }
    ReportEnd(ticket);
}

uint64_t Begin(TMusicStreamState& s, TEndHandler onEnd, bool isFunction) {
    // Must come before Lock is taken, because Halt locks it too.
    Halt(s.Installed);
    const uint64_t ticket = s.NextTicket++;
    std::lock_guard<std::mutex> guard(s.Lock);
    s.Live = ticket;
    s.OnEnd = std::move(onEnd);
    s.Installed = ticket;
    s.InstalledIsFunction = isFunction;
    return ticket;
}

void Abandon(TMusicStreamState& s, uint64_t ticket) {
    std::lock_guard<std::mutex> guard(s.Lock);
    if (s.Live == ticket) {
        s.Live = 0;
        s.OnEnd = nullptr;
    }
    if (s.Installed == ticket) s.Installed = 0;
}

}  // namespace

uint64_t PlayMusic(Mix_Music* music, TEndHandler onEnd) {
    TMusicStreamState* state = State();
    if (!state) throw EOrvaneError("The music cannot be started: the program has no audio system.");
    const uint64_t ticket = Begin(*state, std::move(onEnd), false);
    Mix_HookMusicFinished(&MusicFinished);
    if (Mix_PlayMusic(music, 0) != 0) {
        const std::string reason = Mix_GetError();
        Abandon(*state, ticket);
        throw EOrvaneError("The music cannot be started: " + reason);
    }
    return ticket;
}

uint64_t PlayFunction(TMixFunction mix, void* arg, TEndHandler onEnd) {
    TMusicStreamState* state = State();
    if (!state) throw EOrvaneError("The music cannot be started: the program has no audio system.");
    // The play is recorded before the hook is set, as the audio thread may call the function, and
    // through it FunctionEnded, at once.
    const uint64_t ticket = Begin(*state, std::move(onEnd), true);
    Mix_HookMusic(mix, arg);
    return ticket;
}

// Further calls after the end are harmless: Live is 0 by then and ReportEnd ignores ticket 0.
void FunctionEnded() {
    TMusicStreamState* state = State();
    if (!state) return;
    uint64_t ticket;
    {
        TMusicStreamState& s = *state;
        std::lock_guard<std::mutex> guard(s.Lock);
        if (!s.InstalledIsFunction) return;
        ticket = s.Live;
    }
    ReportEnd(ticket);
}

void Halt(uint64_t ticket) {
    TMusicStreamState* state = State();
    if (!state || ticket == 0 || state->Installed != ticket) return;
    TMusicStreamState& s = *state;
    // Live is cleared first and the lock released before the mixer call, because Mix_HaltMusic
    // invokes MusicFinished, which takes Lock and must find no play to report.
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
    if (Holds(ticket) && !State()->InstalledIsFunction) Mix_PauseMusic();
}

void ResumeMusic(uint64_t ticket) {
    if (Holds(ticket) && !State()->InstalledIsFunction) Mix_ResumeMusic();
}

bool Holds(uint64_t ticket) {
    const TMusicStreamState* state = State();
    return state && ticket != 0 && state->Installed == ticket;
}

// A halted play never counts as ended, and an ended one does so only until a later play ends.
bool Ended(uint64_t ticket) {
    TMusicStreamState* state = State();
    if (!state) return false;
    std::lock_guard<std::mutex> guard(state->Lock);
    return ticket != 0 && state->LastEnded == ticket;
}

}  // namespace MusicStream
