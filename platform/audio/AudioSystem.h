// The program's sound output: the audio device with its mixer channels, the
// mixer's one music stream and the simple sound player's sound. A program
// makes one at its start and keeps it until it ends (each program's entry;
// the test programs' support code); while it lives, every sound channel,
// music player and the simple sound player of the process use it. Without
// one they behave as on a machine without a sound device.
//
// The device itself opens with the first sound that needs it and closes
// when the last one is gone; the system closes it at the latest when it is
// dropped, before its state goes, so the audio thread never outlives what
// it reads. Made and dropped on the main thread. One serves the process: a
// second one made while one lives (a program's entry run inside a test
// program) leaves everything to the first.
#pragma once

#include <memory>

class TAudioSystem {
public:
    TAudioSystem();
    ~TAudioSystem();
    TAudioSystem(const TAudioSystem&) = delete;
    TAudioSystem& operator=(const TAudioSystem&) = delete;

    // The one that lives, or null.
    static TAudioSystem* Current();

    // What the audio module keeps in it (AudioSystemState.h).
    struct TState;
    TState& State() { return *FState; }
    // False for a second one that leaves everything to the first.
    bool Serves() const { return FState != nullptr; }

private:
    std::unique_ptr<TState> FState;
};
