// A timer that fires once per interval while it runs, measured on an
// injectable clock. Changing the interval of a running timer starts the
// interval anew; a late tick fires once and the next one comes an interval
// after it (ticks are not made up). The Qt event loop drives it in a
// program; a test with a fake clock calls Poll() after moving the clock.
#pragma once

#include "Tick.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

class TRepeatTimer : public QObject {
    Q_OBJECT
public:
    explicit TRepeatTimer(TTickSource clock = GetTickCount64, QObject* parent = nullptr);

    int Interval() const { return FIntervalMs; }
    void SetInterval(int ms);
    bool Active() const { return FActive; }
    void Start();
    void Stop();
    // Fires when the interval has passed on the clock.
    void Poll();

    std::function<void()> OnTimer;

private:
    void Schedule();

    TTickSource FClock;
    QTimer FTimer;
    int FIntervalMs = 1000;
    bool FActive = false;
    int64_t FDue = 0;
};
