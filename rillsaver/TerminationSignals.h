// A request to end sent by the session or a screensaver daemon (SIGTERM,
// SIGINT, SIGHUP) becomes a Qt signal on the main thread, so the window can
// close the normal way and delete its temporary files.
#pragma once

#include <QObject>

class QSocketNotifier;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;

signals:
    void Terminated();

private:
    QSocketNotifier* FNotifier = nullptr;
};
