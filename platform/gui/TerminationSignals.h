// The Qt side of the termination-signal close: watches the read end of a
// termination pipe (saverkit's TTerminationPipe, which the signal handler
// writes to) and emits Terminated on the main thread, so the window can
// close the normal way and delete its temporary files.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    // readFd: the descriptor to watch (nothing is watched when it is -1);
    // drain: empties it, the number of the signal that had come (0: none).
    TTerminationSignals(int readFd, std::function<int()> drain, QObject* parent = nullptr);

signals:
    // signal: the signal's number (SIGTERM, SIGINT, SIGHUP).
    void Terminated(int signal);

private:
    QSocketNotifier* FNotifier = nullptr;
    std::function<int()> FDrain;
};
