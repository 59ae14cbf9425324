// The frame loop of the playing windows, run from the Qt event loop: each
// pass runs one step (engine frame, sound slots, paint), then the next pass
// is scheduled for when the pacer's interval since the previous frame's end
// has passed. Waiting on a timer instead of sleeping keeps input and paint
// events flowing between frames; the frame timing is the same.
//
// Stop() is safe inside a step: the loop never re-enters a step and runs no
// further step once stopped, so a window may free what the step uses as soon
// as InFrame() is false.
#pragma once

#include "FramePacer.h"

#include <QObject>
#include <QTimer>
#include <functional>

class TFrameLoop : public QObject {
    Q_OBJECT
public:
    using TStep = std::function<void()>;

    explicit TFrameLoop(TStep step, TFramePacer pacer = TFramePacer(), QObject* parent = nullptr);

    void Start();  // first frame as soon as the event loop runs
    void Stop();
    bool Running() const { return FRunning; }
    bool InFrame() const { return FInFrame; }
    TFramePacer& Pacer() { return FPacer; }

private:
    void RunFrame();

    TStep FStep;
    TFramePacer FPacer;
    QTimer FTimer;
    bool FRunning = false;
    bool FInFrame = false;
};
