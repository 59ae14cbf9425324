/*
 * Carries work from other threads and other programs onto Qt's event loop. Two posters queue
 * calls, one on the application object and one on a given context, and PlayMusicFile gives the
 * first to the player it makes. TAppMessageReceiver watches its listener's descriptor and turns
 * the messages it reads into signals.
 */
#include "QtBridges.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <exception>

TMainThreadPoster QtMainThreadPoster() {
    return [](std::function<void()> call) {
        // Looked up at each post, not when the poster is made; a call posted while no application
        // object exists is dropped.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [call = std::move(call)] {
                try {
                    call();
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "%s\n", e.what());
                }
            },
            Qt::QueuedConnection);
    };
}

std::function<void(std::function<void()>)> QueuedCaller(QObject* context) {
    return [context](std::function<void()> call) {
        QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
    };
}

bool PlayMusicFile(std::unique_ptr<TMusicPlayer>& player, const std::string& fileName,
                   const std::function<void()>& onNotify, std::string* error) {
    try {
        if (!player) {
            player = std::make_unique<TMusicPlayer>(QtMainThreadPoster());
            // Set only when the player is made: a later call with the same player keeps the first
            // onNotify.
            player->OnNotify = onNotify;
        }
        player->Open(fileName);
        player->Notify = true;
        player->Play();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    } catch (...) {
        if (error) *error = "the music cannot be played";
        return false;
    }
}

TAppMessageReceiver::TAppMessageReceiver(const std::string& className, QObject* parent) : QObject(parent) {
    try {
        FListener = std::make_unique<TAppMessageListener>(className);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "not listening for %s messages: %s\n", className.c_str(), e.what());
        // Drain is not connected in this case, so it can use FListener without a null check.
        return;
    }
    FNotifier = new QSocketNotifier(FListener->Fd(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TAppMessageReceiver::Drain);
}

TAppMessageReceiver::~TAppMessageReceiver() = default;

// Takes at most 64 messages per activation, so a busy sender cannot hold up the event loop's other
// work.
void TAppMessageReceiver::Drain() {
    uint32_t msg = 0;
    int64_t w = 0, l = 0;
    // Several senders may be waiting; take every whole message there is.
    for (int i = 0; i < 64 && FListener->ReadMessage(msg, w, l); ++i) emit MessageReceived(msg, w, l);
}
