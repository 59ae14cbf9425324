// Shared pieces of the GUI tests: one application object for the
// test program, message boxes answered by the test, and a way to act on a
// modal dialog once its own event loop runs.
#pragma once

#include "MessageBoxes.h"
#include "OrvaneApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

inline void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "gui_test";
    static char* argv[] = {name, nullptr};
    new TOrvaneApplication(argc, argv);  // lives as long as the test program
}

// Lets the event loop handle what is pending (a few passes).
inline void ProcessPendingEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Lets the event loop run until the condition holds (false after timeoutMs).
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The same for a window on a fake clock (now, in milliseconds) that waits
// for its pace: the clock moves on by a millisecond at each look while the
// condition does not hold.
inline bool WaitUntilOnClock(const std::function<bool()>& condition, int64_t& now, int timeoutMs = 20000) {
    return WaitUntil(
        [&] {
            if (condition()) return true;
            ++now;
            return false;
        },
        timeoutMs);
}

// Replaces a line edit's text by typing, as a user does: select all,
// delete, type.
inline void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Records every message box and answers from a queue (Yes, then OK, when it
// runs dry: the first button offered of those two).
class TMessageRecorder {
public:
    struct TMessage {
        TDlgKind Kind;
        QString Text;
    };

    TMessageRecorder() {
        FPrevious = SetMessageBoxHandler([this](TDlgKind kind, const QString& text, QMessageBox::StandardButtons b) {
            Messages.push_back({kind, text});
            Texts.push_back(text.toStdString());
            if (!Answers.empty()) {
                const auto answer = Answers.front();
                Answers.pop_front();
                return answer;
            }
            return b.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    ~TMessageRecorder() { SetMessageBoxHandler(std::move(FPrevious)); }
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    // The last message's text (empty when none was shown).
    QString Last() const { return Messages.empty() ? QString() : Messages.back().Text; }
    TDlgKind LastKind() const { return Messages.empty() ? TDlgKind::Plain : Messages.back().Kind; }

    std::vector<TMessage> Messages;
    std::vector<std::string> Texts;  // the same texts as 8-bit strings
    std::deque<QMessageBox::StandardButton> Answers;

private:
    TMessageBoxHandler FPrevious;
};

// Runs action on the modal dialog of class T once it is shown (from inside
// its exec loop). When none shows up in time the test fails and every modal
// dialog is closed, so the test never hangs.
template <class T>
void WhenModal(std::function<void(T*)> action) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        const bool found = dlg && dlg->isVisible();
        if (!found && clock->elapsed() < 5000) return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (found) {
            action(dlg);
        } else {
            ADD_FAILURE() << "no modal dialog appeared";
            while (QWidget* w = QApplication::activeModalWidget()) w->close();
        }
    });
    timer->start(10);
}
