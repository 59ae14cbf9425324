// Shared pieces of the GUI tests: one application object for the
// test program, message boxes answered by the test, and a way to act on a
// modal dialog once its own event loop runs.
#pragma once

#include "MessageBoxes.h"
#include "OrvaneApplication.h"

#include <QAccessible>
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
#include <memory>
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

// What a screen reader says for a control: its name; for a drop-down list,
// whose name is the item it shows, the label it is labelled by.
inline QString AnnouncedName(QWidget* control) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
    if (!a) return QString();
    if (a->role() != QAccessible::ComboBox) return a->text(QAccessible::Name);
    const auto labels = a->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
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

// The modal dialogs that tests await (WhenModal) and that have not shown up
// yet. A dialog still awaited when its test ends fails that test: a command
// that opens no dialog must not pass unnoticed because the checks inside the
// dialog's action never ran.
class TAwaitedDialogs : public ::testing::EmptyTestEventListener {
public:
    static TAwaitedDialogs& Instance() {
        static TAwaitedDialogs* instance = [] {
            auto* listener = new TAwaitedDialogs;  // the test program's listeners own it
            ::testing::UnitTest::GetInstance()->listeners().Append(listener);
            return listener;
        }();
        return *instance;
    }

    void Add(QTimer* poll, const char* what) { FPending.push_back({poll, what}); }
    void Remove(QTimer* poll) {
        for (auto it = FPending.begin(); it != FPending.end(); ++it)
            if (it->Poll == poll) {
                FPending.erase(it);
                return;
            }
    }
    bool Empty() const { return FPending.empty(); }

    // Fails the running test once for each dialog still awaited and stops
    // waiting for it, so that no later test sees its action.
    void FailPending() {
        std::vector<TPending> pending;
        pending.swap(FPending);
        for (const TPending& p : pending) {
            ADD_FAILURE() << "an awaited modal dialog (" << p.What << ") never appeared";
            delete p.Poll;
        }
    }

    void OnTestEnd(const ::testing::TestInfo&) override { FailPending(); }

private:
    TAwaitedDialogs() = default;
    struct TPending {
        QTimer* Poll;
        const char* What;
    };
    std::vector<TPending> FPending;
};

// What WhenModal returns: whether the awaited dialog has shown up (its action
// ran), for a test that must know before it goes on.
class TAwaitedDialog {
public:
    bool Shown() const { return *FShown; }
    std::shared_ptr<bool> FShown = std::make_shared<bool>(false);
};

// Runs action on the modal dialog of class T once it is shown (from inside
// its exec loop). When none shows up within timeoutMs the test fails and
// every modal dialog is closed, so the test never hangs; when the test ends
// first, it fails then.
template <class T>
TAwaitedDialog WhenModal(std::function<void(T*)> action, int timeoutMs = 5000) {
    TAwaitedDialog awaited;
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    TAwaitedDialogs::Instance().Add(timer, T::staticMetaObject.className());
    QObject::connect(timer, &QTimer::destroyed, [clock] { delete clock; });
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, timeoutMs, shown = awaited.FShown] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        const bool found = dlg && dlg->isVisible();
        if (!found && clock->elapsed() < timeoutMs) return;
        timer->stop();
        timer->deleteLater();
        TAwaitedDialogs::Instance().Remove(timer);
        if (found) {
            *shown = true;
            action(dlg);
        } else {
            ADD_FAILURE() << "an awaited modal dialog (" << T::staticMetaObject.className() << ") never appeared";
            while (QWidget* w = QApplication::activeModalWidget()) w->close();
        }
    });
    timer->start(10);
    return awaited;
}
