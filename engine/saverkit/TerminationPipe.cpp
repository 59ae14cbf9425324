#include "TerminationPipe.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

// The handler can reach nothing but this: the write end of the pipe.
int gSignalPipe[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int signal) {
    // The interrupted code may be about to read errno: it stays as it was.
    const int savedErrno = errno;
    const char byte = char(signal);
    const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
    (void)written;  // a full pipe already holds a pending request
    errno = savedErrno;
}

}  // namespace

TTerminationPipe::TTerminationPipe() {
    if (gSignalPipe[0] >= 0 || ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Not ours: another pipe has the signals (or none could be made).
        FOwner = false;
        return;
    }
    FOwner = true;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // A signal the program was started with ignored (nohup) stays ignored.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (sigaction(kSignals[i], nullptr, &FPrevious[i]) == 0 && FPrevious[i].sa_handler != SIG_IGN)
            sigaction(kSignals[i], &sa, nullptr);
}

TTerminationPipe::~TTerminationPipe() {
    if (!FOwner) return;
    // The signals go back to what they did before (the process's own
    // handling: its temporary files removed, then the default action).
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &FPrevious[i], nullptr);
    ::close(gSignalPipe[0]);
    ::close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
}

int TTerminationPipe::ReadFd() const { return FOwner ? gSignalPipe[0] : -1; }

int TTerminationPipe::Drain() {
    if (!FOwner) return 0;
    int signal = 0;
    char buf[64];
    ssize_t n;
    while ((n = ::read(gSignalPipe[0], buf, sizeof buf)) > 0) signal = static_cast<unsigned char>(buf[n - 1]);
    return signal;
}
