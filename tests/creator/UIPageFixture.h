// The creator's user-interface page in the creator's window: its controls,
// the small preview of the chosen designed window, and a stand-in outside
// window designer (a script that records its arguments and waits until it
// is let go).
#pragma once

#include "CreatorWindowFixture.h"

#include "FOVConfigWindow.h"
#include "FUserInterface.h"
#include "uOVForms.h"

#include <QAbstractItemView>
#include <QToolButton>

#include <signal.h>
#include <sys/types.h>

QT_BEGIN_NAMESPACE
// Lists of names read in test failures.
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << list.join(", ").toStdString(); }
QT_END_NAMESPACE

namespace creatortest {

// A designed-window file of plain windows of the given client sizes.
inline std::string PlainWindows(const std::vector<std::tuple<std::string, int, int>>& windows) {
    std::string out = std::to_string(windows.size()) + "\r\n";
    for (const auto& [name, w, h] : windows) {
        out += "5\r\nobject " + name + ": TForm\r\n  Caption = '" + name + "'\r\n  ClientWidth = " + std::to_string(w) +
               "\r\n  ClientHeight = " + std::to_string(h) + "\r\nend\r\n";
        out += "1\r\n0\r\n0\r\n";
    }
    return out;
}

class UIPageTest : public CreatorWindowTest {
protected:
    UIPageTest() {
        WriteWholeFile(CreatorDir() + "GUI/Shapes.oui", PlainWindows({{"Wide", 400, 200}, {"Square", 400, 400}}));
    }
    // A stand-in designer still waiting ends too.
    ~UIPageTest() override { WriteWholeFile(Path("designer.sh.go"), ""); }

    TfmUserInterface* Page() const { return Window->UserInterface(); }
    // The page's controls (other pages use some of the same names).
    template <class T>
    T* P(const char* name) const {
        auto* w = Page()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void PClick(const char* name) { QTest::mouseClick(P<QWidget>(name), Qt::LeftButton); }
    QStringList WindowNames() const {
        QStringList names;
        auto* list = P<QListWidget>("txtWindows");
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }
    QString FileField() const { return P<QComboBox>("txtUIFile")->currentText(); }
    // Waits for the small preview of the chosen window to be drawn.
    ::testing::AssertionResult PreviewDrawn(const QString& caption) const {
        const bool drawn = WaitUntil([&] {
            const auto* image = P<QLabel>("ImgPreview");
            return P<QLabel>("lblCaption")->text() == caption && !image->pixmap().isNull();
        });
        if (drawn) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "caption \"" << P<QLabel>("lblCaption")->text().toStdString()
                                             << "\", messages: " << Messages.Texts.size()
                                             << (Messages.Texts.empty() ? "" : " " + Messages.Texts.back());
    }
    // Picks an entry of the file field's drop-down list with the mouse.
    void ChooseFile(const QString& name) {
        auto* box = P<QComboBox>("txtUIFile");
        const int index = box->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box->showPopup();
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(WaitUntil([&] { return view->isVisible(); }));
        const QRect cell = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        ProcessPendingEvents();
    }
    void ClickWindow(int row) {
        auto* list = P<QListWidget>("txtWindows");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
    }
    // The stand-in designer: records its process id and then its arguments
    // one a line, waits until it is let go, then copies replacement over the
    // file it was given (when there is one) and ends.
    std::string Designer(const std::string& replacement = std::string()) {
        const std::string script = Path("designer.sh");
        std::string text = "#!/bin/sh\necho $$ > \"$0.pid\"\n"
                           "printf '%s\\n' \"$@\" > \"$0.part\"\nmv \"$0.part\" \"$0.args\"\n"
                           "while [ ! -e \"$0.go\" ]; do sleep 0.02; done\n";
        if (!replacement.empty()) text += "cp '" + replacement + "' \"$1\"\n";
        WriteWholeFile(script, text);
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    void SetDesigner(const std::string& command) {
        WriteWholeFile(CreatorDir() + "OVCreatorPro.ini", "[Tools]\r\nDesigner=" + command + "\r\n");
    }
    // The running designer's process id, once it has recorded its arguments.
    pid_t DesignerProcess() const { return pid_t(std::stol(ReadWholeFile(Path("designer.sh.pid")))); }
    std::vector<std::string> DesignerArguments() const {
        std::vector<std::string> args;
        std::string text = ReadWholeFile(Path("designer.sh.args"));
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            args.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return args;
    }
    void LetDesignerEnd() {
        WriteWholeFile(Path("designer.sh.go"), "");
        ASSERT_TRUE(WaitUntil([&] { return !Page()->DesignerRunning(); }, 10000));
        ProcessPendingEvents();
    }
};

}  // namespace creatortest
