// The slideshow window driven as a user and a clock drive it: stills
// fitted to the screen, keys, clicks and pointer moves that close it or do
// not, the per-user settings of the running screensaver, damaged items,
// picture changes with transitions, and music that cannot be played.
#include "../gui/GuiTestKit.h"
#include "AudioTestMedia.h"
#include "CreatorServices.h"
#include "FOVScrSvr.h"
#include "FileUtil.h"
#include "MusicPlayer.h"
#include "PictureLoader.h"
#include "TestSupport.h"
#include "uAnimEngine.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QApplication& App() {
    static QApplication* app = [] {
        EnsureApplication();
        qApp->setQuitOnLastWindowClosed(false);
        return qApp;
    }();
    return *app;
}

uint32_t Rgb(TColor32 c) { return c & 0xFFFFFF; }

// A still of one colour.
void WriteStill(const std::string& path, int w, int h, TColor32 colour) {
    TBitmap32 b(w, h);
    b.Clear(colour);
    SaveBmpFile(b, path);
}

// A project with water in its lower half.
void WriteWaterProject(const std::string& path, int w = 64, int h = 48) {
    TProject p;
    p.Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Picture.SetPixel(x, y, Color32(uint8_t(40 + x * 3), uint8_t(60 + y * 3), 90));
    p.Mask.SetSize(w, h);
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Mask.SetPixel(x, y, RegionColors[0]);
    TWaveParam& wave = p.WaveParams[0];
    wave.Amplitude = 4;
    wave.Frequency = 12;
    wave.Speed = 10;
    wave.Direction = 1;
    wave.Vertical = 1;
    wave.Ripple = 360;
    p.SaveToFile(path);
}

class SlideShowTest : public testing::Test {
protected:
    void SetUp() override {
        App();
        Project.Setting.Music = false;
        Project.Setting.Sound = false;
        Project.Setting.DirectX = false;
        Project.Setting.Duration = 2;
        Project.Setting.TransitionEffects = "1";
        Project.Setting.ShowImageMode = 1;
        Project.Setting.Transition = false;
    }
    void TearDown() override {
        Window.reset();
        ProcessPendingEvents();
    }

    std::string Path(const std::string& name) const { return Dir / name; }
    void AddFile(const std::string& name) { Project.FileList.Add(Path(name), true); }
    // A red and a green still, changing with a transition.
    void TwoStillsWithATransition() {
        WriteStill(Path("a.bmp"), 40, 30, Color32(200, 0, 0));
        WriteStill(Path("b.bmp"), 40, 30, Color32(0, 200, 0));
        AddFile("a.bmp");
        AddFile("b.bmp");
        Project.Setting.Transition = true;
    }

    TOVScrSvrServices Services() {
        TOVScrSvrServices s;
        s.Clock = [this] { return Now; };
        s.Seed = [] { return uint64_t(7); };
        s.MakeSounds = [] { return std::make_unique<TSoundEffect>(false); };
        s.Screen = Screen;
        s.RunFrameLoop = false;
        s.OnTransitionStep = [this](int32_t step, int32_t progress) {
            Progress.push_back(progress);
            StepTimes.push_back(Now);
            if (step == 0) {
                FirstStep.Assign(Window->BackBuffer());
                Now += FirstStepMs;
            } else {
                Now += StepMs;
            }
        };
        return s;
    }

    TOVfmScrSvr& Open() {
        Window = std::make_unique<TOVfmScrSvr>(Services());
        Window->SetCreatorProject(&Project);
        Window->Open();
        return *Window;
    }
    // One frame step, time moving on by ms first.
    void Step(int64_t ms = 33) {
        Now += ms;
        Window->AppIdle();
    }
    // Waits for the end of the transition; the clock goes on meanwhile, as
    // the window waits for its pace between steps.
    void RunTransition() { ASSERT_TRUE(WaitUntilOnClock([this] { return !Window->Busy(); }, Now)); }

    // Runs entry (RunSlideShow and the like) while act drives the window
    // from inside its own event loop; the window is closed with a key
    // afterwards when act left it open.
    void RunEntry(const std::function<void()>& entry, const std::function<void(TOVfmScrSvr&)>& act) {
        auto* timer = new QTimer;
        auto* clock = new QElapsedTimer;
        clock->start();
        QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
            TOVfmScrSvr* found = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<TOVfmScrSvr*>(w); s && s->isVisible() && !s->IsClosed()) found = s;
            if (!found && clock->elapsed() < 5000) return;
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (!found) {
                ADD_FAILURE() << "no slideshow window appeared";
                return;
            }
            act(*found);
            if (!found->IsClosed()) QTest::keyClick(found, Qt::Key_Escape);
        });
        timer->start(10);
        entry();
    }

    TTempDir Dir{true};
    TMessageRecorder Messages;
    TOVCProject Project;
    TScreenSize Screen{160, 120};
    int64_t Now = 1'000'000;
    std::vector<int32_t> Progress;
    std::vector<int64_t> StepTimes;  // the clock at each transition step
    TBitmap32 FirstStep;
    // What a transition's first step and each later one take on the clock:
    // seven steps follow a two-second transition's first, each at once.
    int64_t FirstStepMs = 250;
    int64_t StepMs = TOVfmScrSvr::kFrameIntervalMs;
    std::unique_ptr<TOVfmScrSvr> Window;
};

// ------------------------------------------------------------------ fitting

TEST_F(SlideShowTest, StillsAreFittedOnceToTheScreen) {
    struct Case {
        const char* name;
        int w, h;
        bool stretch, proportional, directX;
        int shownW, shownH;  // the size shown (the screen with "DirectX")
        int frameW, frameH;  // the still frame kept
        int x, y;            // where it is placed
    } cases[] = {
        {"wide, keeping its shape", 1600, 600, true, true, false, 1024, 384, 1024, 384, 0, 192},
        {"tall, keeping its shape", 600, 800, true, true, false, 576, 768, 576, 768, 224, 0},
        {"stretched", 1600, 600, true, false, false, 1024, 768, 1024, 768, 0, 0},
        {"original size, centred and cut", 1600, 600, false, false, false, 1600, 600, 1600, 600, -288, 84},
        {"DirectX fills the screen", 1600, 600, true, true, true, 1024, 768, 800, 600, 0, 0},
        {"DirectX, whatever Stretch says", 300, 200, false, false, true, 1024, 768, 800, 600, 0, 0},
    };
    Screen = {1024, 768};
    const TColor32 colour = Color32(200, 40, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project.FileList.Clear();
        WriteStill(Path("still.bmp"), c.w, c.h, colour);
        AddFile("still.bmp");
        Project.Setting.Stretch = c.stretch;
        Project.Setting.Proportional = c.proportional;
        Project.Setting.DirectX = c.directX;
        TOVfmScrSvr& w = Open();
        Step();
        EXPECT_TRUE(w.IsStill());
        EXPECT_EQ(w.DisplayWidth(), c.shownW);
        EXPECT_EQ(w.DisplayHeight(), c.shownH);
        EXPECT_EQ(w.StillFrame().Width(), c.frameW);
        EXPECT_EQ(w.StillFrame().Height(), c.frameH);
        const TBitmap32& shown = w.BackBuffer();
        if (c.directX) {
            // The work size, stretched over the screen when painted: every
            // pixel is the picture's.
            EXPECT_EQ(shown.Width(), 800);
            EXPECT_EQ(Rgb(shown.Pixel(0, 0)), Rgb(colour));
            EXPECT_EQ(Rgb(shown.Pixel(799, 599)), Rgb(colour));
        } else {
            ASSERT_EQ(shown.Width(), 1024);
            ASSERT_EQ(shown.Height(), 768);
            const int top = std::max(c.y, 0), bottom = std::min(c.y + c.frameH, 768);
            const int left = std::max(c.x, 0), right = std::min(c.x + c.frameW, 1024);
            EXPECT_EQ(Rgb(shown.Pixel(left, top)), Rgb(colour));
            EXPECT_EQ(Rgb(shown.Pixel(right - 1, bottom - 1)), Rgb(colour));
            if (top > 0) {
                EXPECT_EQ(Rgb(shown.Pixel(512, top - 1)), 0u);
            }
            if (bottom < 768) {
                EXPECT_EQ(Rgb(shown.Pixel(512, bottom)), 0u);
            }
            if (left > 0) {
                EXPECT_EQ(Rgb(shown.Pixel(left - 1, 384)), 0u);
            }
        }
        Window.reset();
    }
}

TEST_F(SlideShowTest, ProjectsAnimateAtTheirFittedSize) {
    WriteWaterProject(Path("lake.ovp"), 64, 48);
    AddFile("lake.ovp");
    Project.Setting.Stretch = true;
    Project.Setting.Proportional = true;
    TOVfmScrSvr& w = Open();
    ASSERT_TRUE(w.EngineReady());
    EXPECT_FALSE(w.IsStill());
    // 64 x 48 on 160 x 120 keeping its shape.
    EXPECT_EQ(w.DisplayWidth(), 160);
    EXPECT_EQ(w.DisplayHeight(), 120);
    Step();
    const TBitmap32 first = w.BackBuffer();
    for (int i = 0; i < 5; ++i) Step();
    // The water moves.
    EXPECT_NE(std::memcmp(first.Bits(), w.BackBuffer().Bits(), first.ByteCount()), 0);
}

// ------------------------------------------------------------------ closing

TEST_F(SlideShowTest, KeysAndClicksCloseButShiftArrowsAndF1DoNot) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> input;
        bool closes;
    } cases[] = {
        {"a letter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_A); }, true},
        {"Space", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, true},
        {"Enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, true},
        {"Shift", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Shift); }, false},
        {"an arrow", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Left); }, false},
        {"F1 twice", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F1); QTest::keyClick(w, Qt::Key_F1); }, false},
        {"a left click", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }, true},
        {"a right click", [](QWidget* w) { QTest::mouseClick(w, Qt::RightButton, {}, QPoint(5, 5)); }, true},
    };
    WriteWaterProject(Path("lake.ovp"));
    AddFile("lake.ovp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOVfmScrSvr& w = Open();
        Step();
        c.input(&w);
        ProcessPendingEvents();
        EXPECT_EQ(w.IsClosed(), c.closes);
        Window.reset();
    }
}

TEST_F(SlideShowTest, PointerMovesCloseAfterFiveIgnoredAndOneThatRecords) {
    WriteStill(Path("a.bmp"), 40, 30, Color32(1, 2, 3));
    AddFile("a.bmp");
    TOVfmScrSvr& w = Open();
    // Five moves, however far, are ignored; the sixth only records where
    // the pointer is; two pixels from there do not close.
    for (int i = 0; i < 5; ++i) QTest::mouseMove(&w, QPoint(10 + 40 * i, 10));
    QTest::mouseMove(&w, QPoint(50, 50));
    QTest::mouseMove(&w, QPoint(52, 48));
    ProcessPendingEvents();
    EXPECT_FALSE(w.IsClosed());
    // Three pixels from the last position close.
    QTest::mouseMove(&w, QPoint(55, 48));
    ProcessPendingEvents();
    EXPECT_TRUE(w.IsClosed());
}

TEST_F(SlideShowTest, ACloseDuringATransitionWaitsForItsStep) {
    TwoStillsWithATransition();
    TOVfmScrSvr& w = Open();
    Step();
    Step(2000);
    ASSERT_TRUE(w.Busy());
    QTest::keyClick(&w, Qt::Key_A);
    ASSERT_TRUE(WaitUntil([&] { return w.IsClosed(); }));
    EXPECT_FALSE(w.Busy());
    EXPECT_EQ(w.Engine(), nullptr);
}

// ------------------------------------------------------------------ per-user settings

class UserSettingsTest : public SlideShowTest {
protected:
    void SetUp() override {
        SlideShowTest::SetUp();
        for (int i = 0; i < 5; ++i) {
            const std::string name = "p" + std::to_string(i) + ".bmp";
            WriteStill(Path(name), 20, 10, Color32(uint8_t(40 * i), 0, 0));
            AddFile(name);
        }
        // The running screensaver "Show" and its settings beside it.
        WriteWholeFile(Path("Show"), "");
    }
    void WriteSettings(const std::string& text) { WriteWholeFile(Path("Show.ini"), text); }
    TSlideShowOptions Options() {
        TSlideShowOptions o;
        o.ProgramPath = Path("Show");
        o.Services = Services();
        o.Services.RunFrameLoop = true;
        return o;
    }
    // The playlist the slideshow played, taken from inside RunSlideShow.
    std::vector<std::string> PlayedList() {
        std::vector<std::string> played;
        RunEntry([&] { RunSlideShow(Project, Options()); }, [&](TOVfmScrSvr& w) { played = w.Playlist(); });
        return played;
    }
};

TEST_F(UserSettingsTest, TheSelectedPictureAlone) {
    struct Case {
        const char* index;
        int played;
    } cases[] = {{"3", 3}, {"9", 0}, {"-1", 0}, {"x", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        WriteSettings(std::string("[Setting]\nImageMode=3\nIndex=") + c.index + "\n");
        EXPECT_EQ(PlayedList(), std::vector<std::string>{Project.FileList.Files[size_t(c.played)]});
    }
    EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(UserSettingsTest, FavouritesAllUncheckedSayThereIsNothingToShow) {
    WriteSettings("[Setting]\nImageMode=2\n[Files]\n0=\n1=\n2=\n3=\n4=\n");
    std::vector<std::string> played{"not run"};
    RunEntry([&] { RunSlideShow(Project, Options()); },
             [&](TOVfmScrSvr& w) {
                 ASSERT_TRUE(WaitUntil([&] { return !Messages.Texts.empty(); }));
                 played = w.Playlist();
                 // Black, and still there until input closes it.
                 EXPECT_FALSE(w.IsClosed());
             });
    EXPECT_TRUE(played.empty());
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(Messages.Texts[0], "Unable to run screensaver.\r\nPlease configure!");

    // Some favourites left: those play, in file order; keys that are no
    // index of the list are ignored.
    WriteSettings("[Setting]\nImageMode=2\n[Files]\n0=\n3=\n17=\nabc=\n");
    EXPECT_EQ(PlayedList(), (std::vector<std::string>{Project.FileList.Files[1], Project.FileList.Files[2],
                                                      Project.FileList.Files[4]}));
}

TEST_F(UserSettingsTest, OneFileRunIgnoresTheUsersChoiceOfPictures) {
    WriteSettings("[Setting]\nImageMode=2\nIndex=3\nImageSize=1\n[Files]\n0=\n");
    Project.Setting.Stretch = false;
    std::vector<std::string> played;
    bool stretch = false;
    RunEntry([&] { RunSlideShowOnFile(Project, Path("p0.bmp"), Options()); },
             [&](TOVfmScrSvr& w) {
                 played = w.Playlist();
                 stretch = w.Stretch;
             });
    EXPECT_EQ(played, std::vector<std::string>{Path("p0.bmp")});
    EXPECT_TRUE(stretch);  // the display settings still apply
    EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(UserSettingsTest, SettingsLaidOverTheProject) {
    struct Case {
        const char* text;
        bool stretch, proportional;
        int32_t speed, duration, quality;
        bool sound, directX;
    } cases[] = {
        // No key: the project's own settings.
        {"[Setting]\n", true, false, 100, 2, 1, false, false},
        {"[Setting]\nImageSize=0\n", false, false, 100, 2, 1, false, false},
        {"[Setting]\nImageSize=1\n", true, false, 100, 2, 1, false, false},
        {"[Setting]\nImageSize=2\n", true, true, 100, 2, 1, false, false},
        {"[Setting]\nImageSize=7\nSpeed=25\nDirectXQuality=5\n", true, false, 100, 2, 1, false, false},
        {"[Setting]\nSpeed=0\nDuration=0\nSound=1\nDirectX=1\nDirectXQuality=2\n", true, false, 10, 1, 2, true, true},
        {"[Setting]\nSpeed=20\nDuration=45\n", true, false, 500, 45, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteSettings(c.text);
        TOVCProject p = Project;
        ApplyUserSettings(p, Path("Show"));
        EXPECT_EQ(p.Setting.Stretch, c.stretch);
        EXPECT_EQ(p.Setting.Proportional, c.proportional);
        EXPECT_EQ(p.Setting.Speed, c.speed);
        EXPECT_EQ(p.Setting.Duration, c.duration);
        EXPECT_EQ(p.Setting.DirectXQuality, c.quality);
        EXPECT_EQ(p.Setting.Sound, c.sound);
        EXPECT_EQ(p.Setting.DirectX, c.directX);
    }
    // Without the file beside the program nothing changes.
    std::filesystem::remove(Path("Show.ini"));
    TOVCProject p = Project;
    p.Setting.Speed = 240;
    ApplyUserSettings(p, Path("Show"));
    EXPECT_EQ(p.Setting.Speed, 240);
}

// The creator's previews play the project as the user made it: a settings
// file beside the running program (the creator's own "OVCreatorPro.ini",
// say) is no per-user file, and the project is not changed by a run. The
// test program passes for the creator started from the test's folder.
TEST_F(UserSettingsTest, TheCreatorsPreviewsReadNoUserSettings) {
    std::string creator = Path("OVCreatorPro");
    WriteWholeFile(creator, "");
    struct TStartedAs {
        char* Saved = program_invocation_name;
        explicit TStartedAs(std::string& program) { program_invocation_name = program.data(); }
        ~TStartedAs() { program_invocation_name = Saved; }
    } startedAs(creator);
    const std::string beside = SlideShowSettingsFile(program_invocation_name).Beside();
    WriteWholeFile(beside, "[Setting]\nImageMode=3\nIndex=3\nImageSize=0\n[Tools]\nDesigner=x\n");
    ASSERT_TRUE(std::filesystem::equivalent(beside, Path("OVCreatorPro.ini"))) << beside;
    const TCreatorServices services = DefaultCreatorServices();
    const TOVCProject before = Project;

    std::vector<std::string> played;
    RunEntry([&] { services.RunSlideShow(Project); }, [&](TOVfmScrSvr& w) { played = w.Playlist(); });
    EXPECT_EQ(played, Project.FileList.Files);
    EXPECT_TRUE(Project == before);

    bool stretch = false;
    RunEntry([&] { services.PreviewFile(Project, Path("p1.bmp")); }, [&](TOVfmScrSvr& w) { stretch = w.Stretch; });
    EXPECT_TRUE(stretch);
    EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(UserSettingsTest, AnEmptyListSaysSoAndShowsNothing) {
    Project.FileList.Clear();
    RunSlideShow(Project, Options());
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(Messages.Texts[0], "No image found in Images List.");
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Information);
}

// ------------------------------------------------------------------ damaged items

TEST_F(SlideShowTest, DamagedItemsAreSkipped) {
    WriteWholeFile(Path("bad.jpg"), "no picture");
    WriteStill(Path("good.bmp"), 40, 30, Color32(0, 0, 200));
    AddFile("bad.jpg");
    AddFile("good.bmp");
    TOVfmScrSvr& w = Open();
    // The first item failed; the next pass shows the next one.
    EXPECT_TRUE(w.ShownFile().empty());
    Step();
    EXPECT_EQ(w.ShownFile(), Path("good.bmp"));
    EXPECT_EQ(Rgb(w.BackBuffer().Pixel(80, 60)), Rgb(Color32(0, 0, 200)));
    // At the change the damaged one is passed over and the good one stays.
    Step(2000);
    EXPECT_EQ(w.ShownFile(), Path("good.bmp"));
    Step();
    EXPECT_EQ(w.ShownFile(), Path("good.bmp"));
    EXPECT_EQ(w.FailuresInRow(), 0);
}

TEST_F(SlideShowTest, EveryItemDamagedShowsBlackAndTriesAgainLater) {
    WriteWholeFile(Path("a.jpg"), "no picture");
    WriteWholeFile(Path("b.ovp"), "no project");
    WriteWholeFile(Path("c.gif"), "GIF89a broken");
    AddFile("a.jpg");
    AddFile("b.ovp");
    AddFile("c.gif");
    AddFile("missing.ovp");
    Project.Setting.Random = false;  // the retry comes all the same
    TOVfmScrSvr& w = Open();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FALSE(w.IsClosed());
    EXPECT_TRUE(w.ShownFile().empty());
    EXPECT_FALSE(w.Busy());
    const TBitmap32& shown = w.BackBuffer();
    ASSERT_FALSE(shown.Empty());
    for (int y = 0; y < shown.Height(); y += 7)
        for (int x = 0; x < shown.Width(); x += 7) ASSERT_EQ(Rgb(shown.Pixel(x, y)), 0u);
    // Nothing is tried until Duration has passed.
    const int32_t failures = w.FailuresInRow();
    Step(1000);
    EXPECT_EQ(w.FailuresInRow(), failures);
    // Mended meanwhile (a picture is read by its content): the next try
    // shows it, and it stays.
    WriteStill(Path("a.jpg"), 40, 30, Color32(0, 150, 0));
    Step(1000);
    EXPECT_EQ(w.ShownFile(), Path("a.jpg"));
    EXPECT_EQ(Rgb(w.BackBuffer().Pixel(80, 60)), Rgb(Color32(0, 150, 0)));
    for (int i = 0; i < 6; ++i) Step(1000);
    EXPECT_EQ(w.ShownFile(), Path("a.jpg"));
    QTest::keyClick(&w, Qt::Key_Q);
    ProcessPendingEvents();
    EXPECT_TRUE(w.IsClosed());
}

// ------------------------------------------------------------------ changes and transitions

TEST_F(SlideShowTest, PicturesChangeEveryDurationWithATransition) {
    const TColor32 colours[] = {Color32(200, 0, 0), Color32(0, 200, 0), Color32(0, 0, 200)};
    for (int i = 0; i < 3; ++i) {
        WriteStill(Path("s" + std::to_string(i) + ".bmp"), 40, 30, colours[i]);
        AddFile("s" + std::to_string(i) + ".bmp");
    }
    Project.Setting.Transition = true;
    Project.Setting.TransitionTime = 2000;
    Project.Setting.Stretch = true;
    Project.Setting.Proportional = false;
    TOVfmScrSvr& w = Open();
    Step();
    EXPECT_EQ(w.ShownFile(), Path("s0.bmp"));
    Step(1900);
    EXPECT_EQ(w.ShownFile(), Path("s0.bmp"));
    EXPECT_TRUE(Progress.empty());

    Step(100);  // two whole seconds
    EXPECT_EQ(w.ShownFile(), Path("s1.bmp"));
    EXPECT_EQ(w.CurrentEffect(), 1);
    // The old picture of the transition is the frame shown last.
    ASSERT_FALSE(FirstStep.Empty());
    EXPECT_EQ(Rgb(FirstStep.Pixel(80, 60)), Rgb(colours[0]));
    RunTransition();
    // A first step of 250 ms: 2000 div 251 = 7 steps, halves to even.
    EXPECT_EQ(Progress, (std::vector<int32_t>{0, 14, 29, 43, 57, 71, 86, 100}));
    Step();
    EXPECT_EQ(Rgb(w.BackBuffer().Pixel(80, 60)), Rgb(colours[1]));
    // The next item's two seconds start after its transition.
    Step(1800);
    EXPECT_EQ(w.ShownFile(), Path("s1.bmp"));
    Step(200);
    EXPECT_EQ(w.ShownFile(), Path("s2.bmp"));
    RunTransition();
    Step(2000);
    EXPECT_EQ(w.ShownFile(), Path("s0.bmp"));  // in order, wrapping
}

TEST_F(SlideShowTest, AQuickTransitionShowsAStepAtMostEveryFrameAndFitsItsTime) {
    TwoStillsWithATransition();
    Project.Setting.TransitionTime = 330;
    // Steps far quicker than the window's frame pace.
    FirstStepMs = 0;
    StepMs = 2;
    TOVfmScrSvr& w = Open();
    Step();
    Step(2000);
    ASSERT_TRUE(w.Busy());
    RunTransition();
    // 330 div 33: ten steps follow the first (not 330 div 1), a frame apart
    // on the window's clock.
    EXPECT_EQ(Progress, (std::vector<int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    for (size_t i = 1; i < StepTimes.size(); ++i)
        EXPECT_GE(StepTimes[i] - StepTimes[i - 1], TOVfmScrSvr::kFrameIntervalMs) << i;
    Step();
    EXPECT_EQ(Rgb(w.BackBuffer().Pixel(80, 60)), Rgb(Color32(0, 200, 0)));
}

TEST_F(SlideShowTest, ChangesWithoutTransitionAndListsOfOne) {
    WriteStill(Path("a.bmp"), 40, 30, Color32(200, 0, 0));
    WriteWaterProject(Path("b.ovp"));
    AddFile("a.bmp");
    AddFile("b.ovp");
    Project.Setting.Transition = false;
    Project.Setting.ShowImageMode = 9;  // counts as random order
    TOVfmScrSvr& w = Open();
    Step();
    const std::string first = w.ShownFile();
    Step(2000);
    EXPECT_NE(w.ShownFile(), first);  // two items at random alternate
    EXPECT_FALSE(w.Busy());
    EXPECT_TRUE(Progress.empty());
    Window.reset();

    // One item: never reloaded, never a transition.
    Project.FileList.Clear();
    WriteWaterProject(Path("b.ovp"));
    AddFile("b.ovp");
    Project.Setting.Transition = true;
    TOVfmScrSvr& one = Open();
    const TProject* loaded = one.Project();
    for (int i = 0; i < 3; ++i) Step(2000);
    EXPECT_EQ(one.Project(), loaded);
    EXPECT_TRUE(Progress.empty());
}

TEST_F(SlideShowTest, TransitionListFallsBackToTheFirstEffect) {
    struct Case {
        const char* text;
        std::vector<int> list;
    } cases[] = {{"", {1}}, {"0,170,abc", {1}}, {"5, 169,200", {5, 169}}};
    WriteStill(Path("a.bmp"), 4, 3, 0);
    AddFile("a.bmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Project.Setting.TransitionEffects = c.text;
        EXPECT_EQ(Open().TransitionList(), c.list);
        Window.reset();
    }
}

// ------------------------------------------------------------------ music

TEST_F(SlideShowTest, UnplayableMusicIsSkippedAndARoundOfNoneStopsIt) {
    WriteStill(Path("a.bmp"), 4, 3, 0);
    AddFile("a.bmp");
    audiotest::WriteWav(Path("good.wav"), 300);
    WriteWholeFile(Path("bad.mp3"), "no music");
    Project.Setting.Music = true;
    Project.Setting.MusicMode = 1;
    Project.Setting.MusicFile = Path("missing.mp3") + ";" + Path("bad.mp3") + ";" + Path("good.wav") + ";";
    TOVfmScrSvr& w = Open();
    ASSERT_NE(w.MusicPlayer(), nullptr);
    EXPECT_TRUE(w.MusicOn());
    EXPECT_EQ(w.MusicIndex(), 2);
    EXPECT_EQ(w.MusicPlayer()->FileName(), Path("good.wav"));
    Window.reset();

    Project.Setting.MusicFile = Path("missing.mp3") + ";" + Path("bad.mp3") + ";";
    TOVfmScrSvr& none = Open();
    EXPECT_FALSE(none.MusicOn());
    EXPECT_TRUE(none.MusicList().empty());
    EXPECT_FALSE(none.IsClosed());
}

// A built screensaver plays only the music it carries: bare names of the
// files it unpacked. A track a crafted screensaver names with a folder is
// never opened; the creator's preview plays tracks where they are.
TEST_F(SlideShowTest, AScreensaverPlaysOnlyTheMusicItCarries) {
    WriteStill(Path("a.bmp"), 4, 3, 0);
    AddFile("a.bmp");
    const std::string carried = GetAppTempDir() + "OVMusic0.wav";
    audiotest::WriteWav(carried, 300);
    audiotest::WriteWav(Path("local.wav"), 300);
    Project.Setting.Music = true;
    Project.Setting.MusicMode = 1;
    Project.Setting.MusicFile = Path("local.wav") + ";../OVMusic0.wav;..;OVMusic0.wav;";
    const auto listOf = [&](bool carriedOnly) {
        std::vector<std::string> list;
        TSlideShowOptions options;
        options.CarriedMusicOnly = carriedOnly;
        options.ProgramPath = Path("Show");
        options.Services = Services();
        options.Services.RunFrameLoop = true;
        RunEntry([&] { RunSlideShow(Project, options); }, [&](TOVfmScrSvr& w) { list = w.MusicList(); });
        return list;
    };
    EXPECT_EQ(listOf(true), std::vector<std::string>{carried});
    EXPECT_EQ(listOf(false), (std::vector<std::string>{Path("local.wav"), "../OVMusic0.wav", "..", carried}));
    DeleteFile(carried);
}

}  // namespace
