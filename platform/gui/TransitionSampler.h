// The transition sample of a settings window or page, driven from the event
// loop: a click on an effect (Choose) stops the sample that runs and, 200 ms
// later, plays the chosen effect between two landscapes painted by the
// program, from the first to the second and the next time back, one step
// every 30 ms. The window shows each step where it likes (show) and reads
// the transition time when a sample starts (timeMs). Closing the window
// frees the sampler with its timers: nothing runs afterwards.
#pragma once

#include "TBitmap32.h"
#include "Tick.h"
#include "TransitionSample.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

class TTransitionSampler : public QObject {
    Q_OBJECT
public:
    using TTimeSource = std::function<int32_t()>;
    using TShowFrame = std::function<void(const TBitmap32& frame)>;

    TTransitionSampler(int width, int height, TTimeSource timeMs, TShowFrame show, QObject* parent = nullptr,
                       TTickSource clock = GetTickCount64);

    // A click on effect (1 .. 169).
    void Choose(int effect);
    // Plays effect at once over timeMs when no sample runs.
    void Play(int effect, int32_t timeMs);

    bool Busy() const { return FSample.Running(); }
    int Effect() const { return FSample.Effect(); }
    // The two sample pictures (painted when first needed).
    const TBitmap32& Sample(int index);

signals:
    // A step of the sample was shown (step 0 is the first).
    void StepShown(int step, int progress);
    // The sample has ended and shows its target picture.
    void Finished();

private:
    void PaintSamples();
    void StartTimerFired();
    void StepTimerFired();
    void RunStep(const std::function<bool()>& step);
    void Finish();

    TTransitionSample FSample;
    TTimeSource FTimeMs;
    TShowFrame FShowFrame;
    QTimer FStartTimer;
    QTimer FStepTimer;
    int FWaitedMs = 0;
    bool FPainted = false;
};
