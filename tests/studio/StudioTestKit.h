// The studio's main window as the tests drive it: a temporary program-files
// folder and studio folder, small project files, keys through the window's
// shortcuts, drags on the worksheet and answers typed into the file dialogs.
#pragma once

#include "FMain.h"
#include "FNewProject.h"
#include "FWorkSheet.h"

#include "../gui/GuiTestKit.h"
#include "CommonFiles.h"
#include "FileUtil.h"
#include "PictureLoader.h"
#include "TestSupport.h"
#include "uCommonConst.h"
#include "uOVProject.h"
#include "UserFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QMenu>
#include <QMessageBox>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A picture of w x h with a gradient, water of region 1 in its lower half.
inline void FillStudioProject(TProject& p, int w, int h, const std::string& title) {
    p.Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Picture.SetPixel(x, y, Color32(uint8_t(40 + x), uint8_t(60 + y), 90));
    p.Mask.SetSize(w, h);
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Mask.SetPixel(x, y, RegionColors[0]);
    p.Title = title;
}

inline void WriteStudioProject(const std::string& path, const std::string& title = "Lake", int w = 160, int h = 120) {
    TProject p;
    FillStudioProject(p, w, h, title);
    p.SaveToFile(path);
}

// A plain 120 x 90 Bitmap photo.
inline void WriteTestPicture(const std::string& path) {
    TBitmap32 bmp(120, 90);
    bmp.Clear(Color32(30, 90, 150));
    SaveBmpFile(bmp, path);
}

// Files dragged from a file manager and dropped on the window: the drag
// enters, moves and drops. True when the window took the drag.
inline bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at(300, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted();
}

inline QUrl FileUrl(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

// The mask a project file holds.
inline TBitmap32 StoredMask(const std::string& path) {
    TProject p;
    EXPECT_TRUE(p.LoadFromFile(path)) << path;
    return p.Mask;
}

inline bool SameMask(const TBitmap32& a, const TBitmap32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// The name box of a file dialog gets the keyboard, as when a person types
// into it: the files that the typed name matched on the way are let go
// again (a box without it leaves them chosen).
inline void TakeKeyboard(QFileDialog* dlg, QLineEdit* edit) {
    dlg->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    edit->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, 3000));
}

// Goes to the folder of path in the file dialog that is about to open,
// types the file's name and clicks Open (or Save), as a user does, once the
// dialog has taken the name. A dialog that never takes it is cancelled and
// the test fails.
inline void AnswerFileDialog(const std::string& path) {
    WhenModal<QFileDialog>([path](QFileDialog* dlg) {
        auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dlg->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_TRUE(edit && buttons);
        // The completer's pop-up would take the Return key (the offscreen
        // platform cannot hand a pop-up the keyboard).
        edit->setCompleter(nullptr);
        dlg->setDirectory(QString::fromStdString(ExtractFilePath(path)));
        TakeKeyboard(dlg, edit);
        edit->clear();
        QTest::keyClicks(edit, QString::fromStdString(ExtractFileName(path)));
        QPushButton* accept = nullptr;
        for (QAbstractButton* b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) accept = qobject_cast<QPushButton*>(b);
        if (!accept || !QTest::qWaitFor([&] { return accept->isEnabled(); }, 5000)) {
            ADD_FAILURE() << "the file dialog did not take " << path;
            dlg->reject();
            return;
        }
        QTest::mouseClick(accept, Qt::LeftButton);
        if (dlg->isVisible()) {
            ADD_FAILURE() << "the file dialog did not accept " << path;
            dlg->reject();
        }
    });
}

// How the file dialog about to open is answered, by keys as a user does:
// in Folder (empty: where the dialog opened) the file type moves FilterDown
// entries down its list, Typed replaces the name shown (empty: a save
// dialog's proposal is kept), then Return. Filled in when answered: the
// name the dialog proposed, and the questions the dialog asked itself (each
// answered Yes).
struct TFileAnswer {
    std::string Folder;
    QString Typed;
    int FilterDown = 0;
    QString Proposed;
    int OwnQuestions = 0;
};

// Answers the file dialog that is about to open with answer (which must
// live until the command that opens the dialog has returned).
inline void AnswerFileDialog(TFileAnswer* answer) {
    WhenModal<QFileDialog>([answer](QFileDialog* dlg) {
        auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
        auto* types = dlg->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(edit && types);
        answer->Proposed = edit->text();
        if (!answer->Folder.empty()) dlg->setDirectory(QString::fromStdString(answer->Folder));
        for (int i = 0; i < answer->FilterDown; ++i) QTest::keyClick(types, Qt::Key_Down);
        if (!answer->Typed.isEmpty()) {
            edit->setCompleter(nullptr);  // its pop-up would take the Return key
            TakeKeyboard(dlg, edit);
            TypeInto(edit, answer->Typed);
        }
        // A question of the dialog's own is a message box of Qt's (the
        // program's go through the test's recorder).
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++answer->OwnQuestions;
                box->done(QMessageBox::Yes);
            }
        });
        watch.start(20);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        if (dlg->isVisible()) {
            ADD_FAILURE() << "the file dialog did not take the name";
            dlg->reject();
        }
    });
}

// Watches for modal dialogs while it lives: each one that shows is counted
// and closed with Cancel, so a command that should not open one cannot hang.
class TModalWatch {
public:
    TModalWatch() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++Seen;
                if (auto* dlg = qobject_cast<QDialog*>(w))
                    dlg->reject();
                else
                    w->close();
            }
        });
        FTimer.start(20);
    }
    int Seen = 0;

private:
    QTimer FTimer;
};

class StudioTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        std::filesystem::create_directories(StudioDir);
        std::filesystem::create_directories(FilesDir);
    }

    void TearDown() override {
        if (W) {
            Messages.Answers = {QMessageBox::No};
            W->close();
            W.reset();
        }
    }

    // The window, shown and active, started with args as its command line.
    TfmStudio& Start(std::vector<std::string> args = {}) {
        W = std::make_unique<TfmStudio>(std::move(args), StudioDir);
        W->show();
        W->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(W.get()));
        return *W;
    }

    // A key as the user presses it on the window. The window has the focus
    // back after a dialog closed, as on a desktop (the offscreen platform
    // does not hand it back by itself).
    void Key(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        if (QApplication::activeWindow() != W.get()) {
            W->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(W.get()));
        }
        QTest::keyClick(W.get(), Qt::Key(key), mods);
    }

    // File > New (Ctrl+N) on a test picture written to picture: the
    // properties dialog's "Load Image" button opens the file dialog, in which
    // the picture is chosen; then OK.
    void NewProjectFromPicture(const std::string& picture) {
        WriteTestPicture(picture);
        WhenModal<TfmNewProject>([picture](TfmNewProject* dlg) {
            AnswerFileDialog(picture);
            QTest::mouseClick(dlg->findChild<QPushButton*>("btnLoadImage"), Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        });
        Key(Qt::Key_N);
    }

    // The window point of a picture point at the worksheet's zoom and scroll.
    QPoint At(int px, int py) const {
        const TfmWorksheet* ws = W->Worksheet();
        const int zoom = ws->ZoomPercent();
        const TWorksheetView& v = ws->Kernel().View;
        return QPoint((px - ws->ScrollX()) * zoom / 100 + v.OffsetX(), (py - ws->ScrollY()) * zoom / 100 + v.OffsetY());
    }

    // A drag on the worksheet between two picture points: press, moves in
    // small steps, release.
    void Drag(Qt::MouseButton button, QPoint fromPicture, QPoint toPicture) {
        TfmWorksheet* ws = W->Worksheet();
        const QPoint from = At(fromPicture.x(), fromPicture.y()), to = At(toPicture.x(), toPicture.y());
        QTest::mousePress(ws, button, {}, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            QMouseEvent move(QEvent::MouseMove, from + (to - from) * i / steps, ws->mapToGlobal(from + (to - from) * i / steps),
                             Qt::NoButton, button, Qt::NoModifier);
            QApplication::sendEvent(ws, &move);
        }
        QTest::mouseRelease(ws, button, {}, to);
    }

    // The recent list as the studio reads it: the user's copy, else the one
    // beside the studio.
    std::string RecentText() const {
        const std::string path = TUserFile(GetUserStudioDir(), StudioDir, "recent.ini").ToRead();
        return FileExists(path) ? ReadWholeFile(path) : std::string();
    }

    TTempDir Temp{true};
    const std::string StudioDir = Temp / "studio/";
    const std::string FilesDir = Temp / "programfiles/Velmora/Common/files/";
    TMessageRecorder Messages;
    std::unique_ptr<TfmStudio> W;
};
