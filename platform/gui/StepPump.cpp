#include "StepPump.h"

#include <exception>

TStepPump::TStepPump(TStep step, TFinished finished, QObject* parent)
    : QObject(parent), FStep(std::move(step)), FFinished(std::move(finished)) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TStepPump::RunStep);
}

void TStepPump::Start() { FTimer.start(0); }

void TStepPump::Stop() { FTimer.stop(); }

void TStepPump::RunStep() {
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
        FTimer.start(0);
    else
        FFinished(true, {});
}
