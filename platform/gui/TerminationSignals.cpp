/*
 * Turns a readable descriptor into a Qt signal: the notifier wakes the event loop, the drain gives
 * the number, and 0 emits nothing.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

TTerminationSignals::TTerminationSignals(int readFd, std::function<int()> drain, QObject* parent)
    : QObject(parent), FDrain(std::move(drain)) {
    if (readFd < 0) return;
    FNotifier = new QSocketNotifier(readFd, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        if (const int signal = FDrain ? FDrain() : 0) emit Terminated(signal);
    });
}
