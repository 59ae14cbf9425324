// The mixer's one music stream (kept in the program's TAudioSystem), shared by
// every music player of the process.
// A play that starts takes the stream from whichever play held it; each play
// is known by its ticket. Only the music player uses this.
#pragma once

#include <cstdint>
#include <functional>

typedef struct _Mix_Music Mix_Music;

namespace MusicStream {

// Called once when a play reaches its end. It runs on the audio thread (or
// inside a halt), so it may only post work elsewhere: no mixer calls.
using TEndHandler = std::function<void()>;

// A function that writes the next samples of a decoded stream.
using TMixFunction = void (*)(void* arg, uint8_t* stream, int length);

// Start playing an SDL music object, or a function that fills the stream;
// any other play is halted first. Throws EOrvaneError when it cannot start.
uint64_t PlayMusic(Mix_Music* music, TEndHandler onEnd);
uint64_t PlayFunction(TMixFunction mix, void* arg, TEndHandler onEnd);

// Called by the installed fill function when its data has run out (audio
// thread). A fill function runs only while its own play is installed.
void FunctionEnded();

// Main thread. Each does nothing when the ticket no longer holds the stream.
void Halt(uint64_t ticket);
void PauseMusic(uint64_t ticket);
void ResumeMusic(uint64_t ticket);

// The play still holds the stream (playing, paused or just ended).
bool Holds(uint64_t ticket);
// The play has reached its end.
bool Ended(uint64_t ticket);

}  // namespace MusicStream
