// Work that runs one step per event-loop pass (a transition): each pass
// calls the step, which says whether more steps follow, so that input and
// paint events are handled between steps without a nested event loop.
#pragma once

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

    TStepPump(TStep step, TFinished finished, QObject* parent = nullptr);

    // The next step at the next event-loop pass.
    void Start();
    void Stop();
    bool Running() const { return FTimer.isActive(); }

private:
    void RunStep();

    TStep FStep;
    TFinished FFinished;
    QTimer FTimer;
};
