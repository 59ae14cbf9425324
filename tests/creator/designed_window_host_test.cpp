// The designed-window host driven as a user drives it: windows of a
// hand-written designed-window file shown modally, their controls clicked
// (every action kind), the thumbnail grid's check boxes ticked, the
// per-user settings file read and written as the screensaver's name and
// first argument decide, and windows rendered into thumbnails.
#include "ActionAddress.h"
#include "CreatorGuiTestKit.h"
#include "DesignedWindowHost.h"
#include "FOVConfigWindow.h"
#include "FSettingWindow.h"
#include "IniFile.h"
#include "TEdit.h"
#include "TUpDown.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"
#include "uOVForms.h"
#include "uOVPreview.h"
#include "uOVThumbnail2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr TColor32 kColours[] = {Color32(220, 30, 30), Color32(30, 200, 60), Color32(40, 60, 220),
                                 Color32(240, 220, 40), Color32(200, 40, 200)};

// One line per "\n"; empty lines kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// A designed-window file of windows given as form text and action text.
std::string Oui(const std::vector<std::pair<std::string, std::string>>& windows) {
    std::string out = std::to_string(windows.size()) + "\r\n";
    for (const auto& [form, actions] : windows) {
        for (const std::string& text : {form, actions}) {
            const std::vector<std::string> lines = Lines(text);
            out += std::to_string(lines.size()) + "\r\n";
            for (const std::string& l : lines) out += l + "\r\n";
        }
        out += "0\r\n";
    }
    return out;
}

// An action text: five lines per action.
std::string Actions(const std::vector<std::tuple<const char*, int, std::string>>& actions) {
    std::string out = std::to_string(actions.size()) + "\n";
    for (const auto& [name, kind, param] : actions) out += std::string(name) + "\n" + std::to_string(kind) + "\n" + param + "\n\n\n";
    return out;
}

std::string Control(const char* cls, const char* name, int left, int top, int tag = 1, const std::string& more = "") {
    return "  object " + std::string(name) + ": " + cls + "\n    Left = " + std::to_string(left) + "\n    Top = " +
           std::to_string(top) + "\n    Width = 80\n    Height = 16\n    Tag = " + std::to_string(tag) + "\n" + more +
           "  end\n";
}

std::string Label(const char* name, int top, int tag = 1) {
    return Control("TLabel", name, 500, top, tag, "    AutoSize = False\n    Caption = '" + std::string(name) + "'\n");
}

const std::string kMainForm =
    "object Main: TForm\n  Caption = '<ScreensaverName> settings'\n  ClientWidth = 600\n  ClientHeight = 400\n"
    "  ShowButtons = True\n  Visible = False\n  OnShow = FormShow\n"
    "  object grid: TOVThumbnail2\n    Left = 0\n    Top = 0\n    Width = 350\n    Height = 250\n"
    "    ShowCheckBox = True\n    Tag = 1\n  end\n"
    "  object prv: TOVPreview\n    Left = 360\n    Top = 0\n    Width = 120\n    Height = 90\n    Tag = 1\n  end\n" +
    Label("lblPrev", 0) + Label("lblNext", 20) + Control("TMyShape", "shpSettings", 500, 40) + Label("lblClose", 60) +
    Label("lblOther", 80) + Label("lblSelf", 100) + Label("lblWeb", 120) + Label("lblFile", 140) +
    Label("lblWall", 160) + Label("lblShow", 180) + Label("lblMissing", 200) + Label("lblHidden", 220, 0) +
    Control("TButton", "btnPlain", 360, 260) + Control("TBitBtn", "btnBit", 360, 290) +
    Control("TPanel", "pnl", 360, 320, 3) + Control("TImage", "img", 360, 340, 5) +
    Control("TEdit", "edt", 360, 360, 1, "    ReadOnly = True\n    Text = '<Website>'\n") + "end\n";

const std::string kMainActions = Actions({{"lblPrev", 3, ""},
                                          {"lblNext", 2, ""},
                                          {"shpSettings", 5, ""},
                                          {"lblClose", 6, ""},
                                          {"lblOther", 1, "Other"},
                                          {"lblSelf", 1, " main "},
                                          {"lblWeb", 0, "<Website>"},
                                          {"lblFile", 0, "file:///etc/passwd"},
                                          {"lblWall", 9, ""},
                                          {"lblShow", 4, ""},
                                          {"lblMissing", 1, "NoSuchWindow"},
                                          {"btnPlain", 2, ""},
                                          {"btnBit", 2, ""},
                                          {"lblNext", 3, ""}});  // a second action of a name never runs

const std::string kOtherForm = "object Other: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n  NoFrame = True\n"
                               "  Sizeable = True\n" +
                               Control("TLabel", "lblBack", 10, 10, 1, "    AutoSize = False\n") + "end\n";

const std::string kSquareForm = "object Square: TForm\n  ClientWidth = 400\n  ClientHeight = 400\n  Color = clRed\nend\n";

struct THostTest : ::testing::Test {
    THostTest() {
        unsetenv("XDG_CURRENT_DESKTOP");  // no desktop command runs for the wallpaper
        for (int i = 0; i < 5; ++i) {
            const std::string path = i == 2 ? Dir / "c.ovp" : Dir / (std::string(1, char('a' + i)) + ".bmp");
            if (i == 2)
                WriteProject(path, 80, 60, kColours[i], "Lake");
            else
                WriteBmp(path, 64, 48, kColours[i]);
            Project.FileList.Add(path, true);
        }
        Project.Setting.ProductName = "Anna's Sea";
        Project.Setting.Website = "www.example.com";
        Forms.LoadFromText(Oui({{kMainForm, kMainActions},
                                {kOtherForm, Actions({{"lblBack", 6, ""}})},
                                {kSquareForm, "0"}}));
        StartAs("Sea.scr");
        TDesignedWindowHost& host = DesignedWindowHost();
        host.OpenAddress = [this](const QUrl& url) {
            Opened.push_back(url.toString().toStdString());
            return true;
        };
        host.PreviewFile = [this](TOVCProject& project, const std::string& file) {
            EXPECT_EQ(&project, &Project);
            Previewed.push_back(file);
        };
    }
    ~THostTest() override { DesignedWindowHost() = TDesignedWindowHost(); }

    void StartAs(const std::string& name, const std::string& firstArgument = "") {
        DesignedWindowHost().StartedAs = Dir / name;
        DesignedWindowHost().FirstArgument = firstArgument;
    }

    // Shows the window and runs the steps from inside its modal run; the
    // window is closed afterwards when the steps left it open.
    //
    // The steps run from a posted event, not from the timer that finds the
    // window: a timer does not fire again inside its own callback, so a
    // window that a step opens modally could not be found from there.
    void Show(const std::string& name, std::function<void(TfmOVCOnfigWindow&)> steps) { Show(Forms, name, steps); }
    void Show(TOVForms& forms, const std::string& name, std::function<void(TfmOVCOnfigWindow&)> steps) {
        bool ran = false;
        WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* w) {
            QMetaObject::invokeMethod(
                w,
                [&, w] {
                    ran = true;
                    steps(*w);
                    if (w->isVisible()) w->close();
                },
                Qt::QueuedConnection);
        });
        ShowConfigWindow(forms, Project, name);
        EXPECT_TRUE(ran);
    }

    static void Click(TfmOVCOnfigWindow& w, const char* name) {
        QWidget* control = w.FindControl(name);
        ASSERT_NE(control, nullptr) << name;
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    }
    // A click on a check box's box.
    static void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2)); }
    static TOVThumbnail2& Grid(TfmOVCOnfigWindow& w) { return *qobject_cast<TOVThumbnail2*>(w.FindControl("grid")); }
    static std::string Previewing(TfmOVCOnfigWindow& w) {
        return qobject_cast<TOVPreview*>(w.FindControl("prv"))->FileName();
    }
    static void ClickCheckBox(TOVThumbnail2& grid, int i) {
        const QRect cell = grid.CellRect(i % grid.ColCount(), i / grid.ColCount());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(18, grid.PictureHeight() + 11));
    }

    std::string Ini() const { return Dir / "Sea.ini"; }
    std::string IniValue(const char* section, const char* key) const {
        return ReadIniSnapshot(Ini()).ReadString(section, key, "(none)");
    }

    TCreatorApplication App;
    TTempDir Dir;
    TMessageRecorder Messages;
    TOVForms Forms;
    TOVCProject Project;
    std::vector<std::string> Opened;
    std::vector<std::string> Previewed;
};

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
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(w.PictureIndex, 1);
        EXPECT_EQ(Previewing(w), Project.FileList.Files[1]);
        const QImage shown = Drawn(*w.FindControl("prv"));
        EXPECT_TRUE(ColorNear(shown.pixelColor(60, 45), Rgb(kColours[1])));
    });
}

TEST_F(THostTest, NextAndPreviousStayInsideThePictures) {
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblPrev");
        EXPECT_EQ(w.PictureIndex, 0);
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
    Project.FileList.Clear();
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblNext");
        Click(w, "lblShow");
        Click(w, "lblPrev");
        EXPECT_EQ(w.PictureIndex, 0);
        EXPECT_EQ(Previewing(w), "");
    });
    EXPECT_TRUE(Previewed.empty());
}

TEST_F(THostTest, ShowWindowNestsAndCloseEndsOnlyItsOwnWindow) {
    Show("Main", [&](TfmOVCOnfigWindow& main) {
        std::vector<std::string> nested;
        WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* other) {
            nested.push_back(other->objectName().toStdString());
            EXPECT_NE(other, &main);
            EXPECT_TRUE(other->windowFlags() & Qt::FramelessWindowHint);  // NoFrame wins over Sizeable
            EXPECT_EQ(DesignedWindowHost().Project, &Project);
            Click(*other, "lblBack");
            EXPECT_TRUE(other->isVisible());  // closes once the click is handled
        });
        Click(main, "lblOther");
        // The same window's action opens a second instance over the first.
        WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* second) {
            nested.push_back(second->objectName().toStdString());
            EXPECT_NE(second, &main);
            Click(*second, "lblClose");
        });
        Click(main, "lblSelf");
        EXPECT_EQ(nested, (std::vector<std::string>{"Other", "Main"}));
        EXPECT_TRUE(main.isVisible());
        // An unknown window: a message, no window.
        Click(main, "lblMissing");
        EXPECT_NE(Messages.Last().indexOf("NoSuchWindow"), -1) << Messages.Last().toStdString();
        Click(main, "lblClose");
        EXPECT_TRUE(main.isVisible());
        QTRY_VERIFY(!main.isVisible());
    });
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
    for (const auto& c : cases) EXPECT_EQ(OpenableAddress(c.Parameter).toString(QUrl::FullyEncoded).toStdString(), c.Opened) << c.Parameter;
}

TEST_F(THostTest, PreviewSelectedFilePlaysTheCurrentPicture) {
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblNext");
        Click(w, "lblShow");
    });
    EXPECT_EQ(Previewed, std::vector<std::string>{Project.FileList.Files[1]});
    // Without a slideshow to play it, nothing happens.
    DesignedWindowHost().PreviewFile = nullptr;
    Show("Main", [&](TfmOVCOnfigWindow& w) { Click(w, "lblShow"); });
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(THostTest, SetAsWallpaperAsksAndWritesTheCurrentPicture) {
    const std::string bmp = Dir / "Sea.scr.bmp";
    EXPECT_EQ(WallpaperFileName(), bmp);
    Messages.Answers = {QMessageBox::No};
    Show("Main", [&](TfmOVCOnfigWindow& w) { Click(w, "lblWall"); });
    EXPECT_EQ(Messages.Texts, std::vector<std::string>{
                                  "You are about to set selected picture as a wallpaper.\r\nDo you want to proceed?"});
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Confirmation);
    EXPECT_FALSE(std::filesystem::exists(bmp));
    // Yes, on the water project: its picture.
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        Click(w, "lblNext");
        Click(w, "lblNext");
        Click(w, "lblWall");
    });
    TBitmap32 written;
    LoadPictureFile(bmp, written);
    EXPECT_EQ(written.Width(), 80);
    EXPECT_EQ(written.Height(), 60);
    EXPECT_TRUE(ColorNear(Rgb(written.Pixel(40, 30)), Rgb(kColours[2])));
    // A picture that cannot be read: said in plain words.
    WriteWholeFile(Project.FileList.Files[0], "no picture");
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        for (int i = 0; i < 2; ++i) Click(w, "lblPrev");
        Click(w, "lblWall");
    });
    EXPECT_NE(Messages.Last().indexOf("could not be read"), -1) << Messages.Last().toStdString();
}

TEST_F(THostTest, FavouritesAndTheCurrentPictureGoToTheUserFile) {
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        TOVThumbnail2& grid = Grid(w);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(grid.GetChecked(i));
        ClickCheckBox(grid, 1);
        ClickCheckBox(grid, 4);
        EXPECT_FALSE(grid.GetChecked(4));
        Click(w, "lblPrev");
        EXPECT_EQ(w.PictureIndex, 3);
    });
    EXPECT_EQ(IniValue("Setting", "Index"), "3");
    EXPECT_EQ(ReadIniSnapshot(Ini()).ReadSection("Files"), (std::vector<std::string>{"1", "4"}));
    // Keys that are not indexes of the list are ignored, and dropped when
    // the favourites are saved again.
    TMemIniFile ini(Ini());
    ini.WriteString("Files", "9", "");
    ini.WriteString("Files", "x", "");
    ini.UpdateFile();
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        EXPECT_EQ(w.PictureIndex, 3);
        EXPECT_EQ(Previewing(w), Project.FileList.Files[3]);
        EXPECT_EQ(Grid(w).ItemIndex(), 3);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Grid(w).GetChecked(i), i != 1 && i != 4) << i;
    });
    EXPECT_EQ(ReadIniSnapshot(Ini()).ReadSection("Files"), (std::vector<std::string>{"1", "4"}));

    // An index outside the pictures starts on the first.
    for (const char* index : {"5", "-1", "x"}) {
        TMemIniFile bad(Ini());
        bad.WriteString("Setting", "Index", index);
        bad.UpdateFile();
        Show("Main", [&](TfmOVCOnfigWindow& w) { EXPECT_EQ(w.PictureIndex, 0) << index; });
    }
}

TEST_F(THostTest, AnExeWithoutSlashCNeitherReadsNorWritesTheUserFile) {
    WriteWholeFile(Ini(), "[Setting]\r\nIndex=2\r\nSpeed=3\r\n[Files]\r\n0=\r\n");
    const std::string before = ReadWholeFile(Ini());
    StartAs("Sea.exe");
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        EXPECT_EQ(w.PictureIndex, 0);
        EXPECT_FALSE(Grid(w).GetChecked(0));  // the check marks stay as the grid made them
        ClickCheckBox(Grid(w), 3);
        Click(w, "lblNext");
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* dialog) {
            EXPECT_FALSE(dialog->Button1->isEnabled());
            QTest::keyClick(dialog->tbSpeed, Qt::Key_Right);
            QTest::keyClick(dialog, Qt::Key_Return);  // OK is disabled: nothing
            EXPECT_TRUE(dialog->isVisible());
            QTest::mouseClick(dialog->Button2, Qt::LeftButton);
        });
        Click(w, "shpSettings");
    });
    EXPECT_EQ(ReadWholeFile(Ini()), before);
    EXPECT_FALSE(std::filesystem::exists(Dir / "Sea.exe.ini"));
    // With "/C" it is in use.
    StartAs("Sea.exe", "/c");
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        EXPECT_EQ(w.PictureIndex, 2);
        EXPECT_FALSE(Grid(w).GetChecked(0));
        EXPECT_TRUE(Grid(w).GetChecked(1));
    });
}

TEST_F(THostTest, TheSettingsDialogShowsAndKeepsTheUserSettings) {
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
            QTest::keyClick(d->cbShowImageMode, Qt::Key_End);
            QTest::keyClick(d->tbSpeed, Qt::Key_Right);
            ClickBox(d->cbMusic);
            ClickBox(d->cbDirectX);
            QTest::keyClick(d->cbImageQuality, Qt::Key_End);
            d->txtDuration->selectAll();
            QTest::keyClicks(d->txtDuration, "90");
            QTest::keyClick(d->txtDuration, Qt::Key_Up);
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        });
        Click(w, "shpSettings");
        // Cancel writes nothing.
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* d) {
            ClickBox(d->cbSound);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        Click(w, "shpSettings");
    });
    const std::string written = ReadWholeFile(Ini());
    EXPECT_EQ(written.rfind("[Setting]\r\nImageSize=1\r\nImageMode=3\r\nSpeed=13\r\nSound=1\r\nMusic=1\r\nTransition=1\r\n"
                            "Duration=91\r\nDirectX=0\r\nDirectXQuality=2\r\nIndex=0\r\n",
                            0),
              0u)
        << written;
    // The next window lays them over the project's settings.
    Show("Main", [&](TfmOVCOnfigWindow&) {});
    EXPECT_EQ(Project.Setting.ShowImageMode, 3);
    EXPECT_EQ(Project.Setting.Speed, 160);
    EXPECT_EQ(Project.Setting.Duration, 91);
    EXPECT_TRUE(Project.Setting.Stretch);
    EXPECT_FALSE(Project.Setting.Proportional);
    EXPECT_TRUE(Project.Setting.Music);
    EXPECT_TRUE(Project.Setting.DirectX);  // DirectX is the slideshow's own
}

TEST_F(THostTest, AUserSpeedOutsideTheTableLeavesTheProjectsSpeed) {
    Project.Setting.Speed = 75;
    WriteWholeFile(Ini(), "[Setting]\r\nSpeed=25\r\nImageSize=0\r\n");
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* d) {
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
    std::filesystem::create_directory(Ini());  // in the way of the file
    Show("Main", [&](TfmOVCOnfigWindow& w) {
        WhenModal<TfmSettingWindow>([](TfmSettingWindow* d) { QTest::mouseClick(d->Button1, Qt::LeftButton); });
        Click(w, "shpSettings");
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_TRUE(Messages.Last().startsWith("Your settings could not be saved.")) << Messages.Last().toStdString();
    });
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
        Forms.LoadFromText(c.Oui);
        try {
            ShowConfigWindow(Forms, Project, c.Name);
            ADD_FAILURE() << "no error for " << c.Name;
        } catch (const EOrvaneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Part), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(THostTest, ThumbnailsHaveTheWindowsShapeAndLook) {
    const struct {
        int W, H, TW, TH;
    } sizes[] = {{600, 400, 240, 160}, {400, 400, 160, 160}, {640, 480, 213, 160}, {300, 100, 240, 80},
                 {100, 300, 53, 160},  {90, 200, 72, 160},   {45, 64, 112, 160}, {0, 10, 0, 0}};
    for (const auto& s : sizes) EXPECT_EQ(ThumbnailSize(s.W, s.H), QSize(s.TW, s.TH)) << s.W << " x " << s.H;

    QWidget panel;
    DesignedWindowHost().ThumbnailParent = &panel;
    QImage image;
    int w = 0, h = 0;
    ShowDesignedWindow(Forms, Project, "Main", true, image, w, h);
    EXPECT_EQ(QSize(w, h), QSize(600, 400));
    EXPECT_EQ(image.size(), QSize(240, 160));
    ShowDesignedWindow(Forms, Project, "square", true, image, w, h);
    EXPECT_EQ(QSize(w, h), QSize(400, 400));
    ASSERT_EQ(image.size(), QSize(160, 160));
    EXPECT_TRUE(ColorNear(image.pixelColor(80, 80), QColor(255, 0, 0)));
    EXPECT_TRUE(panel.findChildren<TfmOVCOnfigWindow*>().empty());  // freed after drawing
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The sample designed windows as a screensaver shows them. With
// ORVANE_SCREENSHOTS set to a folder, the windows are saved there as PNG.
TEST_F(THostTest, CoolBlueWindowsShowTheProjectsPictures) {
    TOVForms coolBlue;
    coolBlue.LoadFromFile(SourceDir() + "/creator-runtime/GUI/CoolBlue.oui");
    Project.Setting.Publisher = "Velmora";
    const char* shots = std::getenv("ORVANE_SCREENSHOTS");
    const auto save = [&](QWidget& w, const char* name) {
        if (shots) w.grab().save(QString::fromUtf8(shots) + "/" + name + ".png");
    };
    Show(coolBlue, "MainWindow", [&](TfmOVCOnfigWindow& main) {
        TfmOVCOnfigWindow* w = &main;
        EXPECT_EQ(w->windowTitle(), "Anna's Sea - Settings");
        auto* grid = qobject_cast<TOVThumbnail2*>(w->FindControl("thbPictures"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->ItemCount(), 5);
        EXPECT_EQ(qobject_cast<TOVPreview*>(w->FindControl("prvCurrent"))->FileName(), Project.FileList.Files[0]);
        Click(*w, "btnNext");
        EXPECT_EQ(w->PictureIndex, 1);
        save(*w, "coolblue-main");
        WhenModal<TfmOVCOnfigWindow>([&](TfmOVCOnfigWindow* about) {
            EXPECT_EQ(about->windowTitle(), "About Anna's Sea");
            save(*about, "coolblue-about");
            Click(*about, "lblLink");
            Click(*about, "lblOK");
        });
        Click(*w, "btnAbout");
        WhenModal<TfmSettingWindow>([&](TfmSettingWindow* d) {
            save(*d, "coolblue-settings");
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
        Click(*w, "lblSettings");
        QTest::mouseClick(qobject_cast<QPushButton*>(w->FindControl("btnClose")), Qt::LeftButton);
    });
    EXPECT_EQ(Opened, std::vector<std::string>{"http://www.example.com"});
    EXPECT_EQ(IniValue("Setting", "Index"), "1");
    // The creator's small preview of it.
    QImage thumbnail;
    int w = 0, h = 0;
    ShowDesignedWindow(coolBlue, Project, "MainWindow", true, thumbnail, w, h);
    EXPECT_EQ(QSize(w, h), QSize(560, 430));
    EXPECT_EQ(thumbnail.size(), QSize(208, 160));
    EXPECT_TRUE(ColorNear(thumbnail.pixelColor(150, 5), QColor(0x1C, 0x54, 0xA0), 8));  // the header
    if (shots) thumbnail.save(QString::fromUtf8(shots) + "/coolblue-thumbnail.png");
}

}  // namespace
