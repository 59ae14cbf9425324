// What the standalone screensaver's windows take from outside: the name the
// program was started under, the file that carries the payload, and the
// clock, random seed and sound device, replaceable by tests.
#pragma once

#include "Tick.h"

#include <cstdint>
#include <optional>
#include <string>

struct TRillSaverOptions {
    std::string StartedAs;    // the name the program was started under (argv[0])
    std::string ProgramFile;  // the file carrying the payload; empty: the running program
    TTickSource Clock = GetTickCount64;
    std::optional<uint64_t> Seed;  // random seed; none: from the clock at show time
    bool OpenSoundDevice = true;
};
