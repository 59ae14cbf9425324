// Work that runs one step per event-loop pass (a transition): each pass
// calls the step, which says whether more steps follow, so that input and
// paint events are handled between steps without a nested event loop.
//
// A pump with a pace (the pacer's interval) starts a step no sooner than
// the interval after the previous step started, as the pacer's clock says:
// a pass that comes early waits on. Without a pace the steps follow one
// another at every pass.
#pragma once

#include "FramePacer.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

class TStepPump : public QObject {
    Q_OBJECT
public:
    // step: one step; true when more follow. finished: after the last step
    // (completed), or after a step that threw (not completed, with its
    // message). Neither runs after Stop.
    using TStep = std::function<bool()>;
    using TFinished = std::function<void(bool completed, const std::string& error)>;

    TStepPump(TStep step, TFinished finished, TFramePacer pacer = TFramePacer(GetTickCount64, 0),
              QObject* parent = nullptr);

    // The next step as soon as the pace allows (at the next event-loop pass
    // when it does already).
    void Start();
    void Stop();
    bool Running() const { return FTimer.isActive(); }
    // The pace; marking it counts as the start of a step (the one that
    // began the work before the pump took over).
    TFramePacer& Pacer() { return FPacer; }

private:
    void RunStep();

    TStep FStep;
    TFinished FFinished;
    TFramePacer FPacer;
    QTimer FTimer;
};
