// The project properties dialog: new project and properties modes, the
// order of OK's checks and their messages, picture choice, and what the
// entry routines copy back into the project.
#include "FNewProject.h"
#include "Folders.h"
#include "PictureLoader.h"
#include "TestSupport.h"
#include "GuiTestKit.h"
#include "uOVProject.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Drives the modal properties dialog through scripts and checks the messages it shows and the
// project it leaves behind. Apart from the plain geometry test of the picture fit, a test first
// registers a callback with WhenModal and then calls an entry routine, which blocks while the
// callback works the dialog. The callback has to finish with a click that closes the dialog,
// Button1 to accept or Button2 to cancel, before the checks on the project can run. The fixture
// supplies the shared picture files, a filled project and the recorder that logs messages and
// answers questions.
void WriteBmp(const std::string& path, int w, int h, TColor32 color) {
    TBitmap32 bmp(w, h);
    bmp.Clear(color);
    SaveBmpFile(bmp, path);
}

QLineEdit* Edit(QWidget* dlg, const char* name) { return dlg->findChild<QLineEdit*>(name); }
void Click(QWidget* dlg, const char* name) { dlg->findChild<QPushButton*>(name)->click(); }

// The sizes are compared first because std::equal reads as many pixels from b as a holds; a
// smaller b would be read past its end. Widening to size_t before multiplying keeps the pixel
// count from overflowing int.
bool SameBitmap(const TBitmap32& a, const TBitmap32& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * size_t(a.Height()), b.Bits());
}

// The application object has to exist before a dialog is created, so the constructor ensures it
// first. Tests share no files on purpose: the pictures are written anew for each test.
struct TPropertiesFixture : ::testing::Test {
    TPropertiesFixture() {
        EnsureApplication();
        // Only the path is built here, the folder is not made. Tests that need OK to accept a name
        // in it create it themselves, and NewProjectWithoutFilesFolderAndCancel relies on its
        // absence.
        Files = GetCommonDir() + "Files/";
        Pictures = (dir / "pictures") + "/";
        fs::create_directories(Pictures);
        WriteBmp(Pictures + "a.bmp", 40, 30, Color32(200, 40, 40));
        WriteBmp(Pictures + "same.bmp", 40, 30, Color32(20, 180, 60));
        // Differs from the 40 x 30 project picture in width alone, which is enough to be refused
        // in properties mode. The two pictures above have the project's size but different
        // colours, so a replacement can be seen in a pixel.
        WriteBmp(Pictures + "other.bmp", 30, 30, Color32(20, 20, 200));
        WriteWholeFile(Pictures + "text.bmp", "this is no picture");
        // A bitmap whose height field says 0.
        std::string zero = ReadWholeFile(Pictures + "a.bmp");
        // Offset 22 is the 14-byte file header plus the 4-byte size and 4-byte width fields of the
        // info header. Four bytes replace four, so the rest of the file keeps its place. The count
        // constructor is needed because a literal would end at its first zero byte.
        zero.replace(22, 4, std::string(4, '\0'));
        WriteWholeFile(Pictures + "zero.bmp", zero);
    }

    // An open project of the studio: 40 x 30 picture with one water region.
    void FillProject(TProject& p) {
        p.Picture.SetSize(40, 30);
        p.Picture.Clear(Color32(90, 90, 90));
        p.Mask.SetSize(40, 30);
        p.Mask.FillRect({0, 20, 40, 30}, RegionColors[0]);
        p.Title = "Old title";
        // Stored text uses CRLF and ends with a line break; the dialog shows it with LF and
        // without the last break, and OK must restore this exact form.
        p.Description = "line 1\r\nline 2\r\n";
        p.LegacySound = "old.wav";
        // The folder exists, so OK's directory check passes.
        p.FileName = Pictures + "project.ovp";
        // Starts as true so that tests can tell an accepted dialog, which clears it, from a
        // cancelled one, which must not.
        p.Saved = true;
        p.Loaded = true;
        p.WaveParams[0].Amplitude = 7;
    }

    // The properties of a project without a description; edit runs on the
    // shown dialog with the description box focused.
    void EditDescription(TProject& project, const std::function<void(TfmNewProject*, QPlainTextEdit*)>& edit) {
        // Fills the project before clearing the description, since FillProject sets one. The
        // callback may hold edit and project by reference because the dialog runs and closes
        // before this method returns. The edit passed in must close the dialog itself.
        FillProject(project);
        project.Description.clear();
        WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
            auto* desc = dlg->findChild<QPlainTextEdit*>("txtDesc");
            desc->setFocus();
            edit(dlg, desc);
        });
        ShowProjectProperties(project);
    }

    // Declared first, so it is built before the other members and the constructor body that uses
    // it, and is destroyed last.
    TTempDir dir{true};
    std::string Files, Pictures;
    TMessageRecorder messages;
};

}  // namespace

TEST(TfmNewProjectFit, PictureStaysInsideThePanelForEveryAspect) {
    // The panel of 170 x 153 leaves 166 x 149 inside a margin of 2, an aspect of about 1.114. The
    // widths 111, 112 and 113 over 100 lie around that value, where the limiting side changes from
    // height to width. The rest cover slivers, enlarging from one pixel and shrinking.
    const std::pair<int, int> sizes[] = {{100, 100}, {105, 100}, {111, 100}, {112, 100}, {113, 100}, {166, 149},
                                         {170, 153}, {1000, 10}, {10, 1000}, {1, 1},     {4000, 3000}, {3000, 4000}};
    for (const auto& [w, h] : sizes) {
        const QRect r = TfmNewProject::FitPicture(w, h, 170, 153);
        EXPECT_GE(r.left(), 2) << w << "x" << h;
        EXPECT_GE(r.top(), 2) << w << "x" << h;
        // QRect::right() is left + width - 1, so adding 1 gives the edge just past the picture:
        // 170 - 2 = 168 across, 153 - 2 = 151 down.
        EXPECT_LE(r.right() + 1, 168) << w << "x" << h;
        EXPECT_LE(r.bottom() + 1, 151) << w << "x" << h;
        // One side fills the area; the aspect is kept to within a pixel.
        EXPECT_TRUE(r.width() == 166 || r.height() == 149) << w << "x" << h;
        // Slivers are left out because rounding distorts their ratio too much: 1000 x 10 would be
        // 166 x 1.66, and a height of 2 gives 83 instead of 100.
        if (r.width() > 2 && r.height() > 2) {
            // The tolerance is relative to the shorter side: a square shown at 149 x 149 may be
            // off by 2 / 149, about 1.3 percent.
            EXPECT_NEAR(double(r.width()) / r.height(), double(w) / h, double(w) / h * 2.0 / std::min(r.width(), r.height()))
                << w << "x" << h;
        }
    }
    // The height limits here: 105 * 149 / 100 = 156.45 gives width 156, and the 14 pixels left
    // over put the picture at x = 7.
    EXPECT_EQ(TfmNewProject::FitPicture(105, 100, 170, 153), QRect(7, 2, 156, 149));
    EXPECT_EQ(TfmNewProject::FitPicture(332, 81, 170, 153), QRect(2, 56, 166, 40));  // 40.5 rounds to even
    // A side of zero has no aspect to keep, so the result is an empty rectangle.
    EXPECT_TRUE(TfmNewProject::FitPicture(0, 10, 170, 153).isEmpty());
}

TEST_F(TPropertiesFixture, NewProjectChecksInOrder) {
    fs::create_directories(Files);
    // With the first two numbered names taken, the dialog has to propose the third, for the file
    // and the title alike.
    WriteWholeFile(Files + "Noname1.ovp", "x");
    WriteWholeFile(Files + "Noname2.ovp", "x");
    TProject project;
    // A marker in a part of the project the dialog does not show, to prove that accepting keeps
    // it.
    project.WaveParams[2].Speed = 33;
    const fs::path cwd = fs::current_path();

    WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "New Project");
        EXPECT_EQ(Edit(dlg, "txtFileName")->text().toStdString(), Files + "Noname3.ovp");
        EXPECT_EQ(Edit(dlg, "txtTitle")->text(), "Noname3");

        // No picture is chosen for any of these, so the first three also show that the folder and
        // name checks come before the picture check. A bare "x.ovp" has an empty folder part,
        // hence the two spaces in its message. The blank name sits in an existing folder and so
        // gets as far as the name check.
        const std::pair<std::string, QString> refusals[] = {
            {Pictures + "missing/x.ovp",
             QString::fromStdString("Directory " + Pictures +
                                    "missing/ doesn't exist.\r\nPlease create a folder or change to an existing one.")},
            {"x.ovp", "Directory  doesn't exist.\r\nPlease create a folder or change to an existing one."},
            {Files + "  ", "File name is empty or not valid."},
            {Files + "New.ovp", "You have to select an image before proceed !"},
        };
        for (const auto& [name, message] : refusals) {
            Edit(dlg, "txtFileName")->setText(QString::fromStdString(name));
            Click(dlg, "Button1");
            EXPECT_EQ(messages.Last(), message) << name;
            EXPECT_EQ(messages.LastKind(), TDlgKind::Warning);
            EXPECT_TRUE(dlg->isVisible());
        }
        // Testing the folders of refused names must not move the process's working directory.
        EXPECT_EQ(fs::current_path(), cwd);

        dlg->ImageFileChosen(QString::fromStdString(Pictures + "a.bmp"));
        // Written only after the picture refusal, so that the name now passes every earlier check
        // and reaches the overwrite question.
        WriteWholeFile(Files + "New.ovp", "existing");
        // No and Cancel are treated alike: both return to the open dialog. There is one answer for
        // each click of the loop.
        messages.Answers = {QMessageBox::No, QMessageBox::Cancel};
        for (int i = 0; i < 2; ++i) {
            Click(dlg, "Button1");
            EXPECT_EQ(messages.Last().toStdString(), "File " + Files + "New.ovp already exists.\rDo you want to overwrite ?");
            EXPECT_EQ(messages.LastKind(), TDlgKind::Confirmation);
            EXPECT_TRUE(dlg->isVisible());
        }
        dlg->findChild<QPlainTextEdit*>("txtDesc")->setPlainText("first\nsecond");
        messages.Answers = {QMessageBox::Yes};
        Click(dlg, "Button1");
    });
    ASSERT_TRUE(ShowNewProject(project, ""));

    EXPECT_EQ(project.FileName, Files + "New.ovp");
    EXPECT_EQ(project.Title, "Noname3");
    EXPECT_EQ(project.Description, "first\r\nsecond\r\n");
    EXPECT_TRUE(project.AutoCatalog);
    EXPECT_EQ(project.Picture.Width(), 40);
    EXPECT_EQ(project.Picture.Pixel(5, 5), Color32(200, 40, 40));
    // The size is asserted before the pixel test below, which reads the last pixel of a 40 x 30
    // mask.
    ASSERT_EQ(project.Mask.Width(), 40);
    ASSERT_EQ(project.Mask.Height(), 30);
    EXPECT_EQ(project.Mask.Pixel(39, 29), 0u);
    EXPECT_TRUE(project.Loaded);
    // Accepting only changes the project in memory, so it counts as loaded but still unsaved.
    EXPECT_FALSE(project.Saved);
    EXPECT_EQ(project.WaveParams[2].Speed, 33);  // the rest of the project stays
    EXPECT_EQ(ReadWholeFile(Files + "New.ovp"), "existing");  // the dialog writes no file
}

TEST_F(TPropertiesFixture, NewProjectWithoutFilesFolderAndCancel) {
    TProject project;
    FillProject(project);
    // Filled by the same routine as project, this is the reference for what Cancel must leave
    // untouched.
    TProject before;
    FillProject(before);

    WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
        // The proposed picture is shown; the "Files" folder does not exist.
        Click(dlg, "Button1");
        // The picture passed to the entry routine counts as chosen, so the missing folder is the
        // only thing left to complain about.
        EXPECT_EQ(messages.Last().toStdString(),
                  "Directory " + Files + " doesn't exist.\r\nPlease create a folder or change to an existing one.");
        Click(dlg, "Button2");
    });
    EXPECT_FALSE(ShowNewProject(project, Pictures + "a.bmp"));
    EXPECT_EQ(project.Title, before.Title);
    EXPECT_EQ(project.FileName, before.FileName);
    EXPECT_TRUE(project.Saved);
    EXPECT_TRUE(SameBitmap(project.Picture, before.Picture));
    EXPECT_TRUE(SameBitmap(project.Mask, before.Mask));
}

TEST_F(TPropertiesFixture, PictureChoiceIsChecked) {
    fs::create_directories(Files);
    TProject project;
    WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
        // Neither file is ever written, yet the message speaks of the format, so the refusal does
        // not depend on content. The .jpeg extension is refused just like .png.
        const std::string png = Pictures + "p.png", jpeg = Pictures + "p.jpeg";
        for (const std::string& path : {png, jpeg}) {
            dlg->ImageFileChosen(QString::fromStdString(path));
            EXPECT_EQ(messages.Last().toStdString(),
                      "Unable to load " + path + "\r\nUnsupported image format. Please load a JPEG or a Bitmap file.");
            EXPECT_EQ(messages.LastKind(), TDlgKind::Error);
        }
        // Both files are valid pictures; dropping two is refused as a whole rather than taking the
        // first.
        dlg->FilesDropped({QString::fromStdString(Pictures + "a.bmp"), QString::fromStdString(Pictures + "same.bmp")});
        EXPECT_EQ(messages.Last(), "You can drop only one image file at a time!");
        EXPECT_EQ(messages.LastKind(), TDlgKind::Plain);
        for (const char* bad : {"text.bmp", "zero.bmp"}) {
            dlg->FilesDropped({QString::fromStdString(Pictures + bad)});
            EXPECT_EQ(messages.Last(), "Unsupported image file, or not an image!") << bad;
            EXPECT_EQ(messages.LastKind(), TDlgKind::Plain);
            // Counting before the second attempt shows that the button's path adds exactly one
            // message of its own. The same bad file gives a Plain message when dropped and an
            // Error when chosen.
            const size_t count = messages.Messages.size();
            dlg->ImageFileChosen(QString::fromStdString(Pictures + bad));
            EXPECT_EQ(messages.Messages.size(), count + 1) << bad;
            EXPECT_EQ(messages.LastKind(), TDlgKind::Error) << bad;
        }
        // None of them became the picture.
        Edit(dlg, "txtFileName")->setText(QString::fromStdString(Files + "x.ovp"));
        // The name is valid and its folder exists, so this refusal proves that the failed choices
        // left no picture behind.
        Click(dlg, "Button1");
        EXPECT_EQ(messages.Last(), "You have to select an image before proceed !");

        // A new project has no size to match, so a 30 x 30 picture is accepted here, while
        // properties mode refuses it.
        dlg->FilesDropped({QString::fromStdString(Pictures + "other.bmp")});
        Click(dlg, "Button1");
    });
    ASSERT_TRUE(ShowNewProject(project, ""));
    EXPECT_EQ(project.Picture.Width(), 30);
}

TEST_F(TPropertiesFixture, SameSizePictureReplacesThePictureAndKeepsTheMask) {
    TProject project;
    FillProject(project);
    TBitmap32 mask;
    // A copy taken before the dialog runs, since the comparison needs the mask as it was.
    mask.Assign(project.Mask);

    WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Properties");
        EXPECT_TRUE(Edit(dlg, "txtFileName")->isReadOnly());
        EXPECT_FALSE(dlg->findChild<QPushButton*>("btnLoad")->isEnabled());
        EXPECT_FALSE(dlg->findChild<QCheckBox*>("cbCatalog")->isChecked());
        EXPECT_EQ(dlg->findChild<QPlainTextEdit*>("txtDesc")->toPlainText(), "line 1\nline 2");

        dlg->ImageFileChosen(QString::fromStdString(Pictures + "other.bmp"));
        EXPECT_EQ(messages.Last(), "New image size must be the same with the current image size.");
        // Dropping and choosing apply the same size rule but word the refusal differently, so both
        // texts are checked.
        dlg->FilesDropped({QString::fromStdString(Pictures + "other.bmp")});
        EXPECT_EQ(messages.Last(), "The new image size must be the same as the current image size.");
        EXPECT_EQ(messages.LastKind(), TDlgKind::Error);

        dlg->ImageFileChosen(QString::fromStdString(Pictures + "same.bmp"));
        // Still the two refusals from above: a picture of the right size is taken without a
        // message.
        EXPECT_EQ(messages.Messages.size(), 2u);
        Edit(dlg, "txtTitle")->setText("New title");
        dlg->findChild<QCheckBox*>("cbCatalog")->setChecked(true);
        Click(dlg, "Button1");
    });
    ShowProjectProperties(project);

    EXPECT_EQ(project.Picture.Pixel(0, 0), Color32(20, 180, 60));
    EXPECT_TRUE(SameBitmap(project.Mask, mask));
    EXPECT_EQ(project.Title, "New title");
    // The untouched description gets its CRLF breaks and its final break back, although the box
    // showed neither.
    EXPECT_EQ(project.Description, "line 1\r\nline 2\r\n");
    EXPECT_EQ(project.LegacySound, "old.wav");
    EXPECT_TRUE(project.AutoCatalog);
    EXPECT_EQ(project.FileName, Pictures + "project.ovp");
    EXPECT_FALSE(project.Saved);
}

TEST_F(TPropertiesFixture, CancelChangesNothing) {
    TProject project;
    FillProject(project);
    TProject before;
    FillProject(before);
    WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
        // Picture, title and description are all changed before Cancel, so a field written to the
        // project ahead of OK would show up below.
        dlg->ImageFileChosen(QString::fromStdString(Pictures + "same.bmp"));
        Edit(dlg, "txtTitle")->setText("Changed");
        dlg->findChild<QPlainTextEdit*>("txtDesc")->setPlainText("changed");
        Click(dlg, "Button2");
    });
    ShowProjectProperties(project);
    EXPECT_TRUE(SameBitmap(project.Picture, before.Picture));
    EXPECT_EQ(project.Title, before.Title);
    EXPECT_EQ(project.Description, before.Description);
    EXPECT_TRUE(project.Saved);
}

TEST_F(TPropertiesFixture, PlayerPropertiesUseNoPictureAndKeepThePlaylistFlagOff) {
    TProject project;
    FillProject(project);
    // Set to true so that the test can see the player's properties switch it off, not merely leave
    // it off.
    project.AutoCatalog = true;
    TProject before;
    FillProject(before);
    WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
        auto* cb = dlg->findChild<QCheckBox*>("cbCatalog");
        EXPECT_FALSE(cb->isEnabled());
        EXPECT_FALSE(cb->isChecked());
        // The choice is made on purpose and must have no effect: the project's picture is compared
        // with the untouched one after OK.
        dlg->ImageFileChosen(QString::fromStdString(Pictures + "same.bmp"));
        // Five pasted lines keep the first three.
        auto* desc = dlg->findChild<QPlainTextEdit*>("txtDesc");
        desc->clear();
        // One insertion of five lines, as a paste is, goes over the limit at a single stroke,
        // unlike the typing test, which passes it a line at a time.
        desc->insertPlainText("1\n2\n3\n4\n5");
        EXPECT_EQ(desc->toPlainText(), "1\n2\n3");
        Click(dlg, "Button1");
    });
    ShowPictureProperties(project);
    EXPECT_TRUE(SameBitmap(project.Picture, before.Picture));
    EXPECT_FALSE(project.AutoCatalog);
    EXPECT_EQ(project.Description, "1\r\n2\r\n3\r\n");
    EXPECT_EQ(project.Title, "Old title");
}

TEST_F(TPropertiesFixture, PropertiesRefuseAProjectWhoseFolderIsGone) {
    TProject project;
    FillProject(project);
    // This folder is never created, so properties mode runs into the same directory check as a new
    // project.
    project.FileName = Pictures + "gone/project.ovp";
    WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
        Edit(dlg, "txtTitle")->setText("Changed");
        Click(dlg, "Button1");
        EXPECT_EQ(messages.Last().toStdString(),
                  "Directory " + Pictures + "gone/ doesn't exist.\r\nPlease create a folder or change to an existing one.");
        EXPECT_TRUE(dlg->isVisible());
        Click(dlg, "Button2");
    });
    ShowProjectProperties(project);
    // The refused OK must not have copied the title before its check failed.
    EXPECT_EQ(project.Title, "Old title");
}

TEST_F(TPropertiesFixture, StoredTextsLeftAloneKeepTheirBytes) {
    TProject project;
    FillProject(project);
    project.Title = "Caf\xe9";                 // Windows-1252, as made on Windows
    // The hex escape ends at the t, which is no hex digit; a letter from a to f there would be
    // read as part of the number.
    project.Description = "\xe9t\xe9\r\n";
    WhenModal<TfmNewProject>([&](TfmNewProject* dlg) {
        EXPECT_EQ(Edit(dlg, "txtTitle")->text(), QString::fromUtf8("Café"));
        Click(dlg, "Button1");
    });
    ShowProjectProperties(project);
    // Still the single byte E9. Writing the shown text back as UTF-8 would give the two bytes C3
    // A9.
    EXPECT_EQ(project.Title, "Caf\xe9");
    EXPECT_EQ(project.Description, "\xe9t\xe9\r\n");
}

// Typing past the third line of the description: the fourth line goes and
// the dialog keeps working.
TEST_F(TPropertiesFixture, TypingAFourthDescriptionLineKeepsThree) {
    TProject project;
    EditDescription(project, [&](TfmNewProject* dlg, QPlainTextEdit* desc) {
        QTest::keyClicks(desc, "one");
        QTest::keyClick(desc, Qt::Key_Return);
        QTest::keyClicks(desc, "two");
        QTest::keyClick(desc, Qt::Key_Return);
        QTest::keyClicks(desc, "three");
        QTest::keyClick(desc, Qt::Key_Return);
        // The third Return opened a fourth line, which was removed at once, so the text ends
        // without a break.
        EXPECT_EQ(desc->toPlainText(), "one\ntwo\nthree");
        QTest::keyClick(desc, Qt::Key_Return);
        QTest::keyClicks(desc, "!");
        // The cursor stays at the end of the third line after the removal, so typing goes on
        // there.
        EXPECT_EQ(desc->toPlainText(), "one\ntwo\nthree!");
        // Home moves to the start of "three!", so the Return that follows splits off an empty
        // third line and makes "three!" the fourth, which is dropped.
        QTest::keyClick(desc, Qt::Key_Home);
        QTest::keyClick(desc, Qt::Key_Return);  // a line in between pushes the last one out
        EXPECT_EQ(desc->toPlainText(), "one\ntwo\n");
        // A single undo brings back both the split and the removed line, so the limit must not
        // cost the user text for good.
        QTest::keyClick(desc, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(desc->toPlainText(), "one\ntwo\nthree!");
        Edit(dlg, "txtTitle")->setFocus();
        QTest::keyClicks(Edit(dlg, "txtTitle"), "+");
        Click(dlg, "Button1");
    });
    EXPECT_EQ(project.Description, "one\r\ntwo\r\nthree!\r\n");
    EXPECT_EQ(project.Title, "Old title+");
}

// The description wraps its lines at the memo's width: a long line shows
// whole, without a horizontal scroll bar.
TEST_F(TPropertiesFixture, DescriptionWrapsLongLines) {
    TProject project;
    EditDescription(project, [&](TfmNewProject* dlg, QPlainTextEdit* desc) {
        QTest::keyClicks(desc, "A quiet lake at dawn with the mist rising over the water and pines");
        // Lets the layout and the scroll bars settle before they are measured.
        QApplication::processEvents();
        // Wrapping is only visual: the text remains one block of several layout lines, so a long
        // line does not use up the three-line limit.
        EXPECT_EQ(desc->document()->blockCount(), 1);
        EXPECT_GT(desc->document()->firstBlock().layout()->lineCount(), 1);
        // A maximum of 0 means there is nothing to scroll sideways, which holds whether or not the
        // bar is drawn.
        EXPECT_EQ(desc->horizontalScrollBar()->maximum(), 0);
        EXPECT_FALSE(desc->horizontalScrollBar()->isVisible());
        Click(dlg, "Button2");
    });
}
