// The designed-window host over a hand-written designed-window file and a
// creator project of five one-colour pictures: windows shown modally and
// driven from inside their run, addresses and previews recorded.
#pragma once

#include "ActionAddress.h"
#include "CreatorGuiTestKit.h"
#include "DesignedWindowHost.h"
#include "FileUtil.h"
#include "FOVConfigWindow.h"
#include "IniFile.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"
#include "uOVForms.h"
#include "uOVPreview.h"
#include "uOVThumbnail2.h"
#include "uUserSettings.h"

#include <QCheckBox>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace creatortest {

// Builds a designed-window file as text, loads it beside a project of five pictures, and lets a
// test act on a window while its modal run is going on. The text helpers turn control blocks and
// action lists into the counted-line format the forms are loaded from. The fixture points the
// shared host object at its own recording callbacks, and Show runs a test's steps inside the
// window; results are read back from the recorded lists or the settings file. The colours go to
// the pictures by index, so the third belongs to the project file.
inline constexpr TColor32 kColours[] = {Color32(220, 30, 30), Color32(30, 200, 60), Color32(40, 60, 220),
                                 Color32(240, 220, 40), Color32(200, 40, 200)};

// One line per "\n"; empty lines kept.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        // Without a final newline, end is npos and substr has already taken the rest; going on
        // would wrap start round to 0 and loop forever. "a\n\nb" gives "a", "" and "b", while
        // "a\n" gives only "a".
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// A designed-window file of windows given as form text and action text.
inline std::string Oui(const std::vector<std::pair<std::string, std::string>>& windows) {
    std::string out = std::to_string(windows.size()) + "\r\n";
    for (const auto& [form, actions] : windows) {
        for (const std::string& text : {form, actions}) {
            const std::vector<std::string> lines = Lines(text);
            // The count comes from the split lines, so it always matches what follows. An action
            // text of "0" is written as a count of 1 and then the line "0".
            out += std::to_string(lines.size()) + "\r\n";
            for (const std::string& l : lines) out += l + "\r\n";
        }
        out += "0\r\n";
    }
    return out;
}

// An action text: five lines per action.
inline std::string Actions(const std::vector<std::tuple<const char*, int, std::string>>& actions) {
    std::string out = std::to_string(actions.size()) + "\n";
    // An empty param still takes its line, and two empty lines follow it, so {"lblNext", 2, ""}
    // gives "lblNext", "2" and three empty lines. The 14 entries of kMainActions make 1 + 14 * 5 =
    // 71 lines.
    for (const auto& [name, kind, param] : actions) out += std::string(name) + "\n" + std::to_string(kind) + "\n" + param + "\n\n\n";
    return out;
}

// The text in more is spliced in just before the closing "end", so it must consist of whole lines,
// each with its own newline.
inline std::string Control(const char* cls, const char* name, int left, int top, int tag = 1, const std::string& more = "") {
    return "  object " + std::string(name) + ": " + cls + "\n    Left = " + std::to_string(left) + "\n    Top = " +
           std::to_string(top) + "\n    Width = 80\n    Height = 16\n    Tag = " + std::to_string(tag) + "\n" + more +
           "  end\n";
}

// Labels are 16 high, so tops 20 apart keep them from overlapping in the column at 500. The name
// goes between quotes unescaped and must not contain an apostrophe.
inline std::string Label(const char* name, int top, int tag = 1) {
    return Control("TLabel", name, 500, top, tag, "    AutoSize = False\n    Caption = '" + std::string(name) + "'\n");
}

inline const std::string kMainForm =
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

// The names must match controls of kMainForm. Some parameters are deliberately awkward: " main "
// differs from the window's name in case and spaces, and "NoSuchWindow" is not in the file.
inline const std::string kMainActions = Actions({{"lblPrev", 3, ""},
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

// The label is placed by Control directly, because Label's left of 500 would lie outside this
// window's 200 pixels.
inline const std::string kOtherForm = "object Other: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n  NoFrame = True\n"
                               "  Sizeable = True\n" +
                               Control("TLabel", "lblBack", 10, 10, 1, "    AutoSize = False\n") + "end\n";

inline const std::string kSquareForm = "object Square: TForm\n  ClientWidth = 400\n  ClientHeight = 400\n  Color = clRed\nend\n";

struct THostTest : ::testing::Test {
    THostTest() {
        unsetenv("XDG_CURRENT_DESKTOP");  // no desktop command runs for the wallpaper
        for (int i = 0; i < 5; ++i) {
            // The files come out as a.bmp, b.bmp, c.ovp, d.bmp and e.bmp, in the same order as the
            // project's list.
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
        // Ini() works from the "Sea.scr" path and not from the host, so it still names this file
        // after a test calls StartAs with another name.
        StartAs("Sea.scr");
        std::filesystem::create_directories(ExtractFilePath(Ini()));
        TDesignedWindowHost& host = DesignedWindowHost();
        host.OpenAddress = [this](const QUrl& url) {
            Opened.push_back(url.toString().toStdString());
            return true;
        };
        host.PreviewFile = [this](TOVCProject& project, const std::string& file) {
            // Compares addresses, so a copy of the project would fail even with equal content.
            EXPECT_EQ(&project, &Project);
            Previewed.push_back(file);
        };
    }
    // The host outlives the fixture and its callbacks hold this, so they are dropped before the
    // members they write to are destroyed.
    ~THostTest() override { DesignedWindowHost() = TDesignedWindowHost(); }

    // Leaving out firstArgument clears one set earlier; the callbacks stay as they are.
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
            // w is captured by value because it is a parameter of the outer callback, which has
            // returned by the time the queued steps run. The other captures are locals of Show,
            // which is still waiting in ShowConfigWindow.
            QMetaObject::invokeMethod(
                w,
                [&, w] {
                    ran = true;
                    steps(*w);
                    // A window left open would keep ShowConfigWindow from returning, so the test
                    // would hang.
                    if (w->isVisible()) w->close();
                },
                Qt::QueuedConnection);
        });
        ShowConfigWindow(forms, Project, name);
        // Catches a window that never appeared; otherwise the checks inside the steps would be
        // skipped and the test would pass.
        EXPECT_TRUE(ran);
    }

    // A missing control ends only this function, so the steps after the call still run. The point
    // (5, 5) lies inside the 80 by 16 controls.
    static void Click(TfmOVCOnfigWindow& w, const char* name) {
        QWidget* control = w.FindControl(name);
        ASSERT_NE(control, nullptr) << name;
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    }
    // A click on a check box's box.
    static void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2)); }
    // Only for a window with a "grid" control, which is Main here; the cast result is dereferenced
    // unchecked.
    static TOVThumbnail2& Grid(TfmOVCOnfigWindow& w) { return *qobject_cast<TOVThumbnail2*>(w.FindControl("grid")); }
    static std::string Previewing(TfmOVCOnfigWindow& w) {
        return qobject_cast<TOVPreview*>(w.FindControl("prv"))->FileName();
    }
    static void ClickCheckBox(TOVThumbnail2& grid, int i) {
        // Pictures fill the grid row by row: with 3 columns, index 4 is column 1 of row 1.
        const QRect cell = grid.CellRect(i % grid.ColCount(), i / grid.ColCount());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(18, grid.PictureHeight() + 11));
    }

    // The user's settings file of "Sea.scr" (its folder is made).
    std::string Ini() const { return UserSettingsFileOf(Dir / "Sea.scr").Own(); }
    std::string IniValue(const char* section, const char* key) const {
        // "(none)" tells a missing key from one stored empty.
        return ReadIniSnapshot(Ini()).ReadString(section, key, "(none)");
    }

    // Members are built in this order and destroyed in reverse, so App exists before the forms and
    // project and outlives them.
    TCreatorApplication App;
    TTempDir Dir;
    TMessageRecorder Messages;
    TOVForms Forms;
    TOVCProject Project;
    std::vector<std::string> Opened;
    std::vector<std::string> Previewed;
};

}  // namespace creatortest
