// The images list page keeps one selection: after every open (from the
// recent list and from the dialog), new project, template, add, remove,
// clear and switch of view, the cell the thumbnails highlight, the list's
// current row and the preview picture show the same entry, and Remove takes
// out exactly that entry. Driven by clicks and keys through the File menu,
// the page's buttons, the grid and the list.
#include "CreatorWindowFixture.h"

#include "FormValues.h"
#include "uCreatorFiles.h"
#include "uCreatorGraphicUtil.h"
#include "uOVThumbnail2.h"
#include "uRecentFiles.h"

#include <QItemSelectionModel>

#include <map>

using namespace creatortest;

namespace {

enum class TAct {
    OpenRecent,  // File > Open Recent Files > the project
    OpenDialog,  // File > Open Project, the project chosen in the dialog
    New,         // File > New Project
    Template,    // File > Template > New Project From Template > the template
    Add,         // "Add Image" with the pictures chosen
    Remove,      // "Remove Image": takes out the entry shown, and only it
    Clear,       // "Clear Images"
    Thumbnails,  // "Thumbnails View"
    List,        // "List View"
    ClickCell,   // a click on the grid's cell of item N
    ClickRow,    // a click on the list's row N (1-based), Shift held when Arg is "shift"
    Next,        // the key that moves to the next entry: Right in the grid, Down in the list
    Save,        // File > Save Project: the file holds the list shown
};

struct TStep {
    TStep(TAct act, std::string arg = {}, int n = 0) : Act(act), Arg(std::move(arg)), N(n) {}
    TAct Act;
    std::string Arg;  // a project, a template, pictures ("rgb": red, green, blue), "shift"
    int N;
};

struct TSequence {
    const char* Name;
    std::vector<TStep> Steps;
};

class FileListSelectionTest : public CreatorWindowTest {
protected:
    FileListSelectionTest() {
        const std::pair<char, TColor32> colours[] = {
            {'r', Color32(220, 30, 30)},  {'g', Color32(30, 200, 60)},   {'b', Color32(40, 60, 220)},
            {'y', Color32(240, 220, 20)}, {'c', Color32(20, 210, 220)}, {'m', Color32(200, 40, 200)},
            {'k', Color32(90, 90, 90)}};
        for (const auto& [letter, colour] : colours) {
            const std::string file = Bmp(std::string(1, letter) + ".bmp", colour);
            Pictures[letter] = file;
            Colours[file] = Rgb(colour);
        }
        WriteShows();
        fs::create_directories(CreatorDir() + "Templates");
        Show("Templates/T.ovt", "gcy", CreatorDir());
        // The recent list as it came with the creator.
        const std::string recent = CreatorDir() + kRecentFilesIni;
        for (const char* name : {"C", "B", "A"}) AddToRecentFiles(recent, Projects[name]);
    }

    // A and B hold the same four pictures; C two others.
    void WriteShows() {
        Projects["A"] = Show("A.ovc", "rgby");
        Projects["B"] = Show("B.ovc", "rgby");
        Projects["C"] = Show("C.ovc", "cm");
    }

    std::string Show(const std::string& name, const std::string& letters, const std::string& folder = {}) {
        TOVCProject project;
        for (char letter : letters) project.FileList.Add(Pictures.at(letter), true);
        const std::string file = folder.empty() ? Path(name) : folder + name;
        project.SaveToFile(file);
        return file;
    }
    std::vector<std::string> Files(const std::string& letters) const {
        std::vector<std::string> files;
        for (char letter : letters) files.push_back(Pictures.at(letter));
        return files;
    }

    TfmFileList* Page() const { return Window->FileList(); }
    TOVThumbnail2* Grid() const { return Page()->Thumbnails(); }
    QTableView* ListView() const { return W<QTableView>("sgFiles"); }

    // Chooses a command of the File menu by clicks: the "&File" button,
    // then each caption in turn, submenus opened on the way.
    void ChooseInFileMenu(const QStringList& captions) {
        QTest::mouseClick(W<QWidget>("btnFile"), Qt::LeftButton);
        QMenu* menu = Window->FileMenu();
        ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
        for (const QString& caption : captions) {
            QAction* action = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == caption) action = a;
            ASSERT_NE(action, nullptr) << caption.toStdString();
            ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            if (QMenu* sub = action->menu()) {
                // The click makes it the active item; its submenu opens on a
                // timer, or at once with the Right key.
                if (!sub->isVisible()) QTest::keyClick(menu, Qt::Key_Right);
                ASSERT_TRUE(WaitUntil([&] { return sub->isVisible(); })) << caption.toStdString();
                menu = sub;
            }
        }
        ProcessPendingEvents();
    }
    // Changes the next command would drop are not saved.
    void DropChanges() {
        if (Window->IsModified()) {
            Messages.Answers.push_back(QMessageBox::No);
            ++Questions;
        }
    }

    bool PreviewShown() const { return !W<QLabel>("ImgThumb")->pixmap().isNull(); }
    QColor PreviewColour() const { return W<QLabel>("ImgThumb")->pixmap().toImage().pixelColor(40, 30); }

    // The grid's cells drawn with the selected frame (two pixels in the
    // highlight colour), by the colour of their pictures.
    std::vector<QColor> HighlightedCells() const {
        TOVThumbnail2* grid = Grid();
        const QImage drawn = Drawn(*grid->viewport());
        const QColor highlight = ToQColor(BlendColor(clHighlight, grid->Color(), 100));
        std::vector<QColor> cells;
        for (int i = 0; i < grid->ItemCount(); ++i) {
            const QPoint at = grid->CellRect(i % grid->ColCount(), i / grid->ColCount()).topLeft();
            if (!drawn.rect().contains(at + QPoint(60, 50))) continue;
            if (ColorNear(drawn.pixelColor(at + QPoint(11, 11)), highlight))
                cells.push_back(drawn.pixelColor(at + QPoint(15 + 40, 15 + 30)));
        }
        return cells;
    }
    std::set<int> SelectedListRows() const {
        std::set<int> rows;
        for (const QModelIndex& index : ListView()->selectionModel()->selectedRows()) rows.insert(index.row());
        return rows;
    }

    // The highlighted cell, the list's current row, the preview and the
    // selection Remove works on are one entry (none for an empty list).
    void ExpectOneSelection() {
        const std::vector<std::string> rows = Rows();
        const bool thumbnails = Page()->ThumbnailsShown();
        if (rows.empty()) {
            EXPECT_EQ(Page()->CurrentRow(), 0);
            EXPECT_FALSE(PreviewShown());
            if (thumbnails) {
                EXPECT_TRUE(HighlightedCells().empty());
            }
            return;
        }
        const int current = ListView()->currentIndex().row();
        ASSERT_GE(current, 0);
        ASSERT_LT(current, int(rows.size()));
        EXPECT_EQ(Page()->CurrentRow(), current + 1);
        const QColor colour = Colours.at(rows[size_t(current)]);
        ASSERT_TRUE(PreviewShown());
        EXPECT_TRUE(ColorNear(PreviewColour(), colour));
        if (thumbnails) {
            // What the grid shows is what Remove takes: that row alone.
            EXPECT_EQ(SelectedListRows(), std::set<int>{current});
            EXPECT_EQ(Grid()->ItemIndex(), current);
            const std::vector<QColor> cells = HighlightedCells();
            ASSERT_EQ(cells.size(), 1u);
            EXPECT_TRUE(ColorNear(cells[0], colour));
        } else {
            EXPECT_TRUE(SelectedListRows().count(current));
        }
    }

    // The entry selected now: its path, empty for none.
    std::string SelectedPath() const {
        const int row = Page()->CurrentRow();
        return row > 0 ? Rows().at(size_t(row - 1)) : std::string();
    }
    std::string FirstRow() const { return Rows().empty() ? std::string() : Rows().front(); }

    // Carries out the step and checks which entry it leaves selected: an
    // open or template selects the first entry, a new project or a clear
    // none, adding and switching views keep the entry, a removal selects
    // the one that took its place.
    void Do(const TStep& step) {
        const std::string before = SelectedPath();
        const int row = Page()->CurrentRow();
        DoStep(step);
        switch (step.Act) {
            case TAct::OpenRecent:
            case TAct::OpenDialog:
            case TAct::Template: EXPECT_EQ(SelectedPath(), FirstRow()); break;
            case TAct::New:
            case TAct::Clear: EXPECT_EQ(SelectedPath(), ""); break;
            case TAct::Add: EXPECT_EQ(SelectedPath(), before.empty() ? FirstRow() : before); break;
            case TAct::Thumbnails:
            case TAct::List: EXPECT_EQ(SelectedPath(), before); break;
            case TAct::Remove:
                EXPECT_EQ(Page()->CurrentRow(), std::min(row, int(Rows().size())));
                break;
            default: break;
        }
    }

    void DoStep(const TStep& step) {
        switch (step.Act) {
            case TAct::OpenRecent:
                DropChanges();
                ChooseInFileMenu({QStringLiteral("Open Recent Files"), QString::fromStdString(Projects.at(step.Arg))});
                ASSERT_EQ(Window->ProjectFileName(), Projects.at(step.Arg));
                break;
            case TAct::OpenDialog:
                DropChanges();
                OpenAnswers.push_back(QString::fromStdString(Projects.at(step.Arg)));
                ChooseInFileMenu({QStringLiteral("Open Project")});
                ASSERT_EQ(Window->ProjectFileName(), Projects.at(step.Arg));
                break;
            case TAct::New:
                DropChanges();
                ChooseInFileMenu({QStringLiteral("New Project")});
                ASSERT_TRUE(Rows().empty());
                break;
            case TAct::Template:
                DropChanges();
                ChooseInFileMenu({QStringLiteral("Template"), QStringLiteral("New Project From Template"),
                                  QString::fromStdString(step.Arg)});
                ASSERT_EQ(Window->ProjectFileName(), "");
                break;
            case TAct::Add:
                ImageAnswers.push_back(QPaths(Files(step.Arg)));
                Click("MyButton21");
                break;
            case TAct::Remove: {
                const std::vector<std::string> before = Rows();
                const int current = Page()->CurrentRow();
                Click("MyButton22");
                if (before.empty()) break;
                std::vector<std::string> expected = before;
                expected.erase(expected.begin() + (current - 1));
                EXPECT_EQ(Rows(), expected);
                break;
            }
            case TAct::Clear: Click("MyButton23"); break;
            case TAct::Thumbnails:
                Click("btnThumb");
                ASSERT_TRUE(Page()->ThumbnailsShown());
                break;
            case TAct::List:
                Click("btnList");
                ASSERT_FALSE(Page()->ThumbnailsShown());
                break;
            case TAct::ClickCell: {
                ASSERT_TRUE(Page()->ThumbnailsShown());
                const QRect cell = Grid()->CellRect(step.N % Grid()->ColCount(), step.N / Grid()->ColCount());
                QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
                break;
            }
            case TAct::ClickRow:
                ClickRow(step.N, step.Arg == "shift" ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            case TAct::Next:
                if (Page()->ThumbnailsShown())
                    QTest::keyClick(Grid(), Qt::Key_Right);
                else
                    QTest::keyClick(ListView(), Qt::Key_Down);
                break;
            case TAct::Save: {
                ChooseInFileMenu({QStringLiteral("Save Project")});
                TOVCProject saved;
                ASSERT_TRUE(saved.LoadFromFile(Window->ProjectFileName()));
                EXPECT_EQ(saved.FileList.Files, Rows());
                break;
            }
        }
        ProcessPendingEvents();
    }

    int Questions = 0;  // the questions about unsaved changes, answered No
    std::map<char, std::string> Pictures;
    std::map<std::string, QColor> Colours;
    std::map<std::string, std::string> Projects;
};

using A = TAct;

TEST_F(FileListSelectionTest, EveryCommandLeavesOneSelectionInGridListAndPreview) {
    const TSequence sequences[] = {
        {"the third cell of A, then B from the recent list",
         {{A::Thumbnails}, {A::OpenRecent, "A"}, {A::ClickCell, "", 2}, {A::OpenRecent, "B"}, {A::Remove}, {A::Save}}},
        {"the same in the list view",
         {{A::OpenRecent, "A"}, {A::ClickRow, "", 3}, {A::OpenRecent, "B"}, {A::Thumbnails}, {A::Remove}, {A::Save}}},
        {"New, then Open",
         {{A::Thumbnails}, {A::OpenRecent, "A"}, {A::ClickCell, "", 3}, {A::New}, {A::OpenDialog, "B"}, {A::Remove},
          {A::Save}}},
        {"a project of fewer pictures after the last cell",
         {{A::Thumbnails}, {A::OpenRecent, "A"}, {A::ClickCell, "", 3}, {A::OpenRecent, "C"}, {A::Remove},
          {A::Remove}, {A::Remove}}},
        {"a template, then adding",
         {{A::Thumbnails}, {A::OpenRecent, "A"}, {A::ClickCell, "", 1}, {A::Template, "T"}, {A::Remove},
          {A::Add, "mk"}, {A::ClickCell, "", 3}, {A::Remove}}},
        {"adding, removing and clearing across the views",
         {{A::Add, "rgb"}, {A::Thumbnails}, {A::ClickCell, "", 1}, {A::List}, {A::Remove}, {A::Thumbnails},
          {A::Next}, {A::Add, "yc"}, {A::Remove}, {A::Clear}, {A::Add, "m"}, {A::List}, {A::Remove}}},
        {"a range of the list, then the thumbnails",
         {{A::Add, "rgby"}, {A::ClickRow, "", 2}, {A::ClickRow, "shift", 3}, {A::Thumbnails}, {A::Remove}}},
        {"keys in both views",
         {{A::Thumbnails}, {A::OpenRecent, "A"}, {A::Next}, {A::Next}, {A::List}, {A::Next}, {A::Thumbnails},
          {A::Remove}, {A::OpenRecent, "B"}, {A::Remove}}},
    };
    for (const TSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.Name);
        Window.reset();
        WriteShows();
        Open();
        GoToPage(2);
        for (size_t i = 0; i < sequence.Steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            ASSERT_NO_FATAL_FAILURE(Do(sequence.Steps[i]));
            ASSERT_NO_FATAL_FAILURE(ExpectOneSelection());
        }
        // No other message than the questions about unsaved changes.
        EXPECT_EQ(Messages.Messages.size(), size_t(Questions)) << Messages.Last().toStdString();
        Messages.Messages.clear();
        Questions = 0;
    }
}

}  // namespace
