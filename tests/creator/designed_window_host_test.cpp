// The designed-window host driven as a user drives it: windows of a
// hand-written designed-window file shown modally, their controls clicked
// (every action kind), the thumbnail grid's check boxes ticked, the
// per-user settings file read and written as the screensaver's name and
// first argument decide, and windows rendered into thumbnails.
#include "DesignedWindowHostFixture.h"

#include "FSettingWindow.h"
#include "OrvaneApplication.h"
#include "ReadOnlyFolder.h"
#include "TLabel.h"
#include "TEdit.h"
#include "TUpDown.h"
#include "UserFiles.h"
#include "uCommonUtil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <filesystem>

using namespace creatortest;

namespace {

// Drives a designed window from inside a callback that Show runs while the window is modal, so
// checks placed after Show see what its closing left behind, such as the saved picture index. The
// tests share the fixture's project, forms, message recorder and host hooks. A second Show within
// one test starts from the user file that the first one wrote, so the order of the Show calls
// matters. This first test also finds the window by a name in other letter case with blanks around
// it.
TEST_F(THostTest, ShowsTheWindowWithPlaceholdersTagsAndThePictures) {
    Show("  main\t", [&](TfmOVCOnfigWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Anna's Sea settings");
        EXPECT_EQ(w.size(), QSize(600, 400));
        EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
        // Tag bit 0 decides; other bits do not matter.
        EXPECT_TRUE(w.FindControl("lblHidden")->isHidden());
        for (const char* name : {"lblNext", "pnl", "img", "grid"}) EXPECT_FALSE(w.FindControl(name)->isHidden()) << name;
        auto* edit = qobject_cast<TEdit*>(w.FindControl("edt"));
        EXPECT_FALSE(edit->isReadOnly());
        EXPECT_EQ(edit->text(), "www.example.com");
        TOVThumbnail2& grid = Grid(w);
        ASSERT_EQ(grid.ItemCount(), 5);
        EXPECT_EQ(grid.Titles()[2], "Lake");
        EXPECT_EQ(Previewing(w), Project.FileList.Files[0]);
        // A click on a cell makes its picture current.
        const QRect cell = grid.CellRect(1, 0);
        // The click has to reach the viewport, because CellRect is used in the viewport's
        // coordinates. Selecting the cell moves both PictureIndex and the preview, which are
        // checked apart.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(w.PictureIndex, 1);
        EXPECT_EQ(Previewing(w), Project.FileList.Files[1]);
        // Rendering the preview proves that the second picture was really drawn; the file name
        // alone would match even if nothing had been painted.
        const QImage shown = Drawn(*w.FindControl("prv"));
        EXPECT_TRUE(ColorNear(shown.pixelColor(60, 45), Rgb(kColours[1])));
    });
}

// Texts filled in from the project show as typed: an "&" in them marks no
// accelerator letter, wherever a caption would take it for one. The
// program's message boxes take the product name as their caption; the
// window keeps its own caption.
TEST_F(THostTest, FilledTextsShowAsTyped) {
    // Both names hold an "&", so a filled text that went unescaped into a button would lose the
    // character and gain an underlined letter.
    Project.Setting.ProductName = "Sea & Sun";
    Project.Setting.Publisher = "Velmora & Co";
    const auto label = [](const char* name, int top, const char* more) {
        return Control("TLabel", name, 10, top, 1,
                       "    AutoSize = False\n    Width = 200\n    Caption = 'by <CompanyName>'\n" + std::string(more));
    };
    TOVForms forms;
    // The button mixes both cases: the "&" before Go is the form's own accelerator and must
    // survive, while the one brought in by the placeholder must not become a second. Hence "&Go
    // <CompanyName>" turns into "&Go Velmora && Co".
    forms.LoadFromText(Oui({{"object Texts: TForm\n  Caption = '<ScreensaverName> - Settings'\n"
                             "  ClientWidth = 300\n  ClientHeight = 200\n" +
                                 label("lblBy", 10, "") + label("lblPlain", 40, "    ShowAccelChar = False\n") +
                                 Control("TBitBtn", "btnBy", 10, 70, 1, "    Caption = '&Go <CompanyName>'\n") +
                                 Control("TCheckBox", "cbBy", 10, 100, 1, "    Caption = '<CompanyName>'\n") +
                                 Control("TEdit", "edtBy", 10, 130, 1, "    Text = '<CompanyName>'\n") + "end\n",
                             "0"}}));
    Show(forms, "Texts", [&](TfmOVCOnfigWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Sea & Sun - Settings");
        EXPECT_EQ(qobject_cast<QPushButton*>(w.FindControl("btnBy"))->text(), "&Go Velmora && Co");
        EXPECT_EQ(qobject_cast<QCheckBox*>(w.FindControl("cbBy"))->text(), "Velmora && Co");
        // A line edit gives "&" no special meaning, so doubling it here would show two of them;
        // the window title above is held to the same form.
        EXPECT_EQ(qobject_cast<QLineEdit*>(w.FindControl("edtBy"))->text(), "Velmora & Co");
        // Each label draws as a label holding the text as typed would.
        for (const char* name : {"lblBy", "lblPlain"}) {
            auto* shown = qobject_cast<TLabel*>(w.FindControl(name));
            ASSERT_NE(shown, nullptr) << name;
            EXPECT_EQ(shown->Caption(), "by Velmora & Co");
            // The reference label is a sibling with the same parent and geometry, so it inherits
            // the same font and background and any pixel difference comes from how the text is
            // drawn.
            TLabel typed(shown->parentWidget());
            // Switched off before the geometry is copied, so that setting the caption afterwards
            // cannot resize the label and spoil the pixel comparison.
            typed.SetAutoSize(false);
            typed.setGeometry(shown->geometry());
            typed.SetShowAccelChar(false);
            typed.SetCaption(QStringLiteral("by Velmora & Co"));
            typed.show();
            EXPECT_EQ(Drawn(*shown), Drawn(typed)) << name;
        }
    });
    // The product name goes into the application's own title and stays there after the window has
    // closed. Qt's display name must stay at its default, since on some platforms Qt appends it to
    // window captions.
    EXPECT_EQ(TOrvaneApplication::Title(), "Sea & Sun");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    // The application object outlives this test, so the title is cleared to keep it out of the
    // message captions of later tests.
    static_cast<TOrvaneApplication*>(QCoreApplication::instance())->SetTitle(QString());
}

// "MaximizeOnShow" fills the screen for a window of fixed size and for one
// without a border too.
TEST_F(THostTest, MaximizeOnShowFillsTheScreenWhateverTheBorder) {
    TOVForms forms;
    forms.LoadFromText(Oui({{"object Fixed: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n"
                             "  MaximizeOnShow = True\nend\n",
                             "0"},
                            {"object Bare: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n  NoFrame = True\n"
                             "  MaximizeOnShow = True\nend\n",
                             "0"}}));
    for (const char* name : {"Fixed", "Bare"}) {
        Show(forms, name, [&](TfmOVCOnfigWindow& w) {
            const QSize screen = w.screen()->availableGeometry().size();
            // Maximizing is carried out by the window system and may finish after the window is
            // shown, so the size is polled for instead of read once.
            EXPECT_TRUE(WaitUntil([&] { return w.frameGeometry().size() == screen; }))
                << name << ": " << w.frameGeometry().width() << " x " << w.frameGeometry().height();
            EXPECT_TRUE(w.isMaximized()) << name;
            // No fixed size holds it back (a window manager keeps to it).
            EXPECT_GE(w.maximumWidth(), screen.width()) << name;
            EXPECT_GE(w.maximumHeight(), screen.height()) << name;
        });
    }
}

TEST_F(THostTest, NextAndPreviousStayInsideThePictures) {
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblPrev");
        EXPECT_EQ(w.PictureIndex, 0);
        // Six steps over five pictures: the index climbs from 0 to 4 and the surplus clicks leave
        // it there, without wrapping round to the first picture.
        for (int i = 0; i < 6; ++i) Click(w, "lblNext");
        EXPECT_EQ(w.PictureIndex, 4);
        EXPECT_EQ(Previewing(w), Project.FileList.Files[4]);
        Click(w, "lblPrev");
        EXPECT_EQ(w.PictureIndex, 3);
        // A push button runs no action; the same action on a button with a
        // picture runs.
        Click(w, "btnPlain");
        EXPECT_EQ(w.PictureIndex, 3);
        Click(w, "btnBit");
        EXPECT_EQ(w.PictureIndex, 4);
    });
    // The window above ended on index 4, which closing it saved. With the list now empty that
    // index fits no picture, so the next window has to fall back to 0 and its actions must cope
    // with having nothing to act on.
    Project.FileList.Clear();
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblNext");
        Click(w, "lblShow");
        Click(w, "lblPrev");
        EXPECT_EQ(w.PictureIndex, 0);
        EXPECT_EQ(Previewing(w), "");
    });
    // Covers both windows: in the first the play action was not clicked, and in the second lblShow
    // was clicked with no picture to hand over.
    EXPECT_TRUE(Previewed.empty());
}

TEST_F(THostTest, ShowWindowNestsAndCloseEndsOnlyItsOwnWindow) {
    Show("Main", [&](TfmOVCOnfigWindow& main) {
        std::vector<std::string> nested;
        // The handler must be in place before the click, because opening a modal window keeps the
        // click from returning until that window has closed. The same order holds wherever
        // WhenModal is used.
        WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* other) {
            nested.push_back(other->objectName().toStdString());
            EXPECT_NE(other, &main);
            EXPECT_TRUE(other->windowFlags() & Qt::FramelessWindowHint);  // NoFrame wins over Sizeable
            // The nested window works on the same project object as the outer one, and the host's
            // pointer to it stays set while either is open.
            EXPECT_EQ(DesignedWindowHost().Project, &Project);
            Click(*other, "lblBack");
            EXPECT_TRUE(other->isVisible());  // closes once the click is handled
        });
        Click(main, "lblOther");
        // The same window's action opens a second instance over the first.
        WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* second) {
            nested.push_back(second->objectName().toStdString());
            // Two windows of the same name are open at this point, so the object name cannot tell
            // them apart; comparing addresses shows that a new instance was made.
            EXPECT_NE(second, &main);
            Click(*second, "lblClose");
        });
        Click(main, "lblSelf");
        // Proves that both handlers ran, and in this order. Without it a window that failed to
        // open would skip the checks inside its handler unnoticed.
        EXPECT_EQ(nested, (std::vector<std::string>{"Other", "Main"}));
        EXPECT_TRUE(main.isVisible());
        // An unknown window: a message, no window.
        Click(main, "lblMissing");
        EXPECT_NE(Messages.Last().indexOf("NoSuchWindow"), -1) << Messages.Last().toStdString();
        Click(main, "lblClose");
        // Closing is deferred until the click has been handled, so the window is still visible
        // right after it. The next line runs the event loop until the close takes effect.
        EXPECT_TRUE(main.isVisible());
        QTRY_VERIFY(!main.isVisible());
    });
    // The host's project pointer is cleared once the outermost window has ended, so nothing can
    // reach the project through it between windows.
    EXPECT_EQ(DesignedWindowHost().Project, nullptr);
}

TEST_F(THostTest, OpenURLOpensOnlyWebAndMailAddresses) {
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblWeb");
        Click(w, "lblFile");
    });
    EXPECT_EQ(Opened, std::vector<std::string>{"http://www.example.com"});
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_NE(Messages.Last().indexOf("file:///etc/passwd"), -1);
    EXPECT_NE(Messages.Last().indexOf("only web pages"), -1);

    // The desktop could not open it.
    DesignedWindowHost().OpenAddress = [](const QUrl&) { return false; };
    // The opener now reports failure, which must reach the user as a message and not be swallowed;
    // the wording differs from that of a refused address.
    Show("Main", [&](TfmOVCOnfigWindow& w) { Click(w, "lblWeb"); });
    EXPECT_NE(Messages.Last().indexOf("could not be opened"), -1);

    const struct {
        const char* Parameter;
        const char* Opened;  // "" when refused
    } cases[] = {
        {"https://example.com/a?b=c", "https://example.com/a?b=c"},
        {" HTTP://Example.com\r\n", "http://example.com"},
        {"www.example.com/x y", "http://www.example.com/x%20y"},
        {"example.com:8080/shop", "http://example.com:8080/shop"},
        {"mailto:anna@example.com", "mailto:anna@example.com"},
        {"mailto:anna@example.com?Subject=Hi&body=a%20b&cc=c@example.com&BCC=d@example.com",
         "mailto:anna@example.com?Subject=Hi&body=a%20b&cc=c@example.com&BCC=d@example.com"},
        {"mailto:a@b?attach=~/.ssh/id_rsa", ""},
        {"mailto:a@b?subject=x&Attachment=/etc/passwd", ""},
        {"mailto:a@b?%61ttach=/etc/passwd", ""},
        {"mailto:a@b?to=c@d", ""},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"C:\\Windows\\calc.exe", ""},
        {"javascript:alert(1)", ""},
        {"smb://server/share", ""},
        {"ftp://example.com", ""},
        {"mailto:", ""},
        {"http://", ""},
        {"", ""},
        {" ", ""},
    };
    // A refused address comes back as an empty URL, which prints as "", so one comparison covers
    // both outcomes. The fully encoded form keeps escapes such as "%20" visible.
    for (const auto& c : cases) EXPECT_EQ(OpenableAddress(c.Parameter).toString(QUrl::FullyEncoded).toStdString(), c.Opened) << c.Parameter;
}

TEST_F(THostTest, PreviewSelectedFilePlaysTheCurrentPicture) {
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblNext");
        Click(w, "lblShow");
    });
    // One Next from the first picture gives index 1, and the play action hands over that picture's
    // file name.
    EXPECT_EQ(Previewed, std::vector<std::string>{Project.FileList.Files[1]});
    // Without a slideshow to play it, nothing happens.
    DesignedWindowHost().PreviewFile = nullptr;
    // An unset PreviewFile hook is a normal state, so the click has to be ignored without calling
    // through it and without a message.
    Show("Main", [&](TfmOVCOnfigWindow& w) { Click(w, "lblShow"); });
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(THostTest, SetAsWallpaperAsksAndWritesTheCurrentPicture) {
    // The bitmap's name is the screensaver's whole file name with ".bmp" added, extension
    // included, and it lies in the user's folder for that screensaver.
    const std::string bmp = GetUserSaverDir(Dir.Path().string()) + "Sea.scr.bmp";
    EXPECT_EQ(WallpaperFileName(), bmp);
    Messages.Answers = {QMessageBox::No};
    Show("Main", [&](TfmOVCOnfigWindow& w) { Click(w, "lblWall"); });
    EXPECT_EQ(Messages.Texts, std::vector<std::string>{
                                  "You are about to set selected picture as a wallpaper.\r\nDo you want to proceed?"});
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Confirmation);
    // Answering No must leave no file at all, so the question has to come before anything is
    // written.
    EXPECT_FALSE(std::filesystem::exists(bmp));
    // Yes, on the water project: its picture.
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblNext");
        Click(w, "lblNext");
        Click(w, "lblWall");
    });
    // The file is loaded again to check its content: two steps from index 0 select the third
    // picture, whose size is kept at 80 by 60 and whose colour is sampled in the middle.
    TBitmap32 written;
    LoadPictureFile(bmp, written);
    EXPECT_EQ(written.Width(), 80);
    EXPECT_EQ(written.Height(), 60);
    EXPECT_TRUE(ColorNear(Rgb(written.Pixel(40, 30)), Rgb(kColours[2])));
    // A picture that cannot be read: said in plain words.
    WriteWholeFile(Project.FileList.Files[0], "no picture");
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        // The window reopens on index 2, saved when the previous one closed, so two steps back
        // reach index 0, whose file has just been overwritten with text.
        for (int i = 0; i < 2; ++i) Click(w, "lblPrev");
        Click(w, "lblWall");
    });
    EXPECT_NE(Messages.Last().indexOf("could not be read"), -1) << Messages.Last().toStdString();

    // A program that names a folder of the user's writes it there.
    DesignedWindowHost().WallpaperFolder = Dir / "user/";
    Messages.Answers = {QMessageBox::Yes};
    // Starts on index 0, where the failed attempt ended, so two steps forward choose a picture
    // that can still be read.
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblNext");
        Click(w, "lblNext");
        Click(w, "lblWall");
    });
    EXPECT_TRUE(std::filesystem::exists(Dir / "user/Sea.scr.bmp")) << Messages.Last().toStdString();
}

TEST_F(THostTest, FavouritesAndTheCurrentPictureGoToTheUserFile) {
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        TOVThumbnail2& grid = Grid(w);
        // With no favourites saved yet, all five pictures start ticked.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(grid.GetChecked(i));
        ClickCheckBox(grid, 1);
        ClickCheckBox(grid, 4);
        EXPECT_FALSE(grid.GetChecked(4));
        // Ticking a box also makes its picture current: the click on cell 4 moved the index to 4,
        // so one step back gives 3. Had the index stayed at 0, the step would have left it there.
        Click(w, "lblPrev");
        EXPECT_EQ(w.PictureIndex, 3);
    });
    EXPECT_EQ(IniValue("Setting", "Index"), "3");
    // The section holds the pictures that are not favourites, as bare indexes used for keys. A
    // missing key therefore means ticked, which is why a fresh user sees every box ticked.
    EXPECT_EQ(ReadIniSnapshot(Ini()).ReadSection("Files"), (std::vector<std::string>{"1", "4"}));
    // Keys that are not indexes of the list are ignored, and dropped when
    // the favourites are saved again.
    TMemIniFile ini(Ini());
    // With five pictures the valid keys run from 0 to 4, so "9" is out of range and "x" is no
    // number. Neither may disturb the reading of the real keys beside them.
    ini.WriteString("Files", "9", "");
    ini.WriteString("Files", "x", "");
    // TMemIniFile holds its changes in memory, so without this call the window would read the old
    // file.
    ini.UpdateFile();
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        EXPECT_EQ(w.PictureIndex, 3);
        EXPECT_EQ(Previewing(w), Project.FileList.Files[3]);
        EXPECT_EQ(Grid(w).ItemIndex(), 3);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Grid(w).GetChecked(i), i != 1 && i != 4) << i;
    });
    // No box was touched, yet the stray keys are gone: closing rewrites the section from the
    // grid's state and does not merge it with what was there.
    EXPECT_EQ(ReadIniSnapshot(Ini()).ReadSection("Files"), (std::vector<std::string>{"1", "4"}));

    // An index outside the pictures starts on the first.
    for (const char* index : {"5", "-1", "x"}) {
        // The bad value is written anew in each round, because closing the window saves the index
        // it really used, 0, over it.
        TMemIniFile bad(Ini());
        bad.WriteString("Setting", "Index", index);
        bad.UpdateFile();
        Show("Main", [&](TfmOVCOnfigWindow& w) { EXPECT_EQ(w.PictureIndex, 0) << index; });
    }
}

TEST_F(THostTest, AnExeWithoutSlashCNeitherReadsNorWritesTheUserFile) {
    // The file holds values that differ from the defaults, so reading it by mistake would show at
    // once: index 2 instead of 0.
    WriteWholeFile(Ini(), "[Setting]\r\nIndex=2\r\nSpeed=3\r\n[Files]\r\n0=\r\n");
    const std::string before = ReadWholeFile(Ini());
    StartAs("Sea.exe");
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        EXPECT_EQ(w.PictureIndex, 0);
        EXPECT_FALSE(Grid(w).GetChecked(0));  // the check marks stay as the grid made them
        // The tick and the step that follows change exactly what closing would normally save,
        // which makes the unchanged file below a meaningful result.
        ClickCheckBox(Grid(w), 3);
        Click(w, "lblNext");
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* dialog) {
            EXPECT_FALSE(dialog->Button1->isEnabled());
            QTest::keyClick(dialog->tbSpeed, Qt::Key_Right);
            // Return normally triggers a dialog's OK button; since that button is disabled the
            // dialog must stay open, and Button2 is then needed to end it.
            QTest::keyClick(dialog, Qt::Key_Return);  // OK is disabled: nothing
            EXPECT_TRUE(dialog->isVisible());
            QTest::mouseClick(dialog->Button2, Qt::LeftButton);
        });
        Click(w, "shpSettings");
    });
    // Compared as whole text, so even a rewrite with the same values in another layout would be
    // noticed.
    EXPECT_EQ(ReadWholeFile(Ini()), before);
    EXPECT_FALSE(std::filesystem::exists(Dir / "Sea.exe.ini"));
    // With "/C" it is in use.
    StartAs("Sea.exe", "/c");
    // The same file now takes effect, with the switch given in lower case: index 2 is restored,
    // and the key "0" unticks the first picture while the second stays ticked.
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        EXPECT_EQ(w.PictureIndex, 2);
        EXPECT_FALSE(Grid(w).GetChecked(0));
        EXPECT_TRUE(Grid(w).GetChecked(1));
    });
}

TEST_F(THostTest, TheSettingsDialogShowsAndKeepsTheUserSettings) {
    // The slider works in positions of a speed table, not in speeds: 140 sits at position 12 and
    // 160 at position 13, which is the single step made by the Right key below.
    Project.Setting.Speed = 140;  // index 12
    Project.Setting.Duration = 45;
    Project.Setting.Stretch = true;
    Project.Setting.Proportional = true;
    Project.Setting.Music = false;
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* d) {
            EXPECT_EQ(d->windowTitle(), "Settings");
            EXPECT_TRUE(d->Button1->isEnabled());
            EXPECT_EQ(d->cbImageSize->currentText(), "Stretch-Proportional");
            EXPECT_EQ(d->tbSpeed->value(), 12);
            EXPECT_EQ(d->txtDuration->text(), "45");
            EXPECT_FALSE(d->cbMusic->isChecked());
            // The user changes them.
            QTest::keyClick(d->cbImageSize, Qt::Key_Up);
            // End jumps to the last entry whatever was selected before, so the expected value, 3,
            // does not depend on the starting mode.
            QTest::keyClick(d->cbShowImageMode, Qt::Key_End);
            QTest::keyClick(d->tbSpeed, Qt::Key_Right);
            ClickBox(d->cbMusic);
            ClickBox(d->cbDirectX);
            QTest::keyClick(d->cbImageQuality, Qt::Key_End);
            // Selecting the old text first makes the typed digits replace "45"; otherwise they
            // would be added to it. The Up key then steps the number by one, from 90 to 91.
            d->txtDuration->selectAll();
            QTest::keyClicks(d->txtDuration, "90");
            QTest::keyClick(d->txtDuration, Qt::Key_Up);
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        });
        Click(w, "shpSettings");
        // Cancel writes nothing.
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* d) {
            // The sound box is changed before Escape so that a wrongly saved cancel would show up
            // as Sound=0 in the text compared below.
            ClickBox(d->cbSound);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        Click(w, "shpSettings");
    });
    const std::string written = ReadWholeFile(Ini());
    // Searching backwards from position 0 can match at the very start alone, so this tests a
    // prefix and leaves room for further sections. Values are stored as control positions:
    // ImageSize=1 is one entry above the starting "Stretch-Proportional", and Speed=13 is the
    // slider's place. Index comes last because closing the window adds it after the dialog has
    // saved.
    EXPECT_EQ(written.rfind("[Setting]\r\nImageSize=1\r\nImageMode=3\r\nSpeed=13\r\nSound=1\r\nMusic=1\r\nTransition=1\r\n"
                            "Duration=91\r\nDirectX=0\r\nDirectXQuality=2\r\nIndex=0\r\n",
                            0),
              0u)
        << written;
    // The next window lays them over the project's settings.
    Show("Main", [&](TfmOVCOnfigWindow&) {});
    EXPECT_EQ(Project.Setting.ShowImageMode, 3);
    // The stored position 13 is turned back into a speed through the table.
    EXPECT_EQ(Project.Setting.Speed, 160);
    EXPECT_EQ(Project.Setting.Duration, 91);
    // The single stored ImageSize spreads over two flags: entry 1 stretches without keeping
    // proportions, whereas the project began with both set.
    EXPECT_TRUE(Project.Setting.Stretch);
    EXPECT_FALSE(Project.Setting.Proportional);
    EXPECT_TRUE(Project.Setting.Music);
    EXPECT_TRUE(Project.Setting.DirectX);  // DirectX is the slideshow's own
}

// Installed where the user cannot write (the screensaver's folder mounted
// read-only, which stops root too, with settings that came with it): a
// speed changed in the settings dialog is there when the dialog opens at the
// next start, with the setting that came with it; the current picture is
// kept and a picture made the wallpaper is written. All of it goes to the
// user's folder for the screensaver; the file beside it stays as it came.
TEST_F(THostTest, AReadOnlyInstallKeepsTheUsersChoices) {
    const std::string folder = Dir / "savers/";
    std::filesystem::create_directories(folder);
    const std::string shipped = "[Setting]\r\nDuration=45\r\n";
    // The settings that came with the screensaver have to be written before the folder is made
    // read-only, as nothing can be added afterwards.
    WriteWholeFile(folder + "Sea.ini", shipped);
    DesignedWindowHost().StartedAs = folder + "Sea.scr";
    // The object keeps the folder read-only for as long as it lives, so it is a named variable of
    // the test and not a temporary.
    const TReadOnlyFolder readOnly(folder);
    // Making such a folder can fail on some machines. The test is then skipped with the reason,
    // since with a writable folder it would prove nothing.
    if (!readOnly.Made()) GTEST_SKIP() << readOnly.Why();

    int chosen = -1;
    Messages.Answers = {QMessageBox::Yes};  // the wallpaper
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        WhenModal<TfmSettingWindow>([&chosen](TfmSettingWindow* d) {
            EXPECT_EQ(d->txtDuration->text(), "45");
            QTest::keyClick(d->tbSpeed, Qt::Key_Right);
            // The resulting position is remembered instead of assumed, so the later comparison
            // holds whatever speed the project starts with.
            chosen = d->tbSpeed->value();
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        });
        Click(w, "shpSettings");
        Click(w, "lblNext");
        Click(w, "lblWall");
    });
    int shown = -1;
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        EXPECT_EQ(w.PictureIndex, 1);
        WhenModal<TfmSettingWindow>([&shown](TfmSettingWindow* d) {
            shown = d->tbSpeed->value();
            // The duration was never changed by the user, so it must still come through from the
            // shipped file although a user file now exists.
            EXPECT_EQ(d->txtDuration->text(), "45");
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
        Click(w, "shpSettings");
    });
    EXPECT_EQ(shown, chosen);
    // The wallpaper question is the one message expected; a failed save of the settings or of the
    // index would have added another.
    EXPECT_EQ(Messages.Texts, std::vector<std::string>{
                                  "You are about to set selected picture as a wallpaper.\r\nDo you want to proceed?"});
    EXPECT_TRUE(std::filesystem::exists(GetUserSaverDir(folder) + "Sea.scr.bmp"));
    EXPECT_EQ(ReadWholeFile(folder + "Sea.ini"), shipped);
}

TEST_F(THostTest, AUserSpeedOutsideTheTableLeavesTheProjectsSpeed) {
    Project.Setting.Speed = 75;
    // Speed is a position in the table, and 25 lies beyond its end. The bad value must not spoil
    // its neighbour: ImageSize=0 in the same section still applies and turns stretching off.
    WriteWholeFile(Ini(), "[Setting]\r\nSpeed=25\r\nImageSize=0\r\n");
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* d) {
            // Position 7 is where the project's own speed of 75 sits, so the dialog falls back to
            // that and not to an end of the slider.
            EXPECT_EQ(d->tbSpeed->value(), 7);
            EXPECT_EQ(d->cbImageSize->currentIndex(), 0);
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
        Click(w, "shpSettings");
    });
    EXPECT_EQ(Project.Setting.Speed, 75);
    EXPECT_FALSE(Project.Setting.Stretch);
}

TEST_F(THostTest, AUserFileThatCannotBeWrittenIsReportedInPlainWords) {
    // A directory of that name makes writing fail without touching permissions, so the test works
    // for root as well.
    std::filesystem::create_directory(Ini());  // in the way of the file
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* d) { QTest::mouseClick(d->Button1, Qt::LeftButton); });
        Click(w, "shpSettings");
        // An ASSERT inside the callback leaves the callback alone, not the test, so the window
        // still closes and the count after it is checked too.
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_TRUE(Messages.Last().startsWith("Your settings could not be saved.")) << Messages.Last().toStdString();
    });
    // Saving happens twice, once when the dialog is accepted and once when the window closes. Each
    // failure is reported with its own wording, and the first does not suppress the second.
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_TRUE(Messages.Last().startsWith("Your choices could not be saved.")) << Messages.Last().toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(Ini()));
}

TEST_F(THostTest, UnknownWindowsAndBadFormTextsRaiseInPlainWords) {
    const struct {
        std::string Oui;
        std::string Name;
        const char* Part;
    } cases[] = {
        {Oui({{kSquareForm, "0"}}), "Main", "no window named \"Main\""},
        {Oui({{"object W: TForm\n  object l: TLabel\n    Left = 'x'\n  end\nend\n", "0"}}), "W", "cannot be shown: "},
        {Oui({{"object W: TForm\n  object x: TFoo\n  end\nend\n", "0"}}), "W", "TFoo"},
        // A name from a file quoted as text: no raw control or non-text bytes.
        {Oui({{kSquareForm, "0"}}), std::string("M\x01\x02\xff", 4), "no window named \"M??\xc3\xbf\"."},
    };
    for (const auto& c : cases) {
        // Loading must succeed even for the faulty forms. It stands outside the try block so that
        // an error raised here would fail the test instead of passing for the expected one.
        Forms.LoadFromText(c.Oui);
        try {
            ShowConfigWindow(Forms, Project, c.Name);
            ADD_FAILURE() << "no error for " << c.Name;
        } catch (const EOrvaneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Part), std::string::npos) << e.what();
        }
    }
    // A failed attempt must not leave a modal window behind, as that would block input to all
    // later ones.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(THostTest, ThumbnailsHaveTheWindowsShapeAndLook) {
    // The box is 240 by 160 and the tighter side decides. 640 x 480 is limited by its height: 640
    // * 160 / 480 = 213.3, giving 213. 300 x 100 is limited by its width, giving 240 x 80. Small
    // windows are enlarged: 45 x 64 gives 45 * 160 / 64 = 112.5, which ends as 112. A zero side
    // gives an empty size and must not divide by zero.
    const struct {
        int W, H, TW, TH;
    } sizes[] = {{600, 400, 240, 160}, {400, 400, 160, 160}, {640, 480, 213, 160}, {300, 100, 240, 80},
                 {100, 300, 53, 160},  {90, 200, 72, 160},   {45, 64, 112, 160}, {0, 10, 0, 0}};
    for (const auto& s : sizes) EXPECT_EQ(ThumbnailSize(s.W, s.H), QSize(s.TW, s.TH)) << s.W << " x " << s.H;

    QWidget panel;
    DesignedWindowHost().ThumbnailParent = &panel;
    QImage image;
    int w = 0, h = 0;
    // In this mode the call draws into the image and returns without waiting for a user. The two
    // numbers report the window's own size, not that of the thumbnail.
    ShowDesignedWindow(Forms, Project, "Main", true, image, w, h);
    EXPECT_EQ(QSize(w, h), QSize(600, 400));
    EXPECT_EQ(image.size(), QSize(240, 160));
    ShowDesignedWindow(Forms, Project, "square", true, image, w, h);
    EXPECT_EQ(QSize(w, h), QSize(400, 400));
    // An ASSERT, because sampling a pixel of an image with the wrong size could fall outside it.
    ASSERT_EQ(image.size(), QSize(160, 160));
    EXPECT_TRUE(ColorNear(image.pixelColor(80, 80), QColor(255, 0, 0)));
    EXPECT_TRUE(panel.findChildren<TfmOVCOnfigWindow*>().empty());  // freed after drawing
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The sample designed windows as a screensaver shows them.
TEST_F(THostTest, CoolBlueWindowsShowTheProjectsPictures) {
    TOVForms coolBlue;
    coolBlue.LoadFromFile(SourceDir() + "/creator-runtime/GUI/CoolBlue.oui");
    Project.Setting.Publisher = "Velmora";
    Show(coolBlue, "MainWindow", [&](TfmOVCOnfigWindow& main) {
        TfmOVCOnfigWindow* w = &main;
        EXPECT_EQ(w->windowTitle(), "Anna's Sea - Settings");
        auto* grid = qobject_cast<TOVThumbnail2*>(w->FindControl("thbPictures"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->ItemCount(), 5);
        EXPECT_EQ(qobject_cast<TOVPreview*>(w->FindControl("prvCurrent"))->FileName(), Project.FileList.Files[0]);
        Click(*w, "btnNext");
        EXPECT_EQ(w->PictureIndex, 1);
        // Set up before btnAbout is clicked; the link in the nested window is followed first,
        // since OK ends that window.
        WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* about) {
            EXPECT_EQ(about->windowTitle(), "About Anna's Sea");
            Click(*about, "lblLink");
            Click(*about, "lblOK");
        });
        Click(*w, "btnAbout");
        WhenModal<TfmSettingWindow>([&](TfmSettingWindow* d) {
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
        Click(*w, "lblSettings");
        QTest::mouseClick(qobject_cast<QPushButton*>(w->FindControl("btnClose")), Qt::LeftButton);
    });
    EXPECT_EQ(Opened, std::vector<std::string>{"http://www.example.com"});
    // The one step made by btnNext was saved on closing, so this form's own buttons take the same
    // route as the hand-written ones.
    EXPECT_EQ(IniValue("Setting", "Index"), "1");
    // The creator's small preview of it.
    QImage thumbnail;
    int w = 0, h = 0;
    ShowDesignedWindow(coolBlue, Project, "MainWindow", true, thumbnail, w, h);
    EXPECT_EQ(QSize(w, h), QSize(560, 430));
    // Height is the limit here: 560 * 160 / 430 = 208.4, cut to 208.
    EXPECT_EQ(thumbnail.size(), QSize(208, 160));
    EXPECT_TRUE(ColorNear(thumbnail.pixelColor(150, 5), QColor(0x1C, 0x54, 0xA0), 8));  // the header
}

}  // namespace
