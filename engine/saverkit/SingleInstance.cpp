/*
 * Tries, without waiting, to lock a file named after the program and records whether another
 * holder was in the way.
 */
#include "SingleInstance.h"

#include "Errors.h"
#include "Folders.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

TSingleInstanceGuard::TSingleInstanceGuard(const std::string& name) {
    std::string path;
    try {
        path = GetRuntimeDir() + name + ".lock";
    } catch (const EOrvaneError&) {
        return;
    }
    FFd = TUniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!FFd) return;
    while (::flock(FFd.Get(), LOCK_EX | LOCK_NB) != 0) {
        // A signal cut the call short, which says nothing about the lock.
        if (errno == EINTR) continue;
        FAlreadyRunning = errno == EWOULDBLOCK;
        FFd.Close();
        return;
    }
}
