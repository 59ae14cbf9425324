/*
 * Runs an action on a window's close events through an event filter that is a child of the window
 * and so is deleted with it.
 */
#include "CloseWatch.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <utility>

namespace {

class TCloseWatch : public QObject {
public:
    TCloseWatch(QWidget* window, std::function<void()> action) : QObject(window), FAction(std::move(action)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Close && FAction) FAction();
        // False lets the event travel on, so the window still decides about closing.
        return false;
    }

private:
    std::function<void()> FAction;
};

}  // namespace

void WhenClosing(QWidget* window, std::function<void()> action) {
    if (window) new TCloseWatch(window, std::move(action));  // owned by the window
}
