// Qt ends of the platform's non-Qt services: calls posted to the main
// thread (music end-of-track notices), and window messages from other
// programs delivered as a Qt signal.
#pragma once

#include "MusicPlayer.h"
#include "ReloadMessage.h"

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <memory>
#include <string>

// A poster that queues calls onto the Qt main thread (safe from any thread).
TMainThreadPoster QtMainThreadPoster();

// Queues calls for the event loop of context's thread; a call still queued
// when context has gone is dropped.
std::function<void(std::function<void()>)> QueuedCaller(QObject* context);

// Plays a music file through player, made on first use with its
// end-of-track notice calling onNotify on the main thread; the notice is
// switched on. False when the file cannot be opened or played (the reason
// in error when given).
bool PlayMusicFile(std::unique_ptr<TMusicPlayer>& player, const std::string& fileName,
                   const std::function<void()>& onNotify, std::string* error = nullptr);

// Listens for messages posted to a window class by other programs and
// emits each one on the main thread. Reading never waits for a sender, so a
// client that connects and sends nothing or garbage costs the window
// nothing. When the socket cannot be made, the window simply receives
// nothing (Listening() is false).
class TAppMessageReceiver : public QObject {
    Q_OBJECT
public:
    explicit TAppMessageReceiver(const std::string& className, QObject* parent = nullptr);
    ~TAppMessageReceiver() override;
    bool Listening() const { return FListener != nullptr; }

signals:
    void MessageReceived(quint32 msg, qint64 wParam, qint64 lParam);

private:
    void Drain();
    std::unique_ptr<TAppMessageListener> FListener;
    QSocketNotifier* FNotifier = nullptr;
};
