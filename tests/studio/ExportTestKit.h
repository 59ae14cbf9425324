// Pieces the export dialogs' tests share: a project with moving water in its
// lower half, the studio's engine bound to it, choosing the target in the
// save dialog as a user does, and waiting for a build to end.
#pragma once

#include "../gui/GuiTestKit.h"
#include "FAVIProgress.h"
#include "uAnimEngine.h"
#include "uOVProject.h"
#include "WaterScene.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace exporttest {

// The water scene at w x h, each region's wave at its own speed (to see
// them put back); weatherType 1 adds snow, 2 rain.
inline void MakeWaterProject(TProject& p, int w, int h, int weatherType = 0) {
    FillWaterScene(p, w, h);
    for (int i = 0; i < 4; ++i) p.WaveParams[size_t(i)].Speed = 10 + 7 * i;
    if (weatherType == 1) p.WeatherParam = {1, 800, 10, 0, 0, 9};
    if (weatherType == 2) p.WeatherParam = {2, 800, 10, 70, 10, 6};
}

// A project and the studio's engine bound to it, started with its weather
// as the main window leaves it.
struct TStudioScene {
    TStudioScene(int w, int h, int weatherType = 0) {
        MakeWaterProject(Project, w, h, weatherType);
        Engine.SetProject(Project);
        Engine.Start();
        Engine.SetWeather(weatherType > 0);
    }
    TProject Project;
    TAnimEngine Engine;
};

// Answers the next file dialog as a user does: goes to the target's folder,
// types its name into the name box and presses Save (the dialog's accept,
// which reads the box as the button does); with path empty it is cancelled.
inline void WhenFileDialog(const std::string& path) {
    WhenModal<QFileDialog>([path](QFileDialog* d) {
        if (path.empty()) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        const std::filesystem::path target(path);
        d->setDirectory(QString::fromStdString(target.parent_path().string()));
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QString::fromStdString(target.filename().string()));
        static_cast<QDialog*>(d)->accept();
    });
}

// Clicks a button; radio buttons and check boxes on their mark (a wide
// one's middle may lie past its text, where a click does nothing).
inline void Click(QWidget* dialog, const char* name) {
    auto* b = dialog->findChild<QAbstractButton*>(name);
    ASSERT_TRUE(b) << name;
    const bool mark = b->inherits("QRadioButton") || b->inherits("QCheckBox");
    QTest::mouseClick(b, Qt::LeftButton, {}, mark ? QPoint(8, b->height() / 2) : QPoint());
}

// While it lives, each message box of an export is answered (Yes, else OK) once
// the progress windows of the export dialog have had their timer tick, as
// they would while the message waits for the user. ProgressShown: one of
// them was (or came back) on the screen while a message was up.
class TMessageOverProgress {
public:
    explicit TMessageOverProgress(QWidget* dialog) {
        FPrevious = SetMessageBoxHandler([this, dialog](TDlgKind, const QString& text, QMessageBox::StandardButtons b) {
            Texts.push_back(text.toStdString());
            for (TfmAVIProgress* progress : dialog->findChildren<TfmAVIProgress*>()) {
                if (auto* timer = progress->findChild<QTimer*>("tmr1")) QMetaObject::invokeMethod(timer, "timeout");
                ProgressShown = ProgressShown || progress->isVisible();
            }
            return b.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    ~TMessageOverProgress() { SetMessageBoxHandler(std::move(FPrevious)); }
    TMessageOverProgress(const TMessageOverProgress&) = delete;
    TMessageOverProgress& operator=(const TMessageOverProgress&) = delete;

    std::vector<std::string> Texts;
    bool ProgressShown = false;

private:
    TMessageBoxHandler FPrevious;
};

// Clicks Create with the save dialog answered by path.
inline void CreateTo(QWidget* dialog, const char* createButton, const std::string& path) {
    WhenFileDialog(path);
    Click(dialog, createButton);
}

// Types text over what an edit held.
inline void TypeInto(QWidget* dialog, const char* name, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>(name);
    ASSERT_TRUE(edit) << name;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// While it lives, a save dialog that shows is counted and cancelled: for
// the steps that must not ask for a file.
class TNoSaveDialog {
public:
    TNoSaveDialog() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++Shown;
                d->reject();
            }
        });
        FTimer.start(10);
    }
    int Shown = 0;

private:
    QTimer FTimer;
};

// Types a number over what a spin box held.
inline void TypeNumber(QWidget* dialog, const char* name, int value) {
    auto* box = dialog->findChild<QSpinBox*>(name);
    ASSERT_TRUE(box) << name;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Tab);
}

// Lets the event loop run until done() or the time is up.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 60000) {
    return QTest::qWaitFor(done, timeoutMs);
}

}  // namespace exporttest
