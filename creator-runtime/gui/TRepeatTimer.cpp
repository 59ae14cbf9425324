/*
 * Re-arms a single-shot QTimer towards a due time on the injected clock, which alone decides when
 * a tick is due.
 */
#include "TRepeatTimer.h"

#include <algorithm>

TRepeatTimer::TRepeatTimer(TTickSource clock, QObject* parent) : QObject(parent), FClock(std::move(clock)) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TRepeatTimer::Poll);
}

void TRepeatTimer::SetInterval(int ms) {
    FIntervalMs = std::max(ms, 1);
    if (FActive) Start();
}

void TRepeatTimer::Start() {
    FActive = true;
    FDue = FClock() + FIntervalMs;
    Schedule();
}

void TRepeatTimer::Stop() {
    FActive = false;
    FTimer.stop();
}

void TRepeatTimer::Schedule() { FTimer.start(int(std::clamp<int64_t>(FDue - FClock(), 0, FIntervalMs))); }

void TRepeatTimer::Poll() {
    if (!FActive) return;
    if (FClock() < FDue) {
        Schedule();
        return;
    }
    // The next tick is set up before OnTimer runs, so a Stop or SetInterval inside the handler has
    // the last word.
    FDue = FClock() + FIntervalMs;
    Schedule();
    if (OnTimer) OnTimer();
}
