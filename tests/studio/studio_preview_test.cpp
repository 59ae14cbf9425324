// The studio's previews as a user drives them: F9, the "Auto View" button
// and the "Auto Preview" item share one state; the worksheet moves inside
// the water only while it is on; the full-screen preview (F4, F5, F6, the
// "Preview" split button, a sample link) shows a copy of the project in the
// player's window, closes on a click but not on keys, and the auto preview
// resumes afterwards; no file of the preview stays behind.
#include "StudioTestKit.h"
#include "WaterScene.h"

#include "FAbout.h"
#include "FScrSvr.h"
#include "Folders.h"
#include "OrvaneApplication.h"
#include "Tick.h"
#include "uAnimEngine.h"
#include "uWelcomePanel.h"
#include "LinkLabel.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace fs = std::filesystem;

namespace {

constexpr int kPicW = 200, kPicH = 150;  // water in the lower half

// The picture with moving water and no weather, as a project file.
void WriteWaterProject(const std::string& path, const std::string& title = "Pond") {
    TProject p;
    FillWaterScene(p, kPicW, kPicH);
    p.Title = title;
    p.SaveToFile(path);
}

// Files of the full-screen preview in the private temporary folder.
int PreviewFiles() {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(GetTempDir()))
        if (entry.path().filename().string().rfind("~OVPreview", 0) == 0) ++n;
    return n;
}

// True when a and b differ somewhere inside r.
bool DifferInside(const QImage& a, const QImage& b, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return true;
    return false;
}

// True when a and b agree everywhere outside r.
bool SameOutside(const QImage& a, const QImage& b, const QRect& r) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!r.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

class StudioPreviewTest : public StudioTest {
protected:
    TfmStudio& StartWithPond() {
        const std::string path = FilesDir + "pond.ovp";
        WriteWaterProject(path);
        TfmStudio& w = Start({path});
        EXPECT_TRUE(w.ProjectShown());
        return w;
    }

    QToolButton* ToolButton(QAction* action) const {
        auto* bar = W->findChild<QToolBar*>("tbMain");
        return bar ? qobject_cast<QToolButton*>(bar->widgetForAction(action)) : nullptr;
    }

    // The worksheet as it is on the screen.
    QImage Grab() const { return W->Worksheet()->grab().toImage(); }

    // The water's window rectangle at the worksheet's zoom and scroll.
    QRect WaterRect() const { return QRect(At(0, kPicH / 2), At(kPicW, kPicH) - QPoint(1, 1)); }

    // True once the running preview has stepped the engine.
    bool Stepped() const {
        const auto phases = W->AnimEngine().Phases();
        return WaitUntil([&] { return W->AnimEngine().Phases() != phases; });
    }
    // For a check that nothing moves: the event loop runs while the clock
    // moves on by a few frames (32 ms each), so that a running preview, which
    // steps with the clock, would have stepped.
    static void LetFramesPass(int frames) {
        const uint64_t until = GetTickCount64() + uint64_t(32 * frames);
        WaitUntil([&] { return GetTickCount64() >= until; }, 32 * frames + 1000);
    }

    void ExpectAutoPreview(bool on) {
        QToolButton* button = ToolButton(W->tbAuto);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(W->tbAuto->isChecked(), on);
        EXPECT_EQ(W->TBXItem7->isChecked(), on);
        EXPECT_EQ(button->isChecked(), on);
        EXPECT_EQ(W->Worksheet()->PreviewMode(), on);
        EXPECT_EQ(W->AutoPreviewRunning(), on);
    }
};

// What the full-screen window showed and did while the test drove it.
struct TFullScreenSeen {
    TAwaitedDialog Window;
    bool Stretch = false, Proportional = false;
    bool AutoPreviewPaused = false;
    int FilesWhileOpen = 0;
    bool Moving = false;
    bool KeysKeptItOpen = false;
    bool ClosedByClick = false;
    bool CommandsReEntered = false;
    QString Caption;  // as the window system is given it
};

int PlayerWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfmScrSvr*>(w) && w->isVisible()) ++n;
    return n;
}

// Once the player's window is up: records what it shows, presses keys (which
// do not close it in the studio's mode) and clicks it closed.
void DriveFullScreen(TFullScreenSeen& seen, TfmStudio& studio) {
    seen.Window = WhenModal<TfmScrSvr>([&seen, &studio](TfmScrSvr* s) {
        seen.Caption = s->windowHandle() ? s->windowHandle()->title() : QString();
        seen.Stretch = s->StretchOn();
        seen.Proportional = s->ProportionalOn();
        seen.AutoPreviewPaused = !studio.AutoPreviewRunning() && !studio.Worksheet()->PreviewMode();
        seen.FilesWhileOpen = PreviewFiles();
        // The picture moves: the frames shown a moment apart differ.
        WaitUntil([s] { return !s->BackBuffer().Empty(); });
        const TBitmap32 first = s->BackBuffer();
        seen.Moving = WaitUntil([&] {
            const TBitmap32& now = s->BackBuffer();
            return now.ByteCount() == first.ByteCount() &&
                   !std::equal(now.Bits(), now.Bits() + now.ByteCount() / sizeof(TColor32), first.Bits());
        });
        for (int key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Return}) QTest::keyClick(s, Qt::Key(key));
        ProcessPendingEvents();  // a deferred close would run here
        seen.KeysKeptItOpen = !s->IsClosed() && s->isVisible();
        // The studio's preview commands do not run again meanwhile.
        const bool autoView = studio.tbAuto->isChecked();
        studio.mnuFullPreview[0]->trigger();
        studio.tbAuto->trigger();
        studio.TBXItem7->trigger();
        seen.CommandsReEntered = PlayerWindows() != 1 || studio.tbAuto->isChecked() != autoView ||
                                 studio.TBXItem7->isChecked() != autoView || studio.AutoPreviewRunning();
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(20, 20));
        seen.ClosedByClick = WaitUntil([s] { return s->IsClosed(); });
    });
}

}  // namespace

// F9, the toolbar button and the menu item toggle one state; every control
// shows it, and the worksheet's preview mode follows it.
TEST_F(StudioPreviewTest, OneStateForButtonAndMenuItem) {
    TfmStudio& w = StartWithPond();
    ExpectAutoPreview(false);
    QToolButton* button = ToolButton(w.tbAuto);
    ASSERT_NE(button, nullptr);
    const struct {
        const char* Input;
        std::function<void()> Run;
        bool On;
    } steps[] = {
        {"F9", [this] { Key(Qt::Key_F9, Qt::NoModifier); }, true},
        {"F9", [this] { Key(Qt::Key_F9, Qt::NoModifier); }, false},
        {"button", [button] { QTest::mouseClick(button, Qt::LeftButton); }, true},
        {"F9", [this] { Key(Qt::Key_F9, Qt::NoModifier); }, false},
        {"F9", [this] { Key(Qt::Key_F9, Qt::NoModifier); }, true},
        {"button", [button] { QTest::mouseClick(button, Qt::LeftButton); }, false},
        {"menu item", [&w] { w.TBXItem7->trigger(); }, true},
        {"button", [button] { QTest::mouseClick(button, Qt::LeftButton); }, false},
    };
    int i = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.Input) + " at step " + std::to_string(++i));
        step.Run();  // returns while the preview runs on
        ExpectAutoPreview(step.On);
        if (step.On) EXPECT_TRUE(Stepped());
        ProcessPendingEvents();
        ExpectAutoPreview(step.On);
    }
}

// While it runs, the worksheet moves inside the water and nowhere else;
// stopped, it stands still.
TEST_F(StudioPreviewTest, WorksheetMovesInsideTheWaterOnly) {
    StartWithPond();
    const QRect water = WaterRect();
    const QImage still = Grab();

    Key(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(Stepped());
    const QImage a = Grab();
    QImage b;
    EXPECT_TRUE(WaitUntil([&] {
        b = Grab();
        return DifferInside(a, b, water);
    }));
    EXPECT_TRUE(SameOutside(a, b, water));
    EXPECT_TRUE(SameOutside(still, a, water));  // above the water: the picture, without its mask

    Key(Qt::Key_F9, Qt::NoModifier);
    const QImage c = Grab();
    LetFramesPass(5);
    const QImage d = Grab();
    EXPECT_EQ(c, d);
    EXPECT_EQ(c, still);  // picture and mask again
}

// A weather change restarts the running preview with its overlay; one stop
// ends it at once, and the engine takes no further step.
TEST_F(StudioPreviewTest, RestartTakesTheWeatherAndStopEndsIt) {
    TfmStudio& w = StartWithPond();
    Key(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(w.AutoPreviewRunning());
    EXPECT_FALSE(w.AnimEngine().WeatherOn());

    w.CurrentProject().WeatherParam = TWeatherParam{1, 300, 10, 0, 0, 9};  // snow
    w.SetAutoPreview(true);
    EXPECT_TRUE(w.AutoPreviewRunning());
    EXPECT_TRUE(w.AnimEngine().WeatherOn());
    EXPECT_NE(w.AnimEngine().Snow(), nullptr);
    ExpectAutoPreview(true);
    EXPECT_TRUE(Stepped());

    Key(Qt::Key_F9, Qt::NoModifier);
    ExpectAutoPreview(false);
    const auto phases = w.AnimEngine().Phases();
    LetFramesPass(3);
    EXPECT_EQ(w.AnimEngine().Phases(), phases);
}

// Under a modal window (here the about box) the preview takes no step; it
// goes on once the window has closed.
TEST_F(StudioPreviewTest, NoStepUnderAModalWindow) {
    TfmStudio& w = StartWithPond();
    Key(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(w.AutoPreviewRunning());
    bool stood = false;
    WhenModal<TfmAbout>([&](TfmAbout* about) {
        const auto phases = w.AnimEngine().Phases();
        LetFramesPass(5);
        stood = w.AnimEngine().Phases() == phases;
        about->reject();
    });
    w.About1->trigger();
    EXPECT_TRUE(stood);
    const auto phases = w.AnimEngine().Phases();
    EXPECT_TRUE(WaitUntil([&] { return w.AnimEngine().Phases() != phases; }));
    ExpectAutoPreview(true);
}

// Undo and Redo while the preview runs: the engine takes the restored mask,
// so a stroke painted in the sky stops moving when it is undone and moves
// again when it is redone; the preview runs on.
TEST_F(StudioPreviewTest, UndoAndRedoWhileItRunsMoveTheRestoredWater) {
    TfmStudio& w = StartWithPond();  // water in the lower half only
    Key(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(w.AutoPreviewRunning());
    const TBitmap32& picture = w.CurrentProject().Picture;
    // Row 20 of the engine's frame as in the picture, from column 40 to 160.
    const auto skyStill = [&] {
        const TBitmap32& frame = w.AnimEngine().GetOutput();
        for (int x = 40; x < 160; ++x)
            if (frame.Pixel(x, 20) != picture.Pixel(x, 20)) return false;
        return true;
    };
    ASSERT_TRUE(Stepped());
    EXPECT_TRUE(skyStill());

    Key(Qt::Key_1);
    Key(Qt::Key_Q);
    Drag(Qt::LeftButton, {20, 20}, {180, 20});  // region 1 across the sky
    EXPECT_TRUE(WaitUntil([&] { return !skyStill(); }));

    Key(Qt::Key_Z);
    ExpectAutoPreview(true);
    ASSERT_TRUE(Stepped());
    EXPECT_TRUE(skyStill());

    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ExpectAutoPreview(true);
    EXPECT_TRUE(WaitUntil([&] { return !skyStill(); }));
}

// Commands that replace or close the project stop the preview first.
TEST_F(StudioPreviewTest, ClosingTheProjectStopsIt) {
    TfmStudio& w = StartWithPond();
    Key(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(w.AutoPreviewRunning());
    w.Close1->trigger();
    EXPECT_FALSE(w.AutoPreviewRunning());
    EXPECT_FALSE(w.tbAuto->isChecked());
    EXPECT_FALSE(w.TBXItem7->isChecked());
    EXPECT_FALSE(w.Worksheet()->PreviewMode());
    EXPECT_FALSE(w.tbAuto->isEnabled());
}

// F5 while the auto preview runs: the player's window, captioned with the
// program's title, with the moving picture; keys do not close it, a click
// does; the auto preview runs again afterwards and no file of the preview is
// left.
TEST_F(StudioPreviewTest, FullScreenPausesAndResumesTheAutoPreview) {
    auto* app = dynamic_cast<TOrvaneApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    app->SetTitle("Galdrin Studio");
    TfmStudio& w = StartWithPond();
    Key(Qt::Key_F9, Qt::NoModifier);
    ASSERT_TRUE(w.AutoPreviewRunning());
    const TBitmap32 picture = w.CurrentProject().Picture;

    TFullScreenSeen seen;
    DriveFullScreen(seen, w);
    Key(Qt::Key_F5, Qt::NoModifier);  // returns when the window has closed
    app->SetTitle(QString());

    EXPECT_TRUE(seen.Window.Shown());
    EXPECT_EQ(seen.Caption.toStdString(), "Galdrin Studio");
    EXPECT_TRUE(seen.Stretch);
    EXPECT_TRUE(seen.Proportional);
    EXPECT_TRUE(seen.AutoPreviewPaused);
    EXPECT_EQ(seen.FilesWhileOpen, 1);
    EXPECT_TRUE(seen.Moving);
    EXPECT_TRUE(seen.KeysKeptItOpen);
    EXPECT_TRUE(seen.ClosedByClick);
    EXPECT_FALSE(seen.CommandsReEntered);
    EXPECT_FALSE(w.FullScreenPreviewShown());
    ExpectAutoPreview(true);
    EXPECT_EQ(PreviewFiles(), 0);
    // The window fitted its copy to the screen; the studio's project is as it was.
    EXPECT_EQ(w.CurrentProject().Picture.Width(), picture.Width());
    EXPECT_EQ(w.CurrentProject().Picture.Height(), picture.Height());
    EXPECT_FALSE(w.IsModified());
}

// Each entry shows its mode; one started while the auto preview is off
// leaves it off.
TEST_F(StudioPreviewTest, EntriesAndTheirModes) {
    TfmStudio& w = StartWithPond();
    QToolButton* split = w.btnPreview;
    const struct {
        const char* Entry;
        std::function<void()> Run;
        bool Stretch, Proportional;
    } cases[] = {
        {"F4", [this] { Key(Qt::Key_F4, Qt::NoModifier); }, true, false},
        {"F5", [this] { Key(Qt::Key_F5, Qt::NoModifier); }, true, true},
        {"F6", [this] { Key(Qt::Key_F6, Qt::NoModifier); }, false, false},
        {"Preview (Stretch - Full Screen)", [split] { QTest::mouseClick(split, Qt::LeftButton, {}, QPoint(8, 8)); },
         true, false},
        {"Preview (Stretch - Keep Aspect Ratio)",
         [&w, split] {
             w.Stretch2->trigger();
             QTest::mouseClick(split, Qt::LeftButton, {}, QPoint(8, 8));
         },
         true, true},
        {"Preview (Original Size)",
         [&w, split] {
             w.OriginalSize1->trigger();
             QTest::mouseClick(split, Qt::LeftButton, {}, QPoint(8, 8));
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        TFullScreenSeen seen;
        DriveFullScreen(seen, w);
        c.Run();
        ASSERT_TRUE(seen.Window.Shown());
        EXPECT_EQ(seen.Stretch, c.Stretch);
        EXPECT_EQ(seen.Proportional, c.Proportional);
        EXPECT_TRUE(seen.ClosedByClick);
        ExpectAutoPreview(false);
        EXPECT_EQ(PreviewFiles(), 0);
    }
    EXPECT_TRUE(w.OriginalSize1->isChecked());
    EXPECT_FALSE(w.Stretch1->isChecked());
}

// Each sample link opens its project from the common "files" folder, then
// plays it full screen, stretched, until a click; the sample stays out of the
// recent list and nothing of the preview is left.
TEST_F(StudioPreviewTest, EachSampleLinkPlaysItsSampleFullScreen) {
    TfmStudio& w = Start();
    const struct {
        QLabel* Link;
        const char* File;
        const char* Title;
    } links[] = {
        {w.pnlWelcome->Label25, "cascadingwaterfall.ovp", "Cascading Waterfall"},
        {w.pnlWelcome->Label26, "waterfallpond.ovp", "Waterfall Pond"},
        {w.pnlWelcome->Label32, "sunsetlake.ovp", "Sunset Lake"},
        {w.pnlWelcome->Label33, "snowymountainlake.ovp", "Snowy Lake"},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.File);
        WriteWaterProject(FilesDir + l.File, l.Title);
        TFullScreenSeen seen;
        DriveFullScreen(seen, w);
        QTest::mouseClick(l.Link, Qt::LeftButton);
        EXPECT_TRUE(seen.Window.Shown());
        EXPECT_TRUE(seen.Stretch);
        EXPECT_FALSE(seen.Proportional);
        EXPECT_TRUE(seen.ClosedByClick);
        ASSERT_TRUE(w.ProjectShown());
        EXPECT_EQ(w.CurrentProject().FileName, FilesDir + l.File);
        EXPECT_EQ(w.CurrentProject().Title, l.Title);
        EXPECT_FALSE(w.IsModified());
        EXPECT_EQ(RecentText(), "");
        ExpectAutoPreview(false);
        EXPECT_EQ(PreviewFiles(), 0);
        w.Close1->trigger();  // the welcome panel again
    }
}

// A project that cannot be written for the preview: the message says why,
// nothing is left behind and the auto preview runs on as before.
TEST_F(StudioPreviewTest, FailedPreviewLeavesNothing) {
    TfmStudio& w = StartWithPond();
    Key(Qt::Key_F9, Qt::NoModifier);
    // The temporary folder cannot be made: a file stands where it goes.
    const std::string tmp = Temp / "notafolder";
    WriteWholeFile(tmp, "x");
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    TModalWatch watch;
    Key(Qt::Key_F4, Qt::NoModifier);
    setenv("TMPDIR", saved.c_str(), 1);
    EXPECT_EQ(watch.Seen, 0);  // no player window
    ASSERT_FALSE(Messages.Messages.empty());
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Error);
    EXPECT_FALSE(w.FullScreenPreviewShown());
    ExpectAutoPreview(true);
    EXPECT_EQ(PreviewFiles(), 0);
}
