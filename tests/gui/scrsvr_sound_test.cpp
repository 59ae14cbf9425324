// The player window's music and sound slots: the order of the music list,
// moving on at the end of a track, pausing and skipping; the project's
// slots on their own channels and schedule, the M key and the volume.
#include "scrsvr_fixture.h"

#include "AudioTestMedia.h"
#include "MusicPlayer.h"

#include <QKeyEvent>
#include <set>

using namespace scrsvrtest;

namespace {

// sendEvent delivers the event before it returns, so the window has handled the key by the next
// line of a test. Key code and text are passed apart because the tests send the same code with "c"
// and with "C".
void Press(QWidget& w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&w, &press);
}

}  // namespace

class SoundTest : public ScrSvrTest {
protected:
    // Opens the screensaver on one small project with music switched on. Each test that opens a
    // second window resets Window first and stops using the earlier reference.
    TfmScrSvr& OpenWithMusic(const std::vector<std::string>& music, bool random,
                             const std::function<void(TConfig&)>& more = {}) {
        WriteProject(Path("a.ovp"), 32, 24);
        WriteSettings({{Path("a.ovp"), "1"}}, [&](TConfig& c) {
            c.SetMusic(true);
            c.SetMusicRandom(random);
            c.SetMusicList(music);
            // Runs last, so it can override what was set above. An empty std::function tests
            // false; calling it would throw.
            if (more) more(c);
        });
        return OpenScreenSaver();
    }
};

TEST_F(SoundTest, MusicPlaysInOrderOrAtRandomButNeverTheSameTwiceRunning) {
    // Files that cannot be played are skipped silently; the order still holds.
    const std::string a = Path("a.mp3"), b = Path("b.mp3"), c = Path("c.mp3");
    {
        TfmScrSvr& w = OpenWithMusic({a, b, c}, false);
        // Opening has already chosen the first track, so the first NextMusic gives b, and the
        // third wraps from index 2 to 0.
        EXPECT_EQ(w.MusicIndex(), 0);
        EXPECT_EQ(w.NextMusic(), b);
        EXPECT_EQ(w.NextMusic(), c);
        EXPECT_EQ(w.NextMusic(), a);
        Window.reset();
    }
    {
        TfmScrSvr& w = OpenWithMusic({a, b}, true);
        // A random start may be either file, so it is read, not assumed. Barring the current file
        // leaves just one choice: 1 - last turns 0 into 1 and 1 into 0.
        int32_t last = w.MusicIndex();
        for (int i = 0; i < 10; ++i) {
            w.NextMusic();
            EXPECT_EQ(w.MusicIndex(), 1 - last);  // two files alternate
            last = w.MusicIndex();
        }
        Window.reset();
    }
    {
        TfmScrSvr& w = OpenWithMusic({a, b, c}, true);
        std::set<int32_t> seen;
        int32_t last = w.MusicIndex();
        // Each step has two files to choose from. If both are equally likely, sixty steps leave
        // practically no chance of missing one of the three. The starting index is not put into
        // the set.
        for (int i = 0; i < 60; ++i) {
            w.NextMusic();
            EXPECT_NE(w.MusicIndex(), last);
            last = w.MusicIndex();
            seen.insert(last);
        }
        EXPECT_EQ(seen.size(), 3u);
        Window.reset();
    }
    {
        // The rule against repeats has to give way when the list holds a single file, for
        // NextMusic and for the N key alike.
        TfmScrSvr& w = OpenWithMusic({a}, true);
        EXPECT_EQ(w.MusicIndex(), 0);
        EXPECT_EQ(w.NextMusic(), a);  // one file repeats
        Press(w, Qt::Key_N, "n");
        EXPECT_EQ(w.MusicIndex(), 0);
    }
}

TEST_F(SoundTest, TheNextTrackStartsAtTheEndOfATrackAndCAndNControlTheMusic) {
    const std::string a = Path("a.wav"), b = Path("b.wav");
    // Short tracks, so that each one ends by itself while WaitFor is waiting.
    audiotest::WriteWav(a, 150);
    audiotest::WriteWav(b, 150);
    TfmScrSvr& w = OpenWithMusic({a, b}, false);
    ASSERT_NE(w.MusicPlayer(), nullptr);
    ASSERT_TRUE(w.MusicPlayer()->IsPlaying());
    EXPECT_EQ(w.MusicPlayer()->FileName(), a);
    // No key has been pressed, so the change of file comes from the end of the track. The second
    // wait shows the wrap from the last file to the first.
    ASSERT_TRUE(WaitFor([&] { return w.MusicPlayer()->FileName() == b; }));
    EXPECT_EQ(w.MusicIndex(), 1);
    ASSERT_TRUE(WaitFor([&] { return w.MusicPlayer()->FileName() == a; }));
    EXPECT_EQ(w.MusicIndex(), 0);
    Window.reset();

    const std::string longA = Path("long-a.wav"), longB = Path("long-b.wav");
    // Much longer tracks, so that none ends by itself while the keys are being checked.
    audiotest::WriteWav(longA, 4000);
    audiotest::WriteWav(longB, 4000);
    TfmScrSvr& w2 = OpenWithMusic({longA, longB}, false);
    ASSERT_TRUE(w2.MusicPlayer()->IsPlaying());
    Press(w2, Qt::Key_C, "c");
    EXPECT_TRUE(w2.MusicPlayer()->IsPaused());
    Press(w2, Qt::Key_C, "C");
    EXPECT_TRUE(w2.MusicPlayer()->IsPlaying());
    Press(w2, Qt::Key_N, "N");
    EXPECT_EQ(w2.MusicPlayer()->FileName(), longB);
    EXPECT_TRUE(w2.MusicPlayer()->IsPlaying());
    EXPECT_FALSE(w2.IsClosed());
    // The window object outlives close(), so its player can still be asked.
    w2.close();
    EXPECT_FALSE(w2.MusicPlayer()->IsOpen());  // the music ends with the window
}

TEST_F(SoundTest, EachSlotPlaysItsOwnSoundOnItsOwnScheduleAndMSwitchesThem) {
    // Four bytes are no playable sound, but the checks only look at the files and play requests
    // recorded in Sounds.
    WriteWholeFile(GetCommonDir() + "Sounds/one.wav", "RIFF");
    WriteWholeFile(GetCommonDir() + "Sounds/Three.WAV", "RIFF");  // stored under another case
    TProject project;
    FillProject(project, 32, 24);
    project.Sounds[0].SetFileName("one.wav");
    project.Sounds[0].PlayMode = spmLoop;
    project.Sounds[1].SetFileName("missing.wav");
    project.Sounds[1].PlayMode = spmFixed;
    project.Sounds[1].MinDelay = 1;
    project.Sounds[2].SetFileName("three.wav");
    project.Sounds[2].PlayMode = spmFixed;
    project.Sounds[2].MinDelay = 2;
    project.SaveToFile(Path("s.ovp"));

    TConfig config(Path("preview.ini"));
    TfmScrSvr& w = OpenFilePreview(Path("s.ovp"), config, false, /*sound*/ true);
    ASSERT_NE(Sounds, nullptr);
    // The missing file gets no entry, so slot 2's file stands at index 1 here, while SlotStates
    // still counts by slot.
    ASSERT_EQ(Sounds->FileNames().size(), 2u);
    EXPECT_EQ(Sounds->FileNames()[1], GetCommonDir() + "Sounds/Three.WAV");
    EXPECT_FALSE(w.SlotStates()[1].Active);
    ASSERT_EQ(Sounds->Plays.size(), 1u);  // the loop starts with the project
    EXPECT_EQ(Sounds->Plays[0].File, GetCommonDir() + "Sounds/one.wav");
    EXPECT_TRUE(Sounds->Plays[0].Loop);

    // The test moves the clock itself. A MinDelay of 2 is due at 2000 ms: nothing at 1999, a play
    // one millisecond later. Slot 1, with a delay of 1, would have been heard by now if it were
    // active.
    Now += 1999;
    w.AppIdle();
    EXPECT_EQ(Sounds->Plays.size(), 1u);
    Now += 1;
    w.AppIdle();
    ASSERT_EQ(Sounds->Plays.size(), 2u);
    EXPECT_EQ(Sounds->Plays[1].File, GetCommonDir() + "Sounds/Three.WAV");
    EXPECT_FALSE(Sounds->Plays[1].Loop);

    Press(w, Qt::Key_M, "m");  // off
    EXPECT_FALSE(w.SoundOn());
    EXPECT_TRUE(Sounds->FileNames().empty());
    // Far beyond the delay of slot 2, so a schedule still running would add a play.
    Now += 10000;
    w.AppIdle();
    EXPECT_EQ(Sounds->Plays.size(), 2u);
    Press(w, Qt::Key_M, "M");  // on again: the slots start over
    EXPECT_TRUE(w.SoundOn());
    // Just one new play, the loop: slot 2 waits for its whole delay again, although its old time
    // has long passed.
    ASSERT_EQ(Sounds->Plays.size(), 3u);
    EXPECT_TRUE(Sounds->Plays[2].Loop);
}

TEST_F(SoundTest, TheVolumeComesFromTheSettingsWhereTheWindowReadsIt) {
    // The screensaver.
    {
        TfmScrSvr& w = OpenWithMusic({}, false, [](TConfig& c) { c.SetSoundVolume(30); });
        ASSERT_NE(w.Sounds(), nullptr);
        EXPECT_EQ(w.Sounds()->Volume(), 30);
        Window.reset();
    }
    // The one-file preview sets it only together with the music.
    WriteProject(Path("p.ovp"), 32, 24);
    for (bool music : {true, false}) {
        TConfig config(Path("preview.ini"));
        config.SetSoundVolume(30);
        TfmScrSvr& w = OpenFilePreview(Path("p.ovp"), config, music, true);
        // 80 is the volume left in place when the preview does not apply the 30 from the settings.
        EXPECT_EQ(w.Sounds()->Volume(), music ? 30 : 80) << music;
        Window.reset();
    }
}
