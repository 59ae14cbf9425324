#include "FrameLoop.h"

#include <cstdio>
#include <exception>

TFrameLoop::TFrameLoop(TStep step, TFramePacer pacer, QObject* parent)
    : QObject(parent), FStep(std::move(step)), FPacer(std::move(pacer)) {
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TFrameLoop::RunFrame);
}

void TFrameLoop::Start() {
    FRunning = true;
    FPacer.MarkFrameEnd();
    FTimer.start(0);
}

void TFrameLoop::Stop() {
    FRunning = false;
    FTimer.stop();
}

void TFrameLoop::RunFrame() {
    if (!FRunning || FInFrame) return;
    FPacer.MarkFrameEnd();  // the tick after the previous frame's wait
    FInFrame = true;
    try {
        FStep();
    } catch (const std::exception& e) {
        // Steps handle their own errors; this only keeps the event loop safe.
        std::fprintf(stderr, "frame: %s\n", e.what());
    } catch (...) {
    }
    FInFrame = false;
    if (FRunning) FTimer.start(int(FPacer.RemainingWait()));
}
