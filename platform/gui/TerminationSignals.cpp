#include "TerminationSignals.h"

#include <QSocketNotifier>

TTerminationSignals::TTerminationSignals(int readFd, std::function<bool()> drain, QObject* parent)
    : QObject(parent), FDrain(std::move(drain)) {
    if (readFd < 0) return;
    FNotifier = new QSocketNotifier(readFd, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        if (!FDrain || FDrain()) emit Terminated();
    });
}
