// The standalone saver window, driven headless: settings beside the
// program, the payload unpacked into the private temporary folder and
// deleted on close, the sound slots on the unpacked sounds, the close rules,
// the windowed viewer's stretched frame, what each frame paints again, and a close that arrives inside a frame.
#include "BitmapImage.h"
#include "CloseWatch.h"
#include "ExitDeadline.h"
#include "FRillSaver.h"
#include "FrameLoop.h"
#include "FrameScreen.h"
#include "FrameShots.h"
#include "RillSaverTestKit.h"
#include "SaverWindow.h"
#include "uAnimEngine.h"
#include "uSoundEffect.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <future>
#include <utility>

using namespace rstest;

namespace {

class RillSaverWindow : public ::testing::Test {
protected:
    void SetUp() override { App(); }

    // A program carrying the water scene and, when asked, sounds for its
    // first slots (slot 0 loops, slot 1 plays every frame).
    std::string Program(int sounds, const std::string& name = "Sea") {
        TProject p;
        FillWaterScene(p);
        std::vector<std::string> files{""};
        for (int i = 0; i < sounds; ++i) {
            const std::string wav = Dir / ("s" + std::to_string(i) + ".wav");
            WriteWav(wav);
            p.Sounds[size_t(i)].SetFileName(wav);
            p.Sounds[size_t(i)].PlayMode = i == 0 ? spmLoop : spmFixed;
            p.Sounds[size_t(i)].MinDelay = 0;
            files.push_back(wav);
        }
        files[0] = SaveProject(Dir, p);
        return MakeProgram(Dir, name, files);
    }

    std::unique_ptr<TfmRillSaver> Open(const std::string& startedAs, const std::string& program) {
        TRillSaverOptions o;
        o.StartedAs = Dir / startedAs;
        o.ProgramFile = program;
        o.Seed = 7;
        auto w = std::make_unique<TfmRillSaver>(o);
        w->show();
        QCoreApplication::processEvents();  // the show handler runs from the event loop
        return w;
    }

    TTempDir Dir{true};
};

void SendMove(QWidget& w, int x, int y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// Rows from .. to - 1 of two bitmaps of one size hold the same pixels.
bool SameRows(const TBitmap32& a, const TBitmap32& b, int from, int to) {
    for (int y = from; y < to; ++y)
        if (!std::equal(a.ScanLine(y), a.ScanLine(y) + a.Width(), b.ScanLine(y))) return false;
    return true;
}

// Lets the window's own frame loop run until the engine has made frames:
// its water (the lower half) has moved from what it showed at the call.
bool FramesRan(TfmRillSaver& w) {
    TBitmap32 before;
    before.Assign(w.Engine->GetOutput());
    const int h = before.Height();
    return WaitUntil([&] { return !SameRows(before, w.Engine->GetOutput(), h / 2, h); });
}

}  // namespace

TEST_F(RillSaverWindow, ReadsSettingsUnpacksPayloadAndDeletesEverythingOnClose) {
    WriteWholeFile(Dir / "Sea.ini", "[Config]\r\nSpeed=200\r\nStretch=0\r\nProportional=1\r\nSound=1\r\n");
    auto w = Open("Sea.scr", Program(2));
    EXPECT_FALSE(w->Stretch);
    EXPECT_TRUE(w->Proportional);
    EXPECT_TRUE(w->Sound);
    ASSERT_TRUE(w->ProjectLoaded());
    EXPECT_EQ(w->Project->Speed, 200);
    EXPECT_EQ(w->Engine->SpeedPercent(), 200);
    EXPECT_EQ(FromStored(w->Project->Title), QString("Evening Lake"));
    EXPECT_EQ(w->windowTitle(), QString("Evening Lake"));
    // Stretch off: the picture keeps its size.
    EXPECT_EQ(w->Project->Picture.Width(), 96);

    // Project and both sounds unpacked into the private temporary folder.
    ASSERT_EQ(w->UnpackedFiles().size(), 3u);
    EXPECT_EQ(w->ProjectTempFile, w->UnpackedFiles()[0]);
    EXPECT_EQ(w->ProjectTempFile.rfind(GetTempDir() + "~OVTemp", 0), 0u) << w->ProjectTempFile;
    for (int i = 0; i < 2; ++i) {
        const std::string sound = w->UnpackedFiles()[size_t(i) + 1];
        EXPECT_EQ(sound.rfind(GetTempDir() + "~OVSnd" + std::to_string(i + 1), 0), 0u) << sound;
        EXPECT_EQ(ReadWholeFile(sound), ReadWholeFile(Dir / ("s" + std::to_string(i) + ".wav")));
        EXPECT_EQ(w->Project->Sounds[size_t(i)].FileName(), sound);
        EXPECT_TRUE(w->SlotStates()[size_t(i)].Active);
    }
    EXPECT_TRUE(w->SlotStates()[0].Played);  // the looping slot starts with the picture
    EXPECT_EQ(w->Sounds->FileNames().size(), 2u);
    EXPECT_EQ(TempFolderContent().size(), 3u);

    ASSERT_TRUE(FramesRan(*w));
    EXPECT_TRUE(w->FrameLoop().Running());
    w->close();
    EXPECT_EQ(w->Tag, -1);
    EXPECT_FALSE(w->FrameLoop().Running());
    EXPECT_TRUE(TempFolderContent().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Engine, nullptr);
    EXPECT_EQ(w->Project, nullptr);
    EXPECT_EQ(w->Sounds, nullptr);
}

TEST_F(RillSaverWindow, DefaultsWithoutSettingsAndNoSoundWhenSwitchedOff) {
    // No settings file: speed 100, Stretch on, Sound on.
    {
        auto w = Open("Sea.scr", Program(1));
        EXPECT_TRUE(w->Stretch);
        EXPECT_FALSE(w->Proportional);
        EXPECT_TRUE(w->Sound);
        EXPECT_EQ(w->Project->Speed, 100);
        EXPECT_TRUE(w->SlotStates()[0].Active);
        w->close();
    }
    EXPECT_TRUE(TempFolderContent().empty());
    // "Sound" off: no slot is ever started.
    WriteWholeFile(Dir / "Sea.ini", "[Config]\r\nSound=0\r\n");
    auto w = Open("Sea.scr", Program(2));
    ASSERT_TRUE(FramesRan(*w));
    for (const TSlotState& s : w->SlotStates()) EXPECT_FALSE(s.Active);
    EXPECT_TRUE(w->Sounds->FileNames().empty());
    w->close();
    EXPECT_TRUE(TempFolderContent().empty());
}

TEST_F(RillSaverWindow, OnlyTheProjectRecordPlaysWithoutSound) {
    // The project names sounds, but the payload carries none of them.
    TProject p;
    FillWaterScene(p);
    p.Sounds[0].SetFileName("/nowhere/brook.wav");
    p.Sounds[1].SetFileName("/nowhere/bird.wav");
    auto w = Open("Sea.scr", MakeProgram(Dir, "NoSound", {SaveProject(Dir, p)}));
    ASSERT_TRUE(w->ProjectLoaded());
    EXPECT_EQ(w->Project->GetSoundCount(), 0);
    EXPECT_EQ(w->UnpackedFiles().size(), 1u);
    for (const TSlotState& s : w->SlotStates()) EXPECT_FALSE(s.Active);
    w->close();
    EXPECT_TRUE(TempFolderContent().empty());
}

TEST_F(RillSaverWindow, DamagedOrMissingPayloadGivesABlackWindowThatStillCloses) {
    const std::string garbage = Dir / "garbage.ovp";
    WriteWholeFile(garbage, "not a project at all");
    const std::string wav = Dir / "a.wav";
    WriteWav(wav);
    struct TCase {
        std::string Name;
        std::vector<std::string> Files;  // empty: no payload at all
        std::string StartedAs;
        size_t Messages;
    } cases[] = {
        {"damaged-saver", {garbage, wav}, "Sea.scr", 0},  // a full-screen saver stays silent
        {"damaged-viewer", {garbage, wav}, "Sea.exe", 1},
        {"no-payload", {}, "Sea.scr", 0},
        {"no-payload-viewer", {}, "Sea.exe", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMessageRecorder messages;
        std::string program = Dir / (c.Name + ".bin");
        if (c.Files.empty())
            WriteWholeFile(program, "a program without anything behind it");
        else
            program = MakeProgram(Dir, c.Name, c.Files);
        auto w = Open(c.StartedAs, program);
        // What the show left for the event loop (a message, a first frame).
        WaitUntil([&] { return messages.Texts.size() >= c.Messages; });
        ProcessPendingEvents();
        EXPECT_FALSE(w->ProjectLoaded());
        EXPECT_FALSE(w->FrameLoop().Running());
        EXPECT_EQ(messages.Texts.size(), c.Messages);
        if (!messages.Texts.empty()) {
            EXPECT_NE(messages.Texts[0].find("cannot be read"), std::string::npos);
        }
        if (c.Files.empty()) {
            EXPECT_TRUE(w->UnpackedFiles().empty());
        }
        w->close();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(TempFolderContent().empty());
    }
}

// A temporary folder that cannot take the unpacked files (full: here the
// file-size limit, which fails writes the same way) is said with the file
// and the system's reason, not as a damaged program.
TEST_F(RillSaverWindow, ATemporaryFolderThatCannotTakeTheFilesIsSaidWithItsReason) {
    const std::string program = Program(0);
    TMessageRecorder messages;
    std::unique_ptr<TfmRillSaver> w;
    {
        const TFileSizeLimit full(512);
        ASSERT_TRUE(full.Set());
        w = Open("Sea.exe", program);
    }
    QTest::qWait(50);
    EXPECT_FALSE(w->ProjectLoaded());
    ASSERT_EQ(messages.Texts.size(), 1u);
    const std::string& said = messages.Texts[0];
    EXPECT_NE(said.find("could not be unpacked"), std::string::npos) << said;
    EXPECT_NE(said.find("\"" + GetTempDir() + "~OVTemp.~"), std::string::npos) << said;
    EXPECT_NE(said.find(std::strerror(EFBIG)), std::string::npos) << said;
    EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
    w->close();
    EXPECT_TRUE(TempFolderContent().empty());
}

TEST_F(RillSaverWindow, CloseRules) {
    const std::string program = Program(0);
    enum TInput { Key, Click, SixthMoveThenThreePixels, SixthMoveThenTwoPixels, FiveWildMoves };
    struct TCase {
        const char* StartedAs;
        TInput Input;
        bool Closes;
    } cases[] = {
        {"Sea.scr", Key, true},
        {"Sea.scr", Click, true},
        {"Sea.scr", SixthMoveThenThreePixels, true},
        {"Sea.scr", SixthMoveThenTwoPixels, false},
        {"Sea.scr", FiveWildMoves, false},
        {"Sea.exe", Key, false},
        {"Sea.exe", Click, false},
        {"Sea.exe", SixthMoveThenThreePixels, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.StartedAs) + " input " + std::to_string(int(c.Input)));
        auto w = Open(c.StartedAs, program);
        switch (c.Input) {
            case Key: QTest::keyClick(w.get(), Qt::Key_Space); break;
            case Click: QTest::mouseClick(w.get(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5)); break;
            case FiveWildMoves:
                for (int i = 0; i < 5; ++i) SendMove(*w, 300 * i, 7 * i);
                break;
            case SixthMoveThenThreePixels:
            case SixthMoveThenTwoPixels:
                for (int i = 0; i < 5; ++i) SendMove(*w, 300 * i, 7 * i);
                SendMove(*w, 100, 100);
                EXPECT_TRUE(w->isVisible());
                SendMove(*w, c.Input == SixthMoveThenThreePixels ? 103 : 102, 98);
                break;
        }
        EXPECT_EQ(!w->isVisible(), c.Closes);
        EXPECT_EQ(w->Tag == -1, c.Closes);
        w->close();
        EXPECT_TRUE(TempFolderContent().empty());
    }
}

// The close starts the end of the process: from the key that closes the
// window, the teardown has 300 ms of the window's own clock, and when it
// takes longer (a sound device playing out what it holds) the process is
// ended then. Input that does not close arms nothing.
TEST_F(RillSaverWindow, TheProcessEnds300msAfterTheClose) {
    std::atomic<int64_t> now{1000};
    const TTickSource clock = [&now] { return now.load(); };
    std::promise<std::pair<int64_t, int>> ended;
    TExitDeadline deadline(clock, [&now](int64_t ms) { now += ms; },
                           [&now, &ended](int code) { ended.set_value({now.load(), code}); });
    const std::string program = Program(1);

    TRillSaverOptions o;
    o.ProgramFile = program;
    o.Seed = 7;
    o.Clock = clock;
    o.StartedAs = Dir / "Sea.exe";
    {
        TfmRillSaver viewer(o);
        WhenClosing(&viewer, [&deadline] { deadline.Arm(kClosedSaverEndMs, 0); });
        viewer.show();
        QCoreApplication::processEvents();
        QTest::keyClick(&viewer, Qt::Key_Space);  // a windowed copy ignores keys
        EXPECT_TRUE(viewer.isVisible());
        EXPECT_FALSE(deadline.Armed());
    }

    o.StartedAs = Dir / "Sea.scr";
    TfmRillSaver saver(o);
    WhenClosing(&saver, [&deadline] { deadline.Arm(kClosedSaverEndMs, 0); });
    saver.show();
    QCoreApplication::processEvents();
    now = 4000;  // it has played a while
    QTest::keyClick(&saver, Qt::Key_Space);
    EXPECT_FALSE(saver.isVisible());
    auto result = ended.get_future();
    // A guard against a hang only; the time that counts is the window's clock.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(result.get(), std::make_pair(int64_t(4000 + kClosedSaverEndMs), 0));
    EXPECT_TRUE(TempFolderContent().empty());
}

TEST_F(RillSaverWindow, WindowedFrameFillsTheResizableClientArea) {
    auto w = Open("Sea.exe", Program(0));
    ASSERT_TRUE(w->Windowed);
    ASSERT_TRUE(w->ProjectLoaded());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
    // The window takes the picture's size.
    EXPECT_EQ(w->width(), 96);
    EXPECT_EQ(w->height(), 64);

    w->resize(150, 100);
    QCoreApplication::processEvents();
    w->FrameLoop().Stop();
    w->PaintFrame();
    // The engine's frame stretched over the whole client area, painted
    // straight from the engine's output.
    const TBitmap32& frame = w->Engine->GetOutput();
    EXPECT_EQ(w->Screen().ShownFrame(), &frame);
    TBitmap32 shown;
    ImageToBitmap(w->grab().toImage(), shown);
    ASSERT_EQ(shown.Width(), 150);
    ASSERT_EQ(shown.Height(), 100);
    // Each pixel shown is the frame's pixel at its place scaled back (the
    // painter may round a sample to the neighbouring row or column).
    const auto sampled = [&](int x, int y) {
        const int sx = (2 * x + 1) * frame.Width() / 300, sy = (2 * y + 1) * frame.Height() / 200;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int fx = std::clamp(sx + dx, 0, frame.Width() - 1), fy = std::clamp(sy + dy, 0, frame.Height() - 1);
                if ((frame.Pixel(fx, fy) & 0xFFFFFF) == (shown.Pixel(x, y) & 0xFFFFFF)) return true;
            }
        return false;
    };
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) differing += !sampled(x, y);
    EXPECT_EQ(differing, 0);
    w->close();
}

TEST_F(RillSaverWindow, WaterMovesFromFrameToFrame) {
    WriteWholeFile(Dir / "Sea.ini", "[Config]\r\nStretch=0\r\n");
    auto w = Open("Sea.scr", Program(0));
    ASSERT_TRUE(w->ProjectLoaded());
    TBitmap32 first;
    first.Assign(w->Engine->GetOutput());
    const int h = first.Height();
    // The frames come from the window's own loop.
    EXPECT_TRUE(WaitUntil([&] { return !SameRows(first, w->Engine->GetOutput(), h / 2, h); })) << "the water stays";
    EXPECT_TRUE(SameRows(first, w->Engine->GetOutput(), 0, h / 2)) << "the sky moved";
    w->close();
}

TEST_F(RillSaverWindow, CloseInsideAFrameFreesNothingUntilTheFrameEnds) {
    auto w = Open("Sea.scr", Program(2));
    ASSERT_TRUE(w->ProjectLoaded());
    int closesInFrame = 0;
    // The second slot plays on every frame; right after it starts, inside
    // the frame, a key arrives and closes the window.
    w->OnSoundStarted = [&] {
        if (!w->FrameLoop().InFrame() || w->Tag == -1) return;
        QTest::keyClick(w.get(), Qt::Key_Escape);
        ++closesInFrame;
        EXPECT_EQ(w->Tag, -1);
        EXPECT_NE(w->Engine, nullptr);
        EXPECT_NE(w->Project, nullptr);
        EXPECT_NE(w->Sounds, nullptr);
    };
    ASSERT_TRUE(WaitUntil([&] { return w->Engine == nullptr; })) << "the window did not close";
    EXPECT_EQ(closesInFrame, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->FrameLoop().Running());
    EXPECT_EQ(w->Engine, nullptr);
    EXPECT_EQ(w->Sounds, nullptr);
    EXPECT_TRUE(TempFolderContent().empty());
}

// Sizes and places on the offscreen platform's 800 x 800 screen.
TEST_F(RillSaverWindow, FullScreenLayouts) {
    struct TCase {
        const char* Settings;
        int PictureWidth, PictureHeight;
        int ShownWidth, ShownHeight, X, Y;
    } cases[] = {
        // The largest size of its shape, centred: Round(800 / (96 / 64)) = 533
        // rows for the wider picture, Round(800 x 64 / 96) = 533 columns for
        // the taller one.
        {"Stretch=1\r\nProportional=1", 96, 64, 800, 533, 0, 133},
        {"Stretch=1\r\nProportional=1", 64, 96, 533, 800, 133, 0},
        {"Stretch=1\r\nProportional=0", 96, 64, 800, 800, 0, 0},  // the screen's size
        {"Stretch=0", 96, 64, 96, 64, 352, 368},                  // own size, centred
        {"Stretch=0", 1000, 900, 1000, 900, -100, -50},           // larger than the screen: centred and cut
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Settings) + " " + std::to_string(c.PictureWidth));
        WriteWholeFile(Dir / "Sea.ini", std::string("[Config]\r\n") + c.Settings + "\r\n");
        TProject p;
        FillWaterScene(p, c.PictureWidth, c.PictureHeight);
        auto w = Open("Sea.scr", MakeProgram(Dir, "Layout", {SaveProject(Dir, p)}));
        ASSERT_TRUE(w->ProjectLoaded());
        const TScreenSize screen = ScreenSizeOf(w.get());
        ASSERT_EQ(std::make_pair(screen.Width, screen.Height), std::make_pair(800, 800));
        EXPECT_EQ(w->Project->Picture.Width(), c.ShownWidth);
        EXPECT_EQ(w->Project->Picture.Height(), c.ShownHeight);
        const int x = c.X, y = c.Y;
        w->PaintFrame();
        const QImage shown = w->grab().toImage();
        const TBitmap32& frame = w->Engine->GetOutput();
        // A sky pixel (never moves) lands at the offset; outside is black.
        const int fx = std::max(0, -x) + 3, fy = std::max(0, -y) + 3;
        EXPECT_EQ(shown.pixel(x + fx, y + fy) & 0xFFFFFFu, frame.Pixel(fx, fy) & 0xFFFFFFu);
        if (x > 0) {
            EXPECT_EQ(shown.pixel(x - 1, y + fy) & 0xFFFFFFu, 0u);
        }
        if (y > 0) {
            EXPECT_EQ(shown.pixel(x + fx, y - 1) & 0xFFFFFFu, 0u);
        }
        w->close();
    }
}

TEST_F(RillSaverWindow, OnlyTheWaterIsPaintedAgainUnlessItSnows) {
    for (const bool snow : {false, true}) {
        SCOPED_TRACE(snow ? "snow" : "no weather");
        TProject p;
        FillWaterScene(p);
        if (snow) p.WeatherParam = {1, 200, 10, 0, 0, 9};
        WriteWholeFile(Dir / "Shot.ini", "[Config]\r\nStretch=0\r\n");  // its own size, centred
        int64_t now = 1000;
        TRillSaverOptions o;
        o.StartedAs = Dir / "Shot.scr";
        o.ProgramFile = MakeProgram(Dir, "Shot", {SaveProject(Dir, p)});
        o.Seed = 7;
        o.Clock = [&now] { return now; };
        auto w = std::make_unique<TfmRillSaver>(o);
        w->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->ProjectLoaded());
        w->FrameLoop().Stop();  // the frames come from here, on the test's clock
        TPaintRecorder recorder(w->Screen().Widget());
        const auto frame = [&](int64_t ms) {
            now += ms;
            w->AppIdle();
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        };
        frame(32);
        frame(32);
        const TScreenSize screen = ScreenSizeOf(w.get());
        const int px = (screen.Width - 96) / 2, py = (screen.Height - 64) / 2;
        const TRect water = w->Engine->WaterRect();
        const QRect waterShown(px + water.Left, py + water.Top, water.Width(), water.Height());
        EXPECT_EQ(waterShown, QRect(px, py + 32, 96, 32));  // the lower half of the picture
        recorder.Clear();
        frame(32);
        const TBitmap32 first = Screenshot(*w);
        // Half a second later (a frame shows the phase its step started at).
        frame(500);
        frame(32);
        const TBitmap32 second = Screenshot(*w);
        const TShotDiff diff = DiffShots(first, second, waterShown);
        EXPECT_GT(diff.Inside, 0);
        if (!snow) {
            EXPECT_EQ(recorder.Painted, QRegion(waterShown));
            EXPECT_EQ(diff.Outside, 0);
            EXPECT_EQ(NotThePicture(second, w->Project->Picture, px, py, waterShown), 0);
        } else {
            // The whole frame is painted and moves.
            EXPECT_EQ(recorder.Painted, QRegion(px, py, 96, 64));
            EXPECT_GT(diff.Outside, 0);
        }
        w->close();
        QCoreApplication::processEvents();
    }
}
