// The player window's input and closing: the keys by mode and busy state,
// the help text, saving speeds, the mouse close rule, closing at any moment,
// and the automatic wallpaper.
#include "scrsvr_fixture.h"

#include "FileUtil.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

using namespace scrsvrtest;

namespace {

// Sends key and mouse events straight to the player window and checks what they change, whether
// they close it, and what closing or saving leaves on disk. The helpers use sendEvent, so the
// window's handlers have run when a helper returns; most tests then call ProcessEvents before they
// ask whether the window has closed. InputTest opens the window as the screensaver (mode 0), as
// the preview of one file (1) or as the studio's preview of a project in memory (2), because the
// same input has different effects in each. Cases in a loop reset Window before the next one
// opens.
void Press(QWidget& w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&w, &release);
}

// Local and global position are the same, so the distance moved comes out equal whichever of the
// two the window reads.
void MoveMouse(QWidget& w, int x, int y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// Just the press is sent, without a release, so a click that closes must do so on the press.
void Click(QWidget& w, Qt::MouseButton button) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// Drops the top byte, so that colours compare equal whatever their alpha.
uint32_t Rgb(TColor32 c) { return c & 0xFFFFFF; }

}  // namespace

class InputTest : public ScrSvrTest {
protected:
    // Mode 0 on one project, or two that change every two seconds.
    TfmScrSvr& OpenSaver(bool twoPictures = false, const std::function<void(TConfig&)>& more = {}) {
        WriteProject(Path("a.ovp"), 64, 48, {10, 0});
        std::vector<std::pair<std::string, std::string>> catalog{{Path("a.ovp"), "1"}};
        if (twoPictures) {
            WriteProject(Path("b.ovp"), 64, 48, {10, 0}, 200);
            catalog.push_back({Path("b.ovp"), "1"});
        }
        WriteSettings(catalog, [&](TConfig& c) {
            c.SetDuration(2);
            c.SetStretch(false);
            // Runs after the defaults above, so a test can override them, as the wallpaper test
            // does with stretch.
            if (more) more(c);
        });
        return OpenScreenSaver();
    }
    TfmScrSvr& OpenMode(int mode) {
        if (mode == 0) return OpenSaver();
        WriteProject(Path("a.ovp"), 64, 48, {10, 0});
        if (mode == 1) {
            FPreviewConfig = std::make_unique<TConfig>(Path("preview.ini"));
            return OpenFilePreview(Path("a.ovp"), *FPreviewConfig);
        }
        FStudioProject = std::make_unique<TProject>();
        // EXPECT and not ASSERT, because ASSERT macros return without a value and can't be used in
        // a function that returns a reference.
        EXPECT_TRUE(FStudioProject->LoadFromFile(Path("a.ovp")));
        return OpenProjectPreview(*FStudioProject);
    }
    // What a preview is given to work with lives in the fixture, because the window outlives the
    // call of OpenMode. Opening the same mode again destroys the previous object, so Window is
    // reset first.
    std::unique_ptr<TConfig> FPreviewConfig;
    std::unique_ptr<TProject> FStudioProject;
};

TEST_F(InputTest, KeysActOrCloseByMode) {
    // In modes 0 and 1 the speed keys act, other keys with a text close the window, and arrows,
    // Shift and F5 do neither. Space asks for the next picture in mode 0 and has no effect in mode
    // 1, which has one file. Mode 2 ignores the keys listed, Escape included.
    struct Case {
        int mode;
        int key;
        const char* text;
        bool closes;
        int region1Speed;  // region 1 moved at 10, region 2 was still
        bool changeRequested;
    } cases[] = {
        {0, Qt::Key_Plus, "+", false, 11, false},
        {1, Qt::Key_Equal, "=", false, 11, false},
        {0, Qt::Key_Minus, "-", false, 9, false},
        {0, Qt::Key_Space, " ", false, 10, true},
        {1, Qt::Key_Space, " ", false, 10, false},
        {0, Qt::Key_X, "x", true, 10, false},
        {1, Qt::Key_Return, "\r", true, 10, false},
        {1, Qt::Key_Escape, "\x1b", true, 10, false},
        {0, Qt::Key_Left, "", false, 10, false},
        {1, Qt::Key_Shift, "", false, 10, false},
        {0, Qt::Key_F5, "", false, 10, false},
        {2, Qt::Key_Plus, "+", false, 10, false},
        {2, Qt::Key_X, "x", false, 10, false},
        {2, Qt::Key_Escape, "\x1b", false, 10, false},
    };
    for (const Case& c : cases) {
        TfmScrSvr& w = OpenMode(c.mode);
        ASSERT_FALSE(w.IsClosed());
        Press(w, c.key, QString::fromLatin1(c.text));
        ProcessEvents();
        const std::string what = "mode " + std::to_string(c.mode) + " key " + std::to_string(c.key);
        EXPECT_EQ(w.IsClosed(), c.closes) << what;
        if (!w.IsClosed()) {
            EXPECT_EQ(w.Project()->WaveParams[0].Speed, c.region1Speed) << what;
            EXPECT_EQ(w.Project()->WaveParams[1].Speed, 0) << what;  // still water stays still
            // No frame runs after the key, so a request made by Space is still waiting here.
            EXPECT_EQ(w.Schedule().ChangeRequested(), c.changeRequested) << what;
        }
        Window.reset();
    }
}

TEST_F(InputTest, SpaceChangesThePictureAtTheNextFrame) {
    TfmScrSvr& w = OpenSaver(true);
    // The clock does not move in this test, so the change can only come from the key.
    Press(w, Qt::Key_Space, " ");
    w.AppIdle();
    EXPECT_EQ(w.CurrentFile(), Path("b.ovp"));
    // The frame that carries out the request also clears it; otherwise the next frame would change
    // again.
    EXPECT_FALSE(w.Schedule().ChangeRequested());
    RunTransition();
}

TEST_F(InputTest, NothingActsOrClosesWhileATransitionRuns) {
    TfmScrSvr& w = OpenSaver(true);
    OnStep = [this](int32_t step, int32_t) {
        // 20 ms is quicker than the 32 ms frame pace, so 2000 div 32 = 62 steps follow.
        if (step == 0) Now += 20;  // many steps: time to press keys between them
    };
    Now += 2000;
    w.AppIdle();
    ASSERT_TRUE(w.Busy());
    Press(w, Qt::Key_Plus, "+");
    Press(w, Qt::Key_F1);
    Press(w, Qt::Key_X, "x");
    MoveMouse(w, 0, 0);
    // Eleven moves, most of them 100 pixels apart, would close an idle window.
    for (int i = 0; i < 10; ++i) MoveMouse(w, 100 * i, 50);
    Click(w, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The checks below prove something only if the transition is still running after the input.
    ASSERT_TRUE(w.Busy());
    EXPECT_FALSE(w.IsClosed());
    EXPECT_EQ(w.Project()->WaveParams[0].Speed, 10);
    EXPECT_FALSE(w.UnitState().HelpShown);
    RunTransition();
    // Input that came during the transition is dropped, not kept for later: the X and the click
    // must not close the window now.
    EXPECT_FALSE(w.IsClosed());
    Press(w, Qt::Key_X, "x");
    ProcessEvents();
    EXPECT_TRUE(w.IsClosed());
}

TEST_F(InputTest, TheHelpTextIsWrittenIntoTheFrameAndGoesWithF1) {
    const std::vector<std::string> saver = {
        "Available commands                           ", std::string(45, '-'),
        "'+'       : Increase speed of current picture", "'-'       : Decrease speed of current picture",
        "'S'       : Save speed setting permanently   ", "'M'       : Mute/Unmute sound                ",
        "'C'       : Mute/Unmute music                ", "'N'       : Skip music                       ",
        "Space Bar : Skip to the next picture         ", "F1        : Close this help                  ",
    };
    EXPECT_EQ(TfmScrSvr::HelpLines(0), saver);
    // The preview has no next picture, so the lines for N and Space (7 and 8) are left out and the
    // F1 line follows directly.
    std::vector<std::string> preview(saver.begin(), saver.begin() + 7);
    preview.push_back(saver[9]);
    EXPECT_EQ(TfmScrSvr::HelpLines(1), preview);

    for (int mode : {0, 1, 2}) {
        TfmScrSvr& w = OpenMode(mode);
        w.AppIdle();
        const TColor32 corner = w.Project()->Picture.Pixel(0, 0);
        // A picture that is navy in this corner could not show whether the help was drawn.
        ASSERT_NE(Rgb(corner), 0x000080u);
        Press(w, Qt::Key_F1);
        // The flag turns on in mode 2 as well; what differs there is that nothing is drawn.
        EXPECT_TRUE(w.UnitState().HelpShown) << mode;
        w.AppIdle();
        const TBitmap32& out = w.Engine()->GetOutput();
        int yellow = 0;  // text pixels (antialiased edges between yellow and navy)
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < out.Width(); ++x) {
                const TColor32 c = out.Pixel(x, y);
                // Any mix of yellow and navy has equal red and green, and more than 0x80 of both
                // means that yellow prevails. The comparison adds 1 or 0.
                yellow += RedOf(c) > 0x80 && GreenOf(c) > 0x80 && RedOf(c) == GreenOf(c);
            }
        if (mode == 2) {
            EXPECT_EQ(Rgb(out.Pixel(0, 0)), Rgb(corner)) << "the studio preview shows no help";
        } else {
            EXPECT_EQ(Rgb(out.Pixel(0, 0)), 0x000080u) << mode;  // navy behind the text
            EXPECT_GT(yellow, 20) << mode;
            // The 64 x 48 picture is centred on 160 x 120, so its corner is at 48, 36 on the
            // screen.
            EXPECT_EQ(Rgb(w.BackBuffer().Pixel(48, 36)), 0x000080u) << mode;
        }
        Press(w, Qt::Key_F1);
        EXPECT_FALSE(w.UnitState().HelpShown);
        // The picture is back in the output as soon as the key is handled, without another frame.
        EXPECT_EQ(w.Engine()->GetOutput().Pixel(0, 0), corner) << mode;
        Window.reset();
    }
}

TEST_F(InputTest, SavingKeepsOnlyTheSpeedsInTheProjectFile) {
    WriteProject(Path("a.ovp"), 64, 48, {10, 0});
    TConfig config(Path("preview.ini"));
    TfmScrSvr& w = OpenFilePreview(Path("a.ovp"), config, false, false, /*stretch*/ true, false);
    ASSERT_EQ(w.Project()->Picture.Width(), 160);  // fitted to the screen
    const int32_t fittedAmplitude = w.Project()->WaveParams[0].Amplitude;
    // Fitting has changed the amplitude from the 4 in the file. Without this difference the check
    // of the stored value could not tell a saved original from a saved fitted project.
    ASSERT_NE(fittedAmplitude, 4);
    Press(w, Qt::Key_Plus, "+");
    Press(w, Qt::Key_Plus, "+");
    Press(w, Qt::Key_Minus, "-");
    // Two steps up and one down leave 10 + 2 - 1 = 11 to be saved.
    Press(w, Qt::Key_S, "S");
    EXPECT_TRUE(Messages.empty());

    TProject stored;
    ASSERT_TRUE(stored.LoadFromFile(Path("a.ovp")));
    EXPECT_EQ(stored.Picture.Width(), 64);
    EXPECT_EQ(stored.Picture.Height(), 48);
    EXPECT_EQ(stored.WaveParams[0].Amplitude, 4);
    EXPECT_EQ(stored.WaveParams[0].Speed, 11);
    EXPECT_EQ(stored.WaveParams[1].Speed, 0);
    EXPECT_EQ(stored.Title, "Lake");
}

TEST_F(InputTest, TheStudioPreviewReadsNoSettingsAndOnlyTheMouseClosesIt) {
    // Each setting here differs from what the preview is expected to use, so reading the file
    // would show in the checks.
    WriteSettings({}, [](TConfig& c) {
        c.SetDirectX(true);
        c.SetSound(false);
        c.SetSpeed(50);
    });
    TProject project;
    FillProject(project, 80, 40);
    project.Speed = 30;
    TfmScrSvr& w = OpenProjectPreview(project, /*stretch*/ true, /*proportional*/ false);
    EXPECT_FALSE(w.DirectXOn());
    EXPECT_TRUE(w.SoundOn());
    // Opening sets the speed in the caller's project to 100, which is neither its own 30 nor the
    // 50 in the settings.
    EXPECT_EQ(project.Speed, 100);
    EXPECT_EQ(project.Picture.Width(), 160);  // the caller's copy, fitted in place
    EXPECT_EQ(project.Picture.Height(), 120);
    Press(w, Qt::Key_Q, "q");
    ProcessEvents();
    EXPECT_FALSE(w.IsClosed());
    Click(w, Qt::LeftButton);
    ProcessEvents();
    EXPECT_TRUE(w.IsClosed());
    // The window goes first and the project is read afterwards, which shows that the window does
    // not own it.
    Window.reset();
    EXPECT_EQ(project.Picture.Width(), 160);  // still the caller's, alive
}

TEST_F(InputTest, TheMouseClosesAfterFiveMovesAndMoreThanTwoPixels) {
    // Each direction is compared by itself: 2, 2 stays open although the diagonal is longer than
    // two pixels, while 3 in one direction closes, whatever its sign.
    struct Case {
        int dx, dy;
        bool closes;
    } cases[] = {{2, 2, false}, {-2, 1, false}, {3, 0, true}, {0, -3, true}};
    for (const Case& c : cases) {
        TfmScrSvr& w = OpenSaver();
        // These five moves are only counted, however far they go. The sixth sets the reference, so
        // even the jump from 400, 360 to 50, 50 does not close.
        for (int i = 0; i < 5; ++i) MoveMouse(w, 100 * i, 90 * i);
        MoveMouse(w, 50, 50);  // the reference
        MoveMouse(w, 50 + c.dx, 50 + c.dy);
        ProcessEvents();
        EXPECT_EQ(w.IsClosed(), c.closes) << c.dx << "," << c.dy;
        Window.reset();
    }
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        TfmScrSvr& w = OpenSaver();
        Click(w, button);
        ProcessEvents();
        EXPECT_TRUE(w.IsClosed()) << button;
        Window.reset();
    }
}

TEST_F(InputTest, ClosingDuringATransitionWaitsForTheStepAndFreesNothingUnderIt) {
    TfmScrSvr& w = OpenSaver(true);
    QSignalSpy closed(&w, &TfmScrSvr::Closed);
    // A close that arrives inside a step (a window manager, the end of the
    // session) is carried out once the step has ended.
    bool closedInsideStep = true;
    OnStep = [&](int32_t step, int32_t) {
        // Only the first step closes, so a second Closed signal could not come from a second close
        // call.
        if (step != 0) return;
        Now += 100;
        w.close();
        closedInsideStep = w.IsClosed();
    };
    Now += 2000;
    w.AppIdle();
    EXPECT_FALSE(closedInsideStep);
    EXPECT_TRUE(w.Busy());
    // The close put off by the step is carried out here, and it ends the transition as well.
    ProcessEvents();
    EXPECT_TRUE(w.IsClosed());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w.Busy());
    w.AppIdle();  // nothing runs any more
    ProcessEvents();
}

TEST_F(InputTest, TheScreensaverLeavesItsPictureAsTheWallpaperAndPreviewsNever) {
    const std::string wallpaper = TfmScrSvr::AutoWallpaperFile();
    TfmScrSvr& w = OpenSaver(false, [](TConfig& c) {
        c.SetAutoWallpaper(true);
        c.SetStretch(true);
    });
    w.close();
    ASSERT_TRUE(FileExists(wallpaper));
    const std::string bmp = ReadWholeFile(wallpaper);
    // The width read below is at bytes 18 to 21 of a BMP file, so a shorter file must stop the
    // test first.
    ASSERT_GE(bmp.size(), 26u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The width is stored low byte first. The casts matter because 160 is negative in a signed
    // char and would spoil the sum.
    EXPECT_EQ(uint8_t(bmp[18]) | uint8_t(bmp[19]) << 8, 160);  // as fitted to the screen
    Window.reset();
    // Removed so that the last check can only find a file written by the preview, which has the
    // setting on too.
    std::filesystem::remove(wallpaper);

    TConfig config(Path("preview.ini"));
    config.SetAutoWallpaper(true);
    WriteProject(Path("p.ovp"));
    OpenFilePreview(Path("p.ovp"), config).close();
    EXPECT_FALSE(FileExists(wallpaper));
}

TEST_F(InputTest, ClosingStillWorksWithoutAProjectOrAWritableWallpaper) {
    // No playable entry: the window closes before any project exists.
    WriteSettings({}, [](TConfig& c) { c.SetAutoWallpaper(true); });
    TfmScrSvr& w = OpenScreenSaver();
    ProcessEvents();
    EXPECT_TRUE(w.IsClosed());
    Window.reset();

    // The wallpaper's place is taken by a folder.
    std::filesystem::create_directories(TfmScrSvr::AutoWallpaperFile());
    TfmScrSvr& w2 = OpenSaver(false, [](TConfig& c) { c.SetAutoWallpaper(true); });
    QSignalSpy closed(&w2, &TfmScrSvr::Closed);
    // A wallpaper that can't be written must not refuse the close or keep Closed from being sent.
    EXPECT_TRUE(w2.close());
    EXPECT_TRUE(w2.IsClosed());
    EXPECT_EQ(closed.count(), 1);
}
