// A request to end sent by the session or a screensaver daemon (SIGTERM,
// SIGINT, SIGHUP) as a descriptor that becomes readable: the signal handler
// only writes a byte into a pipe, and the program's event loop watches the
// read end (platform/gui's TTerminationSignals turns it into a Qt signal),
// so the window closes the normal way and deletes its temporary files.
// One pipe at a time per process; while it lives it owns the three signals
// (but one the program was started with ignored, as under nohup), and
// gives them back to what they did before when it goes.
#pragma once

#include <csignal>

class TTerminationPipe {
public:
    TTerminationPipe();
    ~TTerminationPipe();
    TTerminationPipe(const TTerminationPipe&) = delete;
    TTerminationPipe& operator=(const TTerminationPipe&) = delete;

    // The descriptor to watch for reading; -1 when the pipe could not be
    // made (or another pipe of the process has the signals).
    int ReadFd() const;
    // Empties the pipe: the number of the signal that came last, 0 when
    // none had come.
    int Drain();

private:
    bool FOwner = false;
    struct sigaction FPrevious[3] = {};
};
