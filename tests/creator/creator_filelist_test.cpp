// The images list page: adding through the dialog and by drops, the count,
// duplicates, files of other kinds, paths a project cannot keep, pictures
// that cannot be read, removing and clearing, the two views, the preview.
#include "CreatorWindowFixture.h"

#include "uOVThumbnail2.h"

using namespace creatortest;

namespace {

class FileListPageTest : public CreatorWindowTest {
protected:
    void OpenOnPage2() {
        Open();
        GoToPage(2);
    }
    void Add(const std::vector<std::string>& files) {
        ImageAnswers.push_back(QPaths(files));
        Click("MyButton21");
    }
    QString Count() const { return W<QLabel>("lblTotalImages")->text(); }
    // The project's list as the page stored it.
    std::vector<std::string> Stored() const { return Window->Project().FileList.Files; }
    bool PreviewShown() const {
        const QPixmap pixmap = W<QLabel>("ImgThumb")->pixmap();
        return !pixmap.isNull();
    }
    QColor PreviewColour() const { return W<QLabel>("ImgThumb")->pixmap().toImage().pixelColor(40, 30); }
    // A creator project of files, saved; then missing is deleted. Its path.
    std::string SavedShow(const std::vector<std::string>& files, const std::string& missing) {
        TOVCProject project;
        for (const std::string& f : files) project.FileList.Add(f, true);
        const std::string file = Path("show.ovc");
        project.SaveToFile(file);
        fs::remove(missing);
        return file;
    }
};

TEST_F(FileListPageTest, AddingTwoPicturesAndAProjectListsThemInOrder) {
    const std::string a = Jpeg("a.jpg"), p = Project("p.ovp", "The Lake"), b = Bmp("b.BMP");
    OpenOnPage2();
    EXPECT_EQ(Count(), "Images : 0");
    Add({a, p, b});
    EXPECT_EQ(Count(), "Images : 3");
    EXPECT_EQ(Rows(), (std::vector<std::string>{a, p, b}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{a, p, b}));
    EXPECT_EQ(Window->Project().FileList.Checked, (std::vector<std::string>{"TRUE", "TRUE", "TRUE"}));
    EXPECT_EQ(Window->FileList()->Entries()[1].Title, "The Lake");
    EXPECT_EQ(Window->FileList()->Entries()[0].Title, "");
    // The dialog starts in the shared folder of sample projects.
    ASSERT_EQ(ImageFolders.size(), 1u);
    EXPECT_TRUE(ImageFolders[0].endsWith("Velmora/Common/Files"));
    // The preview picture shows the current row; clicking a row changes it.
    EXPECT_EQ(Window->FileList()->CurrentRow(), 1);
    ASSERT_TRUE(PreviewShown());
    EXPECT_TRUE(ColorNear(PreviewColour(), Rgb(Color32(40, 120, 200)), 12));
    ClickRow(3);
    EXPECT_TRUE(ColorNear(PreviewColour(), Rgb(Color32(200, 80, 40))));
    EXPECT_EQ(Window->FileList()->Entries()[0].Small.Width(), 34);
    EXPECT_EQ(Window->FileList()->Entries()[0].Large.Height(), 60);
    EXPECT_TRUE(Messages.Messages.empty());
}

// Duplicates are the same path exactly; files of other kinds are ignored
// without a word; paths a project file cannot keep are refused.
TEST_F(FileListPageTest, DuplicatesOtherKindsAndUnstorablePaths) {
    const std::string a = Jpeg("a.jpg"), upper = Jpeg("A.jpg", Color32(0, 0, 0));
    const std::string png = Path("files/x.png");
    WriteWholeFile(png, "png");
    fs::create_directories(Path("files/a=b"));
    const std::string equals = Path("files/a=b/c.jpg");
    WriteJpeg(equals, 16, 16, Color32(1, 2, 3));
    OpenOnPage2();

    Add({a, png});
    EXPECT_EQ(Rows(), std::vector<std::string>{a});
    EXPECT_TRUE(Messages.Messages.empty());  // the PNG is ignored silently

    Add({upper, a});
    EXPECT_EQ(Rows(), (std::vector<std::string>{a, upper}));  // another letter case is another file
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Last().toStdString(), "File '" + a + "' already exist in the list.");
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);

    Messages.Messages.clear();
    DropFiles(W<QTableView>("sgFiles")->viewport(), {a, png, equals});
    EXPECT_EQ(Rows(), (std::vector<std::string>{a, upper}));
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_TRUE(Messages.Messages[0].Text.contains("already exist"));
    EXPECT_TRUE(Messages.Messages[1].Text.contains(QString::fromStdString(equals)));
    EXPECT_EQ(Count(), "Images : 2");
}

TEST_F(FileListPageTest, DroppedFilesJoinTheListInTheirOrder) {
    const std::string a = Jpeg("a.jpg"), b = Bmp("b.bmp"), p = Project("p.ovp", "Pond");
    OpenOnPage2();
    DropFiles(W<QTableView>("sgFiles")->viewport(), {b, p, a});
    EXPECT_EQ(Rows(), (std::vector<std::string>{b, p, a}));
    EXPECT_EQ(Stored(), Rows());
    EXPECT_EQ(Count(), "Images : 3");
}

// A picture or project that cannot be read is not added; the other files of
// the same choice are, and each failure has one message.
TEST_F(FileListPageTest, AnUndecodablePictureAmongTheFilesOfOneAdd) {
    const std::string a = Jpeg("a.jpg"), b = Bmp("b.bmp");
    const std::string broken = Path("files/broken.jpg"), damaged = Path("files/damaged.ovp");
    WriteWholeFile(broken, "\xFF\xD8 this is no picture");
    WriteWholeFile(damaged, "no project");
    OpenOnPage2();
    Add({a, broken, b});
    EXPECT_EQ(Rows(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(Count(), "Images : 2");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Last().startsWith(QStringLiteral("Error while adding file.\r\n") +
                                           QString::fromStdString(broken)));
    EXPECT_FALSE(Messages.Last().contains(QString::fromStdString(a)));

    // A project whose header cannot be read: one message, the same way.
    Messages.Messages.clear();
    Add({damaged, broken});
    EXPECT_EQ(Rows(), (std::vector<std::string>{a, b}));
    ASSERT_EQ(Messages.Messages.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const QString& text = Messages.Messages[i].Text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error while adding file.\r\n") +
                                    QString::fromStdString(i == 0 ? damaged : broken)))
            << text.toStdString();
        EXPECT_EQ(Messages.Messages[i].Kind, TDlgKind::Error);
    }
}

// On opening, missing files are left out and files that cannot be read keep
// their row with a white thumbnail; one message names them.
TEST_F(FileListPageTest, OpeningKeepsUnreadablePicturesAndDropsMissingOnes) {
    const std::string a = Jpeg("a.jpg"), gone = Jpeg("gone.jpg"), b = Bmp("b.bmp");
    const std::string broken = Path("files/broken.gif");
    WriteWholeFile(broken, "GIF89a");
    const std::string file = SavedShow({a, gone, broken, b}, gone);
    Open();
    OpenAnswers.push_back(QString::fromStdString(file));
    Menu("OpenProject");
    EXPECT_EQ(Rows(), (std::vector<std::string>{a, broken, b}));
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Last().contains(QString::fromStdString(broken)));
    EXPECT_EQ(Window->FileList()->Entries()[1].Small.Pixel(10, 10), Color32(255, 255, 255));
    GoToPage(2);
    EXPECT_EQ(Count(), "Images : 3");
    // The next save keeps the unreadable file and drops the missing one.
    Menu("SaveProject");
    TOVCProject saved;
    ASSERT_TRUE(saved.LoadFromFile(file));
    EXPECT_EQ(saved.FileList.Files, (std::vector<std::string>{a, broken, b}));
}

// A project that holds an unreadable water project says so once per open:
// the thumbnails show it as a blank cell at every refresh without a word.
TEST_F(FileListPageTest, AnUnreadableProjectIsNamedOncePerOpen) {
    const std::string a = Jpeg("a.jpg"), b = Bmp("b.bmp"), broken = Path("files/broken.ovp");
    WriteWholeFile(broken, "no project");
    const std::string file = SavedShow({a, broken, b}, Path("files/none"));
    OpenOnPage2();
    Click("btnThumb");
    for (int open = 1; open <= 2; ++open) {
        if (open == 2) Messages.Answers.push_back(QMessageBox::No);  // the removal need not be saved
        const size_t asked = open == 2 ? 1 : 0;
        OpenAnswers.push_back(QString::fromStdString(file));
        Menu("OpenProject");
        ASSERT_EQ(Messages.Messages.size(), asked + 1) << open;
        EXPECT_TRUE(Messages.Last().contains(QString::fromStdString(broken)));
        EXPECT_TRUE(ColorNear(Window->FileList()->Thumbnails()->Thumbnail(1).pixelColor(40, 30), Qt::white));
        Click("btnList");
        Click("btnThumb");
        Click("MyButton22");  // the first picture
        Click("btnList");
        Click("btnThumb");
        EXPECT_EQ(Rows(), (std::vector<std::string>{broken, b}));
        EXPECT_EQ(Messages.Messages.size(), asked + 1) << open;
        Messages.Messages.clear();
    }
}

// With the thumbnails view shown, a project naming a missing picture opens
// with the grid, the list and the project holding the same entries: the
// cell clicked is the picture removed, and no other.
TEST_F(FileListPageTest, ThumbnailsOfAnOpenedProjectRemoveOnlyThePictureClicked) {
    const std::string red = Jpeg("red.jpg", Color32(220, 30, 30)), gone = Jpeg("gone.jpg");
    const std::string green = Bmp("green.bmp", Color32(30, 200, 60)), blue = Jpeg("blue.jpg", Color32(30, 30, 220));
    const std::string file = SavedShow({red, gone, green, blue}, gone);
    OpenOnPage2();
    Click("btnThumb");
    OpenAnswers.push_back(QString::fromStdString(file));
    Menu("OpenProject");

    TOVThumbnail2* thumbs = Window->FileList()->Thumbnails();
    ASSERT_TRUE(thumbs->isVisible());
    EXPECT_EQ(Count(), "Images : 3");
    EXPECT_EQ(thumbs->ItemCount(), 3);
    EXPECT_EQ(Rows(), (std::vector<std::string>{red, green, blue}));
    EXPECT_EQ(Stored(), Rows());
    // Each cell shows its own picture: the second one green.
    EXPECT_TRUE(ColorNear(thumbs->Thumbnail(1).pixelColor(40, 30), Rgb(Color32(30, 200, 60))));

    const QRect cell = thumbs->CellRect(1 % thumbs->ColCount(), 1 / thumbs->ColCount());
    QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(ColorNear(PreviewColour(), Rgb(Color32(30, 200, 60))));
    Click("MyButton22");
    EXPECT_EQ(Rows(), (std::vector<std::string>{red, blue}));
    EXPECT_EQ(Stored(), Rows());
    EXPECT_EQ(thumbs->ItemCount(), 2);
    EXPECT_EQ(Count(), "Images : 2");
    EXPECT_TRUE(fs::exists(green));  // taken off the list only
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(FileListPageTest, RemovingRowsSelectsTheRowThatTookTheirPlace) {
    std::vector<std::string> f;
    for (int i = 0; i < 5; ++i) f.push_back(Jpeg("p" + std::to_string(i) + ".jpg", Color32(uint8_t(40 * i), 90, 200)));
    OpenOnPage2();
    Add(f);
    // Rows 2 to 4, selected with a click and a shift-click.
    ClickRow(2);
    ClickRow(4, Qt::ShiftModifier);
    Click("MyButton22");
    EXPECT_EQ(Rows(), (std::vector<std::string>{f[0], f[4]}));
    EXPECT_EQ(Stored(), Rows());
    EXPECT_EQ(Count(), "Images : 2");
    EXPECT_EQ(Window->FileList()->CurrentRow(), 2);
    EXPECT_TRUE(ColorNear(PreviewColour(), Rgb(Color32(160, 90, 200)), 12));
    // The last row: the new last row is selected.
    Click("MyButton22");
    EXPECT_EQ(Rows(), std::vector<std::string>{f[0]});
    EXPECT_EQ(Window->FileList()->CurrentRow(), 1);
    // The only row: a blank row, no preview, a count of 0.
    Click("MyButton22");
    EXPECT_EQ(Count(), "Images : 0");
    EXPECT_FALSE(PreviewShown());
    EXPECT_EQ(W<QTableView>("sgFiles")->model()->rowCount(), 1);
    EXPECT_TRUE(Stored().empty());
    Click("MyButton22");  // nothing to remove
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(FileListPageTest, ClearEmptiesListPreviewAndProject) {
    const std::string a = Jpeg("a.jpg"), b = Bmp("b.bmp");
    OpenOnPage2();
    Add({a, b});
    Click("MyButton23");
    EXPECT_EQ(Count(), "Images : 0");
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Stored().empty());
    EXPECT_FALSE(PreviewShown());
}

TEST_F(FileListPageTest, ThumbnailsViewFollowsTheListAndANewProject) {
    const std::string a = Jpeg("a.jpg"), b = Bmp("b.bmp"), c = Jpeg("c.jpg", Color32(250, 250, 0));
    OpenOnPage2();
    Add({a, b});
    Click("btnThumb");
    TOVThumbnail2* thumbs = Window->FileList()->Thumbnails();
    ASSERT_NE(thumbs, nullptr);
    EXPECT_TRUE(thumbs->isVisible());
    EXPECT_FALSE(W<QTableView>("sgFiles")->isVisible());
    EXPECT_EQ(thumbs->ItemCount(), 2);
    Add({c});
    EXPECT_EQ(thumbs->ItemCount(), 3);
    // Picking a cell moves the list's current row and the preview picture.
    thumbs->SetItemIndex(2);
    EXPECT_EQ(Window->FileList()->CurrentRow(), 3);
    EXPECT_TRUE(ColorNear(PreviewColour(), Rgb(Color32(250, 250, 0)), 12));

    Messages.Answers.push_back(QMessageBox::No);  // the pictures need not be saved
    Menu("NewProject");
    EXPECT_EQ(thumbs->ItemCount(), 0);
    EXPECT_FALSE(PreviewShown());  // nothing of the old project stays
    Window->FileList()->repaint();  // an empty grid draws
    Click("btnList");
    EXPECT_TRUE(W<QTableView>("sgFiles")->isVisible());
    EXPECT_FALSE(thumbs->isVisible());
}

TEST_F(FileListPageTest, ClickingThePreviewPicturePlaysTheSelectedFile) {
    const std::string a = Jpeg("a.jpg"), b = Bmp("b.bmp");
    OpenOnPage2();
    Click("ImgThumb");
    EXPECT_TRUE(Previews.empty());  // nothing listed
    Add({a, b});
    ClickRow(2);
    Click("ImgThumb");
    EXPECT_EQ(Previews, std::vector<std::string>{b});
    fs::remove(b);
    Click("ImgThumb");
    EXPECT_EQ(Previews.size(), 1u);  // a file gone since is not played
}

}  // namespace
