// The player window's frame step: picture changes every DURATION seconds
// with a transition timed by its first step, the error log, where the
// picture lands on the screen, and what is painted again each frame.
#include "scrsvr_fixture.h"

#include "FrameScreen.h"
#include "FrameShots.h"

#include "Errors.h"
#include "FileUtil.h"
#include "TransitionList.h"

using namespace scrsvrtest;

// Drives the player window one AppIdle call at a time, with the tests moving the clock Now by
// hand, and compares the playlist file, the schedule, the back buffer and the painted regions
// after a frame. A change that falls due starts a transition. OnStep is called from inside its
// steps, where a test can spend time or throw, and Progress collects the percentages shown.
// RunTransition has to finish a transition before the next duration can be measured. Loops over
// cases reset Window at the end, so each case opens its own window.
class FrameTest : public ScrSvrTest {
protected:
    // Two projects of different colours, changing every two seconds with
    // a two-second transition of effect 1.
    TfmScrSvr& OpenTwoPictures(const std::string& effects = "1") {
        // The last argument gives the two files different colours. With equal colours a corner
        // left over from the old picture would pass the comparison with the new one.
        WriteProject(Path("a.ovp"), 64, 48, {10, 0}, 0);
        WriteProject(Path("b.ovp"), 64, 48, {10, 0}, 200);
        WriteSettings({{Path("a.ovp"), "1"}, {Path("b.ovp"), "1"}}, [&](TConfig& c) {
            c.SetDuration(2);
            c.SetTransitionTime(2000);
            c.SetTransitionEffects(effects);
            // Unstretched, the 64 x 48 picture stays centred on the 160 x 120 screen, which is
            // what ShownCorner calculates with.
            c.SetStretch(false);
        });
        return OpenScreenSaver();
    }
    // The top-left picture pixel (above the water) as placed on the screen.
    TColor32 ShownCorner(const TfmScrSvr& w) const {
        // For a 64 x 48 picture this gives x = (160 - 64) / 2 = 48 and y = (120 - 48) / 2 = 36. It
        // holds only while the back buffer has the size of the screen, so not for the DirectX
        // sizes.
        const int x = (160 - w.Project()->Picture.Width()) / 2, y = (120 - w.Project()->Picture.Height()) / 2;
        return w.BackBuffer().Pixel(x, y);
    }
};

TEST_F(FrameTest, PicturesChangeEveryDurationWithATransitionAndTheNextDurationStartsAfterIt) {
    TfmScrSvr& w = OpenTwoPictures();
    ASSERT_EQ(w.CurrentFile(), Path("a.ovp"));
    w.AppIdle();
    EXPECT_EQ(ShownCorner(w), w.Project()->Picture.Pixel(0, 0));

    // One millisecond short of the two seconds: the file must stay and no step may have run.
    Now += 1999;
    w.AppIdle();
    EXPECT_EQ(w.CurrentFile(), Path("a.ovp"));
    EXPECT_TRUE(Progress.empty());

    OnStep = [this](int32_t step, int32_t) {
        if (step == 0) Now += 99;  // the first step takes 99 ms
    };
    Now += 1;
    w.AppIdle();
    EXPECT_EQ(w.CurrentFile(), Path("b.ovp"));
    EXPECT_TRUE(w.Busy());
    EXPECT_EQ(w.CurrentEffect(), 1);
    w.AppIdle();  // frames wait while the transition runs
    RunTransition();
    // The first step took 99 ms, and 2000 div 99 is 20, so twenty steps of 5 percent follow step
    // 0. Had the extra AppIdle above run a step of its own, the list would differ.
    std::vector<int32_t> expected{0};
    for (int p = 5; p <= 100; p += 5) expected.push_back(p);
    EXPECT_EQ(Progress, expected);
    // The next duration counts from the end of the transition, not from the moment the change was
    // due.
    EXPECT_EQ(w.Schedule().LastChange(), Now);
    EXPECT_EQ(ShownCorner(w), w.Project()->Picture.Pixel(0, 0));  // the last step is the new picture

    Progress.clear();
    // Without the hook the next change no longer adds 99 ms to the clock.
    OnStep = {};
    Now += 1999;
    w.AppIdle();
    EXPECT_EQ(w.CurrentFile(), Path("b.ovp"));
    Now += 1;
    w.AppIdle();
    EXPECT_EQ(w.CurrentFile(), Path("a.ovp"));  // wrapped round
    RunTransition();
}

TEST_F(FrameTest, TheFirstStepDecidesHowManyStepsFollow) {
    // The step count is the transition time divided by the time step 0 took: 2000 div 249 gives 8
    // steps of 12.5 percent, so 37.5 is shown as 38 and 62.5 as 62. 2000 div 2500 gives none,
    // which leaves just the 0.
    struct Case {
        int64_t firstStepMs;
        std::vector<int32_t> progress;
    } cases[] = {
        {99, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
        {249, {0, 12, 25, 38, 50, 62, 75, 88, 100}},  // eight steps, halves to even
        {2500, {0}},                                   // slower than the whole transition
        // Quicker than the frame pace: 2000 div 32 steps, one a frame.
        {5, {}},
    };
    for (const Case& c : cases) {
        TfmScrSvr& w = OpenTwoPictures();
        Progress.clear();
        OnStep = [&](int32_t step, int32_t) {
            if (step == 0) Now += c.firstStepMs;
        };
        Now += 2000;
        w.AppIdle();
        RunTransition();
        // An empty list marks the fast case, whose 63 entries are checked by count and by two
        // points instead of being written out.
        if (c.progress.empty()) {
            ASSERT_EQ(Progress.size(), 1u + 2000 / TfmScrSvr::kFrameIntervalMs) << c.firstStepMs;
            // 2000 div 32 is 62 steps, so entry 31 is exactly half way.
            EXPECT_EQ(Progress[31], 50);
            EXPECT_EQ(Progress.back(), 100);
        } else {
            EXPECT_EQ(Progress, c.progress) << c.firstStepMs;
        }
        EXPECT_EQ(w.Schedule().LastChange(), Now);
        // The hook refers to the local table of cases, so it must not stay in the fixture after
        // the loop.
        OnStep = {};
        Window.reset();
    }
}

TEST_F(FrameTest, TransitionListsAreCleanedAndAnEmptyOneIsEffectOne) {
    EXPECT_EQ(TransitionListOf(""), std::vector<int>{1});
    // Text that is no number and numbers outside 1 to 169 are dropped, and the rest keep their
    // order: 169 stays, while 170, 0 and -2 go.
    EXPECT_EQ(TransitionListOf("3,x,170,0,5,-2,169"), (std::vector<int>{3, 5, 169}));
    // Blanks around a number are ignored and a trailing comma adds no entry.
    EXPECT_EQ(TransitionListOf(" 7 , 8,"), (std::vector<int>{7, 8}));
    EXPECT_EQ(TransitionListOf("abc,,"), std::vector<int>{1});

    // The same fallback, now by way of the settings file and up to the effect a change really
    // uses.
    TfmScrSvr& w = OpenTwoPictures("");
    EXPECT_EQ(w.TransitionList(), std::vector<int>{1});
    Now += 2000;
    w.AppIdle();
    EXPECT_EQ(w.CurrentEffect(), 1);
    RunTransition();
}

TEST_F(FrameTest, AFailedFrameWritesOneLineAndTheNextFrameChangesAgain) {
    TfmScrSvr& w = OpenTwoPictures();
    const std::string log = TfmScrSvr::ErrorLogFile();
    // Five good frames cover 500 ms, well before the first change, and must not create the log.
    for (int i = 0; i < 5; ++i) {
        Now += 100;
        w.AppIdle();
    }
    EXPECT_FALSE(FileExists(log));

    // The first two calls of the hook throw. Each ends a different change at its first step, so
    // the third change is the first that can finish.
    int failures = 2;
    OnStep = [&](int32_t step, int32_t) {
        if (failures > 0) {
            --failures;
            throw EOrvaneError("disk on fire\r\nsecond line");
        }
        if (step == 0) Now += 250;
    };
    const int64_t lastChange = w.Schedule().LastChange();
    Now += 2000;
    w.AppIdle();
    EXPECT_FALSE(w.Busy());
    // A failed change leaves the schedule as it was. That is why the next AppIdle finds the change
    // still due although the clock has not moved.
    EXPECT_EQ(w.Schedule().LastChange(), lastChange);
    // CR and LF each become a blank, so one error stays on one line whatever its text holds.
    EXPECT_EQ(ReadWholeFile(log), "5 " + Path("b.ovp") + " disk on fire  second line\n");

    w.AppIdle();  // the change counts as unfinished: the next file at once
    EXPECT_EQ(w.CurrentFile(), Path("a.ovp"));
    // The whole file is compared: the second failure has replaced the first line, not been added
    // below it.
    EXPECT_EQ(ReadWholeFile(log), "5 " + Path("a.ovp") + " disk on fire  second line\n");

    w.AppIdle();  // this change succeeds
    RunTransition();
    EXPECT_EQ(w.CurrentFile(), Path("b.ovp"));
    EXPECT_EQ(w.Schedule().LastChange(), Now);
}

TEST_F(FrameTest, PicturesAreFittedAndPlacedAsTheDisplaySettingsSay) {
    // Without DirectX the buffer is the screen and the picture is centred in it: 80 x 40 fitted to
    // 160 x 80 starts at y = (120 - 80) / 2 = 20. With DirectX the buffer takes the size of the
    // fitted picture, so its corner lands at 0, 0. There the quality picks the size, even with
    // stretch off, and quality 3 leaves 80 x 40 alone even with stretch on.
    struct Case {
        const char* name;
        bool stretch, proportional, directX;
        int quality, picW, picH;
        int fittedW, fittedH;  // the project's picture after fitting
        int shownX, shownY;    // where its corner lands in the back buffer
        int bufferW, bufferH;
    } cases[] = {
        {"actual size", false, false, false, 1, 64, 48, 64, 48, 48, 36, 160, 120},
        {"actual size, larger than the screen", false, false, false, 1, 200, 160, 200, 160, -20, -20, 160, 120},
        {"full screen", true, false, false, 1, 80, 40, 160, 120, 0, 0, 160, 120},
        {"full screen, keep aspect", true, true, false, 1, 80, 40, 160, 80, 0, 20, 160, 120},
        {"directx low", false, false, true, 2, 80, 40, 640, 480, 0, 0, 640, 480},
        {"directx highest, keep aspect", false, true, true, 0, 80, 40, 1024, 512, 0, 0, 1024, 512},
        {"directx other quality", true, false, true, 3, 80, 40, 80, 40, 0, 0, 80, 40},
    };
    for (const Case& c : cases) {
        WriteProject(Path("p.ovp"), c.picW, c.picH);
        TConfig config(Path("preview.ini"));
        config.SetDirectX(c.directX);
        config.SetImageQuality(c.quality);
        TfmScrSvr& w = OpenFilePreview(Path("p.ovp"), config, false, false, c.stretch, c.proportional);
        ASSERT_FALSE(w.IsClosed()) << c.name;
        w.AppIdle();
        const TBitmap32& picture = w.Project()->Picture;
        EXPECT_EQ(picture.Width(), c.fittedW) << c.name;
        EXPECT_EQ(picture.Height(), c.fittedH) << c.name;
        EXPECT_EQ(w.BackBuffer().Width(), c.bufferW) << c.name;
        EXPECT_EQ(w.BackBuffer().Height(), c.bufferH) << c.name;
        // A picture larger than the screen has a negative corner, which the buffer can't show. At
        // -20, -20 the buffer's pixel 0, 0 is compared with picture pixel 20, 20.
        const int sx = std::max(0, c.shownX), sy = std::max(0, c.shownY);
        EXPECT_EQ(w.BackBuffer().Pixel(sx, sy), picture.Pixel(sx - c.shownX, sy - c.shownY)) << c.name;
        // Only a picture with a gap on its left has a column to look at here; for 0 or less the
        // index would be negative.
        if (c.shownX > 0) {
            EXPECT_EQ(w.BackBuffer().Pixel(c.shownX - 1, sy) & 0xFFFFFF, 0u) << c.name;  // black around
        }
        if (c.shownY > 0) {
            EXPECT_EQ(w.BackBuffer().Pixel(sx, c.shownY - 1) & 0xFFFFFF, 0u) << c.name;
        }
        EXPECT_EQ(w.DirectXOn(), c.directX) << c.name;
        Window.reset();
    }
}

TEST_F(FrameTest, TheOneFilePreviewNeverChangesPictures) {
    WriteProject(Path("p.ovp"));
    TConfig config(Path("preview.ini"));
    config.SetDuration(1);
    TfmScrSvr& w = OpenFilePreview(Path("p.ovp"), config);
    for (int i = 0; i < 5; ++i) {
        // Ten times the stored duration, so a schedule that applied to the preview would change at
        // each of these frames.
        Now += 10000;
        w.AppIdle();
    }
    EXPECT_FALSE(w.RandomOn());
    EXPECT_TRUE(Progress.empty());
    EXPECT_EQ(w.CurrentFile(), Path("p.ovp"));
}

TEST_F(FrameTest, ADurationBelowOneSecondCountsAsOne) {
    for (int32_t stored : {0, -5}) {
        WriteProject(Path("a.ovp"), 32, 24);
        WriteProject(Path("b.ovp"), 32, 24);
        WriteSettings({{Path("a.ovp"), "1"}, {Path("b.ovp"), "1"}}, [&](TConfig& c) {
            c.SetDuration(stored);
            // Without a transition the change is complete when AppIdle returns, so the file can be
            // checked at once.
            c.SetTransitionEffect(false);
        });
        TfmScrSvr& w = OpenScreenSaver();
        EXPECT_EQ(w.Duration(), 1);
        w.AppIdle();
        EXPECT_EQ(w.CurrentFile(), Path("a.ovp")) << stored;
        Now += 999;
        w.AppIdle();
        EXPECT_EQ(w.CurrentFile(), Path("a.ovp")) << stored;
        Now += 1;
        w.AppIdle();
        EXPECT_EQ(w.CurrentFile(), Path("b.ovp")) << stored;
        Window.reset();
    }
}

TEST_F(FrameTest, OnlyTheWaterIsPaintedAgainUnlessItSnows) {
    for (const bool snow : {false, true}) {
        SCOPED_TRACE(snow ? "snow" : "no weather");
        TProject p;
        FillProject(p, 64, 48, {10, 10});
        if (snow) p.WeatherParam = {1, 200, 10, 0, 0, 9};
        p.SaveToFile(Path("p.ovp"));
        TConfig config(Path("preview.ini"));
        // At its own size, centred on the 160 x 120 screen at (48, 36).
        TfmScrSvr& w = OpenFilePreview(Path("p.ovp"), config);
        ASSERT_FALSE(w.IsClosed());
        TPaintRecorder recorder(w.Screen().Widget());
        const auto frame = [&](int64_t ms) {
            Now += ms;
            w.AppIdle();
            // Paint events that Qt has queued are delivered here, before the recorder is read.
            ProcessEvents();
        };
        frame(32);
        frame(32);
        const TRect water = w.Engine()->WaterRect();
        const QRect waterShown(48 + water.Left, 36 + water.Top, water.Width(), water.Height());
        EXPECT_EQ(waterShown, QRect(48, 60, 64, 24));  // the lower half of the picture
        // The first two frames may paint more than the water, so what they painted is thrown away.
        recorder.Clear();
        frame(32);
        const TBitmap32 first = Screenshot(w);
        // Half a second later (a frame shows the phase its step started at).
        frame(500);
        frame(32);
        const TBitmap32 second = Screenshot(w);
        const TShotDiff diff = DiffShots(first, second, waterShown);
        EXPECT_GT(diff.Inside, 0);
        if (!snow) {
            // Only the water was painted, and everything else is the picture
            // (on black).
            EXPECT_EQ(recorder.Painted, QRegion(waterShown));
            EXPECT_EQ(diff.Outside, 0);
            // Comparing two shots can't find a wrong pixel that is the same in both, so the area
            // outside the water is also compared with the picture itself.
            EXPECT_EQ(NotThePicture(second, w.Project()->Picture, 48, 36, waterShown), 0);
        } else {
            // The whole frame is painted and moves.
            EXPECT_EQ(recorder.Painted, QRegion(48, 36, 64, 48));
            EXPECT_GT(diff.Outside, 0);
        }
        Window.reset();
    }
}

TEST_F(FrameTest, TheHelpTextAndAPictureChangePaintTheWholeWindow) {
    WriteProject(Path("a.ovp"), 64, 48, {10, 10}, 0);
    WriteProject(Path("b.ovp"), 64, 48, {10, 10}, 200);
    WriteSettings({{Path("a.ovp"), "1"}, {Path("b.ovp"), "1"}}, [&](TConfig& c) {
        c.SetDuration(2);
        c.SetTransitionEffect(false);
        c.SetStretch(false);
    });
    TfmScrSvr& w = OpenScreenSaver();
    TPaintRecorder recorder(w.Screen().Widget());
    const QRegion whole(w.Screen().Widget()->rect());
    const auto frame = [&](int64_t ms) {
        // Cleared first, so the recorder holds what this one frame painted.
        recorder.Clear();
        Now += ms;
        w.AppIdle();
        ProcessEvents();
    };
    frame(32);
    frame(32);
    EXPECT_NE(recorder.Painted, whole);
    QTest::keyClick(&w, Qt::Key_F1);
    frame(32);
    EXPECT_EQ(recorder.Painted, whole);
    QTest::keyClick(&w, Qt::Key_F1);
    frame(32);
    EXPECT_EQ(recorder.Painted, QRegion(48, 36, 64, 48));  // the text goes: the whole frame
    frame(32);
    EXPECT_NE(recorder.Painted, whole);
    frame(2000);  // the next picture
    EXPECT_EQ(w.CurrentFile(), Path("b.ovp"));
    EXPECT_EQ(recorder.Painted, whole);
    // The two files differ in colour, so this fails if the buffer still holds the old picture. The
    // mask leaves the alpha byte out.
    EXPECT_EQ(w.BackBuffer().Pixel(48, 36) & 0xFFFFFF, w.Project()->Picture.Pixel(0, 0) & 0xFFFFFF);
}
