/*
 * Binds a folder over itself and makes that binding read-only, inside a mount namespace of the
 * calling thread. The constructor stops at the first step that fails and leaves the system's
 * reason in FWhy. The destructor undoes only a binding that was completed.
 */
#include "ReadOnlyFolder.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// The calling thread's own mount namespace, once: mounts made in it stay
// out of the system's (propagation private).
bool OwnMountNamespace(std::string& why) {
    // Per thread, because unshare moves only the calling thread.
    thread_local bool own = false;
    if (own) return true;
    if (unshare(CLONE_NEWNS) != 0) {
        why = std::string("no mount namespace of its own: ") + std::strerror(errno);
        return false;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("mounts cannot be made private: ") + std::strerror(errno);
        return false;
    }
    own = true;
    return true;
}

}  // namespace

TReadOnlyFolder::TReadOnlyFolder(std::string folder) : FFolder(std::move(folder)) {
    if (!OwnMountNamespace(FWhy)) return;
    if (mount(FFolder.c_str(), FFolder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        FWhy = "cannot bind " + FFolder + ": " + std::strerror(errno);
        return;
    }
    // A second call is needed because Linux ignores the read-only flag when a binding is first
    // made.
    if (mount(nullptr, FFolder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        FWhy = "cannot make " + FFolder + " read-only: " + std::strerror(errno);
        umount2(FFolder.c_str(), MNT_DETACH);
        return;
    }
    FMade = true;
}

TReadOnlyFolder::~TReadOnlyFolder() {
    if (FMade) umount2(FFolder.c_str(), MNT_DETACH);
}
