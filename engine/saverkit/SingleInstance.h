// One running copy of a program at a time: an advisory lock (flock) on
// "<runtime folder>/<name>.lock", held while the guard lives. The system
// drops the lock when the process ends, so a crashed program never blocks
// the next start.
#pragma once

#include "UniqueFd.h"

#include <string>

class TSingleInstanceGuard {
public:
    explicit TSingleInstanceGuard(const std::string& name);
    TSingleInstanceGuard(const TSingleInstanceGuard&) = delete;
    TSingleInstanceGuard& operator=(const TSingleInstanceGuard&) = delete;

    // True when another holder has the lock. A lock file that cannot be made
    // at all counts as no other copy running (the program may start).
    bool AlreadyRunning() const { return FAlreadyRunning; }

private:
    TUniqueFd FFd;
    bool FAlreadyRunning = false;
};
