/*
 * Plays a transition between two painted pictures with two single-shot timers, one for the delayed
 * start and one for the pause between steps. Choose arms the start timer, whose handler polls
 * until the sample may start and then calls Play. The first step and all later ones go through
 * RunStep, which either arms the step timer or ends the sample in Finish.
 */
#include "TransitionSampler.h"

#include "SceneArt.h"

#include <exception>

TTransitionSampler::TTransitionSampler(int width, int height, TTimeSource timeMs, TShowFrame show, QObject* parent,
                                       TTickSource clock)
    : QObject(parent),
      FSample(width, height, std::move(clock),
              [this](const TBitmap32& work, int32_t step, int32_t progress) {
                  // FShowFrame is initialised after FSample, so this callback may run only once
                  // the constructor is done.
                  FShowFrame(work);
                  emit StepShown(step, progress);
              }),
      FTimeMs(std::move(timeMs)),
      FShowFrame(std::move(show)) {
    FStartTimer.setSingleShot(true);
    FStepTimer.setSingleShot(true);
    connect(&FStartTimer, &QTimer::timeout, this, &TTransitionSampler::StartTimerFired);
    connect(&FStepTimer, &QTimer::timeout, this, &TTransitionSampler::StepTimerFired);
}

void TTransitionSampler::PaintSamples() {
    if (FPainted) return;
    FPainted = true;
    const int w = FSample.First().Width(), h = FSample.First().Height();
    PaintScene(TSampleScene::SunsetLake, w, h, FSample.First());
    PaintScene(TSampleScene::WinterLake, w, h, FSample.Second());
}

const TBitmap32& TTransitionSampler::Sample(int index) {
    PaintSamples();
    return index == 0 ? FSample.First() : FSample.Second();
}

void TTransitionSampler::Choose(int effect) {
    FSample.Choose(effect);
    FWaitedMs = 0;
    // Starting a running timer begins its delay anew, so of several quick clicks only the last one
    // leads to a start.
    FStartTimer.start(TTransitionSample::kStartDelayMs);
}

// Waits (at most two seconds) until a running sample has stopped, then
// plays the chosen effect.
void TTransitionSampler::StartTimerFired() {
    switch (FSample.StartDue(FWaitedMs)) {
        case TTransitionSample::TStartAction::Wait:
            FWaitedMs += TTransitionSample::kPollMs;
            FStartTimer.start(TTransitionSample::kPollMs);
            return;
        case TTransitionSample::TStartAction::GiveUp:
            return;
        case TTransitionSample::TStartAction::Start:
            break;
    }
    FWaitedMs = 0;
    // The time is read here and not at the click, so a change made during the delay counts;
    // without a time source it is 0.
    Play(FSample.Effect(), FTimeMs ? FTimeMs() : 0);
}

void TTransitionSampler::Play(int effect, int32_t timeMs) {
    if (FSample.Running()) return;
    PaintSamples();
    FSample.Choose(effect);
    RunStep([this, timeMs] { return FSample.Start(timeMs); });
}

void TTransitionSampler::StepTimerFired() {
    RunStep([this] { return FSample.Next(); });
}

// Runs a step; the next one follows after the pause, or the sample ends
// (also when the step failed).
void TTransitionSampler::RunStep(const std::function<bool()>& step) {
    bool more = false;
    try {
        more = step();
    } catch (const std::exception&) {
        // An exception must not leave a timer slot, so a failed step counts as the last one.
        more = false;
    }
    if (more)
        FStepTimer.start(TTransitionSample::kStepPauseMs);
    else
        Finish();
}

// At the end (also after a stop or an error) the target picture is shown.
void TTransitionSampler::Finish() {
    // Needed when a step ends the sample while a pause is still pending.
    FStepTimer.stop();
    FSample.End();
    FShowFrame(FSample.Shown());
    emit Finished();
}
