// The creator's main window driven as a user drives it, in a creator folder
// of its own (with "GUI/CoolBlue.oui" and the help) inside a temporary
// folder that the system folders point into. The dialogs, the desktop and
// the full-screen preview are fakes that answer from queues and record what
// they were asked.
#pragma once

#include "CreatorGuiTestKit.h"
#include "FCreator.h"
#include "FFileList.h"
#include "FScrSetting.h"
#include "FileUtil.h"
#include "uCreatorProject.h"

#include <QAction>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <deque>
#include <set>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace creatortest {

namespace fs = std::filesystem;

class CreatorWindowTest : public ::testing::Test {
protected:
    CreatorWindowTest() {
        fs::create_directories(CreatorDir() + "GUI");
        fs::copy_file(SourceDir() + "/creator-runtime/GUI/CoolBlue.oui", CreatorDir() + "GUI/CoolBlue.oui");
        fs::create_directories(CreatorDir() + "help");
        WriteWholeFile(CreatorDir() + "help/index.html", "<html></html>");
        fs::create_directories(Path("files"));
    }
    ~CreatorWindowTest() override { Window.reset(); }

    std::string CreatorDir() const { return (Temp.Path() / "creator").string() + "/"; }
    std::string Path(const std::string& name) const { return (Temp.Path() / name).string(); }

    // Picture files of one colour, and a water project.
    std::string Jpeg(const std::string& name, TColor32 c = Color32(40, 120, 200), int w = 64, int h = 48) {
        const std::string path = Path("files/" + name);
        WriteJpeg(path, w, h, c);
        return path;
    }
    std::string Bmp(const std::string& name, TColor32 c = Color32(200, 80, 40)) {
        const std::string path = Path("files/" + name);
        WriteBmp(path, 40, 30, c);
        return path;
    }
    std::string Project(const std::string& name, const std::string& title) {
        const std::string path = Path("files/" + name);
        WriteProject(path, 96, 72, Color32(30, 160, 90), title);
        return path;
    }

    TCreatorServices Services() {
        TCreatorServices s;
        s.ChooseProjectToOpen = [this](QWidget*) { return Take(OpenAnswers); };
        s.ChooseProjectToSave = [this](QWidget*) { return Take(SaveAnswers); };
        s.ChooseImageFiles = [this](QWidget*, const QString& folder) {
            ImageFolders.push_back(folder);
            return Take(ImageAnswers);
        };
        s.ChooseMusicFiles = [this](QWidget*) { return Take(MusicAnswers); };
        s.ChooseUIFile = [this](QWidget*) { return Take(UIFileAnswers); };
        s.ChoosePreviewPicture = [this](QWidget*) { return Take(PictureAnswers); };
        s.OpenDocument = [this](const QString& file) {
            Documents.push_back(file);
            return true;
        };
        s.OpenWebPage = [this](const std::string& address) {
            WebPages.push_back(address);
            return true;
        };
        s.PreviewFile = [this](const TOVCProject&, const std::string& file) { Previews.push_back(file); };
        s.RunSlideShow = [this](TOVCProject& project) { SlideShows.push_back(&project); };
        s.ChooseBuildFile = [this](QWidget*, TBuildFileKind kind, const QString& current) {
            BuildFileAsked.push_back({kind, current});
            return Take(BuildFileAnswers);
        };
        s.Clock = GetTickCount64;
        return s;
    }

    void Open() {
        Window = std::make_unique<TfmOVCreator>(Services(), nullptr, CreatorDir());
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        ProcessPendingEvents();
    }

    // A control by name: on the current page first (pages share names such
    // as "SpeedButton5" or "Button1"), then anywhere in the window.
    template <class T>
    T* W(const char* name) const {
        T* w = nullptr;
        if (QWidget* page = Window->CurrentPage()) w = page->findChild<T*>(QLatin1String(name));
        if (!w) w = Window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) { QTest::mouseClick(W<QWidget>(name), Qt::LeftButton); }
    // A command of the File menu (or of its submenus), by its name.
    void Menu(const char* name) {
        auto* action = Window->FileMenu()->findChild<QAction*>(QLatin1String(name));
        if (!action) {
            for (QMenu* sub : Window->FileMenu()->findChildren<QMenu*>())
                for (QAction* a : sub->actions())
                    if (a->objectName() == QLatin1String(name)) action = a;
        }
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        ProcessPendingEvents();
    }
    // The items of a submenu of the File menu, as captions.
    QStringList SubmenuItems(const char* name) const {
        QStringList items;
        for (QAction* a : W<QMenu>(name)->actions()) items << a->text();
        return items;
    }
    QAction* SubmenuItem(const char* name, const QString& caption) const {
        for (QAction* a : W<QMenu>(name)->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
    void GoToPage(int page) {
        Click(("lbl" + std::to_string(page)).c_str());
        ProcessPendingEvents();
    }
    // Replaces a line edit's text by typing.
    void Type(const char* name, const QString& text) { TypeInto(W<QLineEdit>(name), text); }
    void TypeNumber(const char* name, int value) {
        auto* spin = W<QSpinBox>(name);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
        QTest::keyClick(spin, Qt::Key_Tab);
    }
    // Picks an item of a drop-down list with the keyboard.
    void Choose(const char* name, int index) {
        auto* box = W<QComboBox>(name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    }
    // Drops files from the file manager onto a widget.
    static void DropFiles(QWidget* target, const std::vector<std::string>& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f));
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    static QStringList QPaths(const std::vector<std::string>& paths) {
        QStringList list;
        for (const std::string& p : paths) list << QString::fromStdString(p);
        return list;
    }
    // The images list page's files, in row order.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const TImageEntry& e : Window->FileList()->Entries()) rows.push_back(e.Path);
        return rows;
    }
    // Clicks the list view's row (1-based), with modifiers.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        auto* grid = W<QTableView>("sgFiles");
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    template <class Q>
    static Q Take(std::deque<Q>& queue) {
        if (queue.empty()) return Q();
        Q q = std::move(queue.front());
        queue.pop_front();
        return q;
    }

    TCreatorApplication App;
    TTempDir Temp{true};
    TMessageRecorder Messages;
    std::deque<QString> OpenAnswers, SaveAnswers, PictureAnswers, UIFileAnswers, BuildFileAnswers;
    std::vector<std::pair<TBuildFileKind, QString>> BuildFileAsked;
    std::vector<TOVCProject*> SlideShows;
    std::deque<QStringList> ImageAnswers, MusicAnswers;
    std::vector<QString> ImageFolders, Documents;
    std::vector<std::string> WebPages, Previews;
    std::unique_ptr<TfmOVCreator> Window;
};

}  // namespace creatortest
