/*
 * Runs a step function from a single-shot timer that is armed again only after a step has returned
 * true, so steps never overlap or pile up.
 */
#include "StepPump.h"

#include <exception>

TStepPump::TStepPump(TStep step, TFinished finished, TFramePacer pacer, QObject* parent)
    : QObject(parent), FStep(std::move(step)), FFinished(std::move(finished)), FPacer(std::move(pacer)) {
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TStepPump::RunStep);
}

void TStepPump::Start() { FTimer.start(int(FPacer.RemainingWait())); }

void TStepPump::Stop() { FTimer.stop(); }

void TStepPump::RunStep() {
    // A timer may fire before the clock has moved on by the whole interval.
    if (FPacer.RemainingWait() > 0) {
        Start();
        return;
    }
    // Marked before the step runs, so its own duration counts towards the pace: at 30 ms, a step
    // of 10 ms leaves 20 ms to wait.
    FPacer.MarkFrameEnd();
    bool more = false;
    try {
        more = FStep();
    } catch (const std::exception& e) {
        FFinished(false, e.what());
        return;
    } catch (...) {
        FFinished(false, "unknown error");
        return;
    }
    if (more)
        Start();
    else
        FFinished(true, {});
}
