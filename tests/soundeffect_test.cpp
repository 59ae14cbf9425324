// The eight sound channels: loading, playing, volume in decibels, the
// fall-back to the simple sound player, and what reaches the mixer.
#include "AudioChannel.h"
#include "AudioSystem.h"
#include "AudioTestMedia.h"
#include "Errors.h"
#include "SimpleSound.h"
#include "TempFiles.h"
#include "TerminationPipe.h"
#include "Tick.h"
#include "uSoundEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

using namespace audiotest;

namespace {

// Polls every 5 ms and tests the condition before the clock, so something already true succeeds
// even with a timeout of 0.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const int64_t end = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() > end) return false;
        SleepMs(5);
    }
    return true;
}

}  // namespace

TEST(SoundEffect, VolumePercentMapsToHundredthsOfDecibel) {
    struct Row {
        int32_t percent, hundredths;
        double gain;
    };
    // The hundredths follow (percent - 100) * 40 and the gain is 10 to the power hundredths /
    // 2000. For 80 percent that is -800 and 10^-0.4 = 0.398107; 0 percent still gives 0.01, so it
    // is very quiet rather than silent.
    for (const Row& r : {Row{0, -4000, 0.01}, Row{80, -800, 0.398107}, Row{100, 0, 1.0}, Row{50, -2000, 0.1}}) {
        SCOPED_TRACE(r.percent);
        EXPECT_EQ(PercentToHundredthsDb(r.percent), r.hundredths);
        EXPECT_NEAR(DecibelGain(r.hundredths), r.gain, 1e-6);
    }
    // Out of the device's range: never louder than full, never below -100 dB.
    EXPECT_DOUBLE_EQ(DecibelGain(500), 1.0);
    // Held at -10000 this gives 1e-5; without the limit it would be 1e-10, and the tolerance is
    // small enough to tell the two apart.
    EXPECT_NEAR(DecibelGain(-20000), 1e-5, 1e-12);
}

TEST(SoundEffect, CreateUsesChannelsWithDefaultVolume) {
    TSoundEffect sounds;
    EXPECT_EQ(sounds.Mode(), TSoundEffect::kModeChannels);
    EXPECT_EQ(sounds.Volume(), 80);
    EXPECT_TRUE(sounds.FileNames().empty());
}

TEST(SoundEffect, EightSoundsLoadEightChannelsAndANinthIsRefused) {
    TTempDir dir;
    TSoundEffect sounds;
    for (int k = 0; k < 8; ++k) {
        WriteWav(dir / ("s" + std::to_string(k) + ".wav"), 100);
        sounds.AddSound(dir / ("s" + std::to_string(k) + ".wav"));
    }
    // Looped, because a 100 ms sound played once could be over before the checks reach it.
    for (int k = 0; k < 8; ++k) sounds.Play(k, true);
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(sounds.IsChannelPlaying(k)) << k;
    EXPECT_THROW(sounds.AddSound(dir / "s0.wav"), EOrvaneError);
    // The refused sound's name stays in the list, so an index within the list need not have a
    // channel.
    EXPECT_EQ(sounds.FileNames().size(), 9u);
    sounds.Play(8, false);  // listed, but there is no ninth channel
    sounds.StopAll();
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(sounds.IsChannelPlaying(k)) << k;
}

TEST(SoundEffect, UnreadableWaveRaisesAndTheNextSoundGoesToTheNextChannel) {
    TTempDir dir;
    WriteWav(dir / "good.wav", 300);
    WriteWholeFile(dir / "empty.wav", "");
    WriteWholeFile(dir / "text.wav", "this is not a sound");
    // The length is given because the text holds zero bytes: built from the literal alone, the
    // string would stop after five bytes. The size field promises 36 more bytes, but the file ends
    // after 16 in all.
    WriteWholeFile(dir / "header.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    const std::string good = ReadWholeFile(dir / "good.wav");
    // The RIFF header takes 12 bytes and the chunk header 8, so the format data starts at byte 20
    // and this cut leaves only ten bytes of it.
    WriteWholeFile(dir / "cut.wav", good.substr(0, 30));
    std::string badFormat = good;
    // Bytes 20 and 21 are the format tag, low byte first. The rest stays as in the good file, so
    // only the coding can be the reason for the refusal.
    badFormat[20] = char(0x55);  // an unknown coding in the format chunk
    badFormat[21] = char(0x77);
    WriteWholeFile(dir / "coding.wav", badFormat);

    for (const char* bad : {"missing.wav", "empty.wav", "text.wav", "header.wav", "cut.wav", "coding.wav"}) {
        SCOPED_TRACE(bad);
        TSoundEffect sounds;
        EXPECT_THROW(sounds.AddSound(dir / bad), EInOutError);
        ASSERT_EQ(sounds.FileNames().size(), 1u);
        // The failed load has used up index 0: its name is listed and its channel stays silent, so
        // the good sound answers to index 1. List positions and channel numbers keep matching
        // after a failure.
        sounds.AddSound(dir / "good.wav");
        sounds.Play(0, false);
        sounds.Play(1, false);
        EXPECT_FALSE(sounds.IsChannelPlaying(0));
        EXPECT_TRUE(sounds.IsChannelPlaying(1));
    }
}

TEST(SoundEffect, PlayOutsideTheLoadedSoundsDoesNothing) {
    TTempDir dir;
    WriteWav(dir / "a.wav", 300);
    TSoundEffect sounds;
    sounds.AddSound(dir / "a.wav");
    for (int index : {-1, 1, 7, 1000}) sounds.Play(index, true);
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(sounds.IsChannelPlaying(k)) << k;
}

TEST(SoundEffect, ClearKeepsTheBuffersAndRestartsLoadingAtChannelZero) {
    TTempDir dir;
    WriteWav(dir / "short.wav", 30);
    WriteWav(dir / "long.wav", 2000);
    TSoundEffect sounds;
    sounds.AddSound(dir / "short.wav");
    sounds.Clear();
    EXPECT_TRUE(sounds.FileNames().empty());
    sounds.Play(0, false);  // nothing listed any more
    EXPECT_FALSE(sounds.IsChannelPlaying(0));
    sounds.AddSound(dir / "long.wav");
    sounds.Play(0, false);
    // The wait lies between the two lengths, 30 ms and 2000 ms, so a channel still playing
    // afterwards must hold the long sound.
    SleepMs(200);  // the short sound would be over by now
    EXPECT_TRUE(sounds.IsChannelPlaying(0));
    EXPECT_EQ(sounds.FileNames(), std::vector<std::string>{dir / "long.wav"});
}

TEST(SoundEffect, PlayFilePlaysOnceOnChannelZeroWithoutTouchingTheList) {
    TTempDir dir;
    WriteWav(dir / "a.wav", 2000);
    WriteWav(dir / "test.wav", 50);
    TSoundEffect sounds;
    sounds.AddSound(dir / "a.wav");
    sounds.PlayFile(dir / "test.wav");
    EXPECT_TRUE(sounds.IsChannelPlaying(0));
    EXPECT_EQ(sounds.FileNames().size(), 1u);
    EXPECT_TRUE(WaitFor([&] { return !sounds.IsChannelPlaying(0); }, 2000));
    EXPECT_THROW(sounds.PlayFile(dir / "missing.wav"), EInOutError);
}

TEST(SoundEffect, FallbackPlaysOnlyTheFirstSoundLoopedWhenAsked) {
    TTempDir dir;
    WriteWav(dir / "first.wav", 50);
    WriteWav(dir / "second.wav", 50);
    {
        TSoundEffect sounds(false);
        EXPECT_EQ(sounds.Mode(), TSoundEffect::kModeFallback);
        sounds.AddSound(dir / "first.wav");
        sounds.AddSound(dir / "second.wav");
        EXPECT_EQ(sounds.FileNames().size(), 2u);

        // Index 1 is listed, yet without channels only index 0 is played; PlayFile stays silent
        // here too and raises nothing.
        sounds.Play(1, true);
        EXPECT_FALSE(SimpleSoundPlaying());
        sounds.PlayFile(dir / "second.wav");
        EXPECT_FALSE(SimpleSoundPlaying());

        sounds.Play(0, true);
        SleepMs(300);  // six times the sound's length
        EXPECT_TRUE(SimpleSoundPlaying());
        sounds.StopAll();
        EXPECT_FALSE(SimpleSoundPlaying());

        sounds.Play(0, false);
        EXPECT_TRUE(WaitFor([] { return !SimpleSoundPlaying(); }, 2000));
    }
    StopSimpleSound();
}

TEST(SoundEffect, NoSoundDeviceMeansFallbackWithoutAnError) {
    StopSimpleSound();
    TTempDir dir;
    WriteWav(dir / "a.wav", 50);
    // SDL picks its driver from this variable when its audio starts, so it has to be set before
    // the TSoundEffect is built. An unknown name makes the opening fail as on a machine without
    // sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        TSoundEffect sounds;
        EXPECT_EQ(sounds.Mode(), TSoundEffect::kModeFallback);
        EXPECT_NO_THROW(sounds.AddSound(dir / "a.wav"));
        EXPECT_NO_THROW(sounds.Play(0, true));
        EXPECT_FALSE(SimpleSoundPlaying());
        EXPECT_NO_THROW(sounds.StopAll());
    }
    // The environment belongs to the whole process, so the bad name would otherwise reach later
    // tests; the dummy driver needs no hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SoundEffect, SimpleSoundRefusesWhatItCannotPlay) {
    TTempDir dir;
    WriteWholeFile(dir / "text.wav", "not a sound");
    EXPECT_FALSE(PlaySimpleSound(dir / "text.wav", false));
    EXPECT_FALSE(PlaySimpleSound(dir / "missing.wav", true));
    EXPECT_FALSE(SimpleSoundPlaying());
}

// The disk driver writes what was mixed, so these prove what is heard.
TEST(SoundEffectMixed, ChannelVolumeScalesTheMixedSamples) {
    StopSimpleSound();
    struct Row {
        int32_t percent;
        int expectedPeak;
    };
    // Each peak is the tone's 16000 times the gain: 16000 * 0.01 = 160, 16000 * 0.398107 = 6369.7
    // and 16000 * 1. The tolerance of 2 leaves room for rounding.
    for (const Row& r : {Row{0, 160}, Row{80, 6370}, Row{100, 16000}}) {
        SCOPED_TRACE(r.percent);
        TTempDir dir;
        WriteWav(dir / "tone.wav", 100, 16000);
        TDiskAudio disk(dir / "out.raw");
        {
            TSoundEffect sounds;
            ASSERT_EQ(sounds.Mode(), TSoundEffect::kModeChannels);
            // Set before anything is loaded, so the volume has to carry over to a sound added
            // later.
            sounds.SetVolume(r.percent);
            sounds.AddSound(dir / "tone.wav");
            sounds.Play(0, false);
            ASSERT_TRUE(WaitFor([&] { return !sounds.IsChannelPlaying(0); }, 2000));
        }
        const auto samples = disk.Samples();
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_NEAR(peak, r.expectedPeak, 2);
    }
}

TEST(SoundEffectMixed, LoopingKeepsTheSoundGoing) {
    StopSimpleSound();
    struct Row {
        bool loop;
        int minMs, maxMs;
    };
    // Played once, the 50 ms sound may measure 10 ms more or less. Looped for 400 ms, at least 250
    // must be heard, which one pass cannot reach; 100000 is no real upper limit.
    for (const Row& r : {Row{false, 40, 60}, Row{true, 250, 100000}}) {
        SCOPED_TRACE(r.loop);
        TTempDir dir;
        WriteWav(dir / "tick.wav", 50);
        TDiskAudio disk(dir / "out.raw");
        {
            TSoundEffect sounds;
            sounds.AddSound(dir / "tick.wav");
            sounds.Play(0, r.loop);
            SleepMs(400);
        }
        const auto samples = disk.Samples();
        const auto heard = std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
        // Halved because two samples make one stereo frame: 50 ms at 44100 Hz are 2205 frames or
        // 4410 samples, and 4410 / 2 * 1000 / 44100 = 50. Samples of exactly zero are not counted.
        const int64_t heardMs = int64_t(heard) / 2 * 1000 / 44100;
        EXPECT_GE(heardMs, r.minMs);
        EXPECT_LE(heardMs, r.maxMs);
    }
}

TEST(AudioSystem, TheProgramsSystemServesAndASecondOneLeavesItAllToIt) {
    // The test program made one, as every program's entry does.
    TAudioSystem* program = TAudioSystem::Current();
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->Serves());
    TTempDir dir;
    WriteWav(dir / "loop.wav", 200);
    {
        TAudioSystem second;  // a program's entry run inside this one
        EXPECT_FALSE(second.Serves());
        EXPECT_EQ(TAudioSystem::Current(), program);
        ASSERT_TRUE(PlaySimpleSound(dir / "loop.wav", true));
    }
    // The simple sound is the system's: it plays on after who started it.
    EXPECT_EQ(TAudioSystem::Current(), program);
    EXPECT_TRUE(SimpleSoundPlaying());
    StopSimpleSound();
    EXPECT_FALSE(SimpleSoundPlaying());
    TAudioDevice share;
    EXPECT_TRUE(share.IsOpen()) << share.Error();
}

// Opening the sound device leaves the program's signals alone: a session
// ending (SIGTERM) or Ctrl+C (SIGINT) still reaches the program's own
// handling, whether the handler ends it at once (every program's start) or
// writes into the termination pipe its event loop reads (the studio, the
// screensavers).
TEST(AudioSystem, OpeningTheDeviceKeepsTheProgramsSignals) {
    // With a null new action sigaction only reports the current handler, so the reading changes
    // nothing.
    const auto handlers = [] {
        std::vector<void (*)(int)> now;
        for (int s : {SIGTERM, SIGINT}) {
            struct sigaction current {};
            sigaction(s, nullptr, &current);
            now.push_back(current.sa_handler);
        }
        return now;
    };
    EndOnTerminationSignals();
    const std::vector<void (*)(int)> atStart = handlers();
    for (void (*h)(int) : atStart) ASSERT_NE(h, SIG_DFL);
    {
        TAudioDevice device;
        ASSERT_TRUE(device.IsOpen()) << device.Error();
        EXPECT_EQ(handlers(), atStart);
    }
    {
        TTerminationPipe pipe;
        const std::vector<void (*)(int)> piped = handlers();
        EXPECT_NE(piped, atStart);
        // Declared after the pipe, so it is destroyed first: the device closes while the pipe's
        // handlers are in place, and only then does the pipe put back the earlier ones.
        TAudioDevice device;
        ASSERT_TRUE(device.IsOpen()) << device.Error();
        EXPECT_EQ(handlers(), piped);
    }
    EXPECT_EQ(handlers(), atStart) << "the pipe gave the signals back";
    // Handlers last for the whole process, so the defaults are restored for later tests.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
}
