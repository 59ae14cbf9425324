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
    // drain: empties it, true when a request had arrived.
    TTerminationSignals(int readFd, std::function<bool()> drain, QObject* parent = nullptr);

signals:
    void Terminated();

private:
    QSocketNotifier* FNotifier = nullptr;
    std::function<bool()> FDrain;
};
