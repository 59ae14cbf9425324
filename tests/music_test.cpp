// The music player: each format plays to its end, the end is told on the
// main thread through the poster, and files it cannot play are refused.
#include "AudioTestMedia.h"
#include "DecodedMusic.h"
#include "Errors.h"
#include "MidiLength.h"
#include "MusicPlayer.h"
#include "Tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace audiotest;

namespace {

struct TMedia {
    const char* name;
    int64_t lengthMs;
    int64_t tolerance;
};

// Writes the named test file into dir (a tone lasts ms milliseconds).
std::string MakeMedia(const TTempDir& dir, const std::string& name, int ms = 300) {
    const std::string path = dir / name;
    if (name == "tone.wav")
        WriteWav(path, ms);
    else if (name == "tone.mp3")
        EncodeTone(path, "mp3", "libmp3lame", ms);
    else if (name == "tone.wma")
        EncodeTone(path, "asf", "wmav2", ms);
    else if (name == "note.mid")
        WriteWholeFile(path, MidiBytes(48));
    return path;
}

class MusicFormats : public testing::TestWithParam<TMedia> {};

}  // namespace

TEST_P(MusicFormats, PlaysToItsEndAndTellsTheMainThread) {
    const TMedia media = GetParam();
    TTempDir dir;
    const std::string file = MakeMedia(dir, media.name);
    TMainQueue queue;
    TMusicPlayer player(queue.Poster());

    player.Open(file);
    EXPECT_EQ(player.FileName(), file);
    EXPECT_NEAR(double(player.Length()), double(media.lengthMs), double(media.tolerance));
    int notices = 0;
    int64_t positionAtNotice = -1;
    std::thread::id noticeThread;
    player.OnNotify = [&] {
        ++notices;
        noticeThread = std::this_thread::get_id();
        positionAtNotice = player.Position();
    };
    player.Notify = true;
    player.Play();
    EXPECT_TRUE(player.IsPlaying());

    ASSERT_TRUE(queue.DrainUntil([&] { return notices > 0; }, 5000)) << "no end-of-track notice";
    EXPECT_EQ(noticeThread, std::this_thread::get_id());
    // The mixer reports the end on its own thread; only the poster crosses.
    for (auto id : queue.PosterThreads()) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(positionAtNotice, player.Length());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.Notify);  // one-shot: the window switches it on again

    // Played again from its start.
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_LT(player.Position(), player.Length());
    player.Stop();
    queue.DrainOnce();
    EXPECT_EQ(notices, 1);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicFormats,
                         testing::Values(TMedia{"tone.wav", 300, 5}, TMedia{"tone.mp3", 300, 80},
                                         TMedia{"note.mid", 250, 0}, TMedia{"tone.wma", 300, 120}),
                         [](const testing::TestParamInfo<TMedia>& info) {
                             std::string n = info.param.name;
                             return n.substr(n.find('.') + 1);
                         });

TEST(Music, PauseHoldsThePositionAndResumeGoesOn) {
    for (const char* name : {"tone.wav", "tone.wma"}) {
        SCOPED_TRACE(name);
        TTempDir dir;
        // Long enough that it is still playing when the pause comes, however
        // busy the machine.
        const std::string file = MakeMedia(dir, name, 1500);
        TMainQueue queue;
        TMusicPlayer player(queue.Poster());
        player.Open(file);
        int notices = 0;
        player.OnNotify = [&] { ++notices; };
        player.Notify = true;
        player.Play();
        ASSERT_TRUE(queue.DrainUntil([&] { return player.Position() > 0; }, 5000)) << "nothing was played";
        player.Pause();
        EXPECT_TRUE(player.IsPaused());
        EXPECT_FALSE(player.IsPlaying());
        const int64_t held = player.Position();
        SleepMs(400);  // time in which a position that is not held moves on
        queue.DrainOnce();
        EXPECT_EQ(notices, 0);
        EXPECT_EQ(player.Position(), held);
        player.Play();  // continues a paused track
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_TRUE(queue.DrainUntil([&] { return notices == 1; }, 10000));
        EXPECT_EQ(player.Position(), player.Length());
    }
}

// The mixer's thread may be inside a fill of a decoded track when the main
// thread pauses it (held there below by the call that tells the end of the
// data): the pause returns only once that fill has ended, so a position
// read after it is the one that stays. A paused track's fills give silence
// and leave the position where it is.
TEST(Music, APauseWaitsForTheFillUnderWay) {
    TTempDir dir;
    const std::string file = MakeMedia(dir, "tone.wma");
    TDecodedMusic music(file, file, 44100, 2);
    std::vector<uint8_t> buffer(4096, 0xAB);
    TDecodedMusic::Fill(&music, buffer.data(), int(buffer.size()));
    const int64_t started = music.PositionMs();
    EXPECT_GT(started, 0);
    music.SetPaused(true);
    TDecodedMusic::Fill(&music, buffer.data(), int(buffer.size()));
    EXPECT_EQ(music.PositionMs(), started);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), std::ptrdiff_t(buffer.size()));
    music.SetPaused(false);

    std::promise<void> inFill;
    std::atomic<bool> pauseReturned{false};
    bool returnedDuringFill = true;
    music.SetEndHandler([&] {
        inFill.set_value();
        // Time enough for a pause that does not wait to return meanwhile.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (!pauseReturned && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        returnedDuringFill = pauseReturned;
    });
    // A buffer longer than the rest of the track: the fill reaches the end.
    std::vector<uint8_t> rest(1 << 20);
    std::thread audio([&] { TDecodedMusic::Fill(&music, rest.data(), int(rest.size())); });
    inFill.get_future().wait();
    music.SetPaused(true);
    pauseReturned = true;
    const int64_t held = music.PositionMs();
    audio.join();
    EXPECT_FALSE(returnedDuringFill) << "the pause returned while a fill was under way";
    EXPECT_EQ(music.PositionMs(), held);
    EXPECT_NEAR(double(held), 300.0, 120.0);  // the whole track was handed over
}

TEST(Music, StopAndCloseCancelTheNotice) {
    TTempDir dir;
    const std::string file = MakeMedia(dir, "tone.wav");
    TMainQueue queue;
    TMusicPlayer player(queue.Poster());
    int notices = 0;
    player.OnNotify = [&] { ++notices; };
    player.Open(file);
    player.Notify = true;
    player.Play();
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Position(), 0);
    player.Play();
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_THROW(player.Play(), EOrvaneError);
    SleepMs(400);
    queue.DrainOnce();
    EXPECT_EQ(notices, 0);
}

TEST(Music, ANewerPlayerTakesTheMusicStream) {
    TTempDir dir;
    const std::string file = MakeMedia(dir, "tone.wav");
    TMainQueue queue;
    TMusicPlayer first(queue.Poster()), second(queue.Poster());
    int firstNotices = 0, secondNotices = 0;
    first.OnNotify = [&] { ++firstNotices; };
    second.OnNotify = [&] { ++secondNotices; };
    first.Open(file);
    second.Open(file);
    first.Notify = second.Notify = true;
    first.Play();
    second.Play();
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_TRUE(queue.DrainUntil([&] { return secondNotices == 1; }, 5000));
    EXPECT_EQ(firstNotices, 0);
}

TEST(Music, ANoticeForAPlayerThatIsGoneDoesNothing) {
    TTempDir dir;
    const std::string file = MakeMedia(dir, "tone.wav");
    TMainQueue queue;
    {
        TMusicPlayer player(queue.Poster());
        player.Open(file);
        player.Notify = true;
        player.OnNotify = [] { FAIL() << "notice after the player was freed"; };
        player.Play();
        SleepMs(400);  // the end is posted but not yet delivered
    }
    queue.DrainOnce();
}

TEST(Music, FilesThatCannotBePlayedAreRefusedInPlainWords) {
    TTempDir dir;
    const std::string wav = (MakeMedia(dir, "tone.wav"), ReadWholeFile(dir / "tone.wav"));
    const std::string midi = MidiBytes();
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        {"empty.mp3", ""},
        {"text.wma", "This is a letter, not music.\r\n"},
        {"cut.wav", wav.substr(0, 20)},
        {"header.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00", 20)},
        {"cut.mid", midi.substr(0, midi.size() - 6)},
        {"badtrack.mid", midi.substr(0, 18) + std::string("\x7F\xFF\xFF\xFF", 4) + midi.substr(22)},
        {"zeros.wma", std::string(4096, '\0')},
    };
    TMainQueue queue;
    TMusicPlayer player(queue.Poster());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WriteWholeFile(dir / r.name, r.bytes);
        try {
            player.Open(dir / r.name);
            ADD_FAILURE() << "opened";
        } catch (const EOrvaneError& e) {
            EXPECT_NE(std::string(e.what()).find(r.name), std::string::npos) << e.what();
        }
        EXPECT_FALSE(player.IsOpen());
    }
    EXPECT_THROW(player.Open(dir / "missing.mp3"), EInOutError);
}

TEST(Music, MidiLengthFollowsTheTempoMap) {
    EXPECT_EQ(MidiLengthMs(MidiBytes(48)), 250);
    EXPECT_EQ(MidiLengthMs(MidiBytes(96 * 8)), 4000);  // a two-byte delta
    // Two tracks: the tempo halves (60 beats per minute) after one quarter
    // note in the first; the second plays on for two quarter notes.
    auto chunk = [](const std::string& events) {
        std::string c = "MTrk";
        for (int shift : {24, 16, 8, 0}) c += char((events.size() >> shift) & 0xFF);
        return c + events;
    };
    const std::string tempoTrack = chunk(std::string("\x00\xFF\x51\x03\x07\xA1\x20"
                                                     "\x60\xFF\x51\x03\x0F\x42\x40"
                                                     "\x00\xFF\x2F\x00",
                                                     18));
    const std::string noteTrack =
        chunk(std::string("\x00\x90\x3C\x64\x81\x40\x3C\x00\x00\xFF\x2F\x00", 12));
    const std::string header("MThd\x00\x00\x00\x06\x00\x01\x00\x02\x00\x60", 14);
    EXPECT_EQ(MidiLengthMs(header + tempoTrack + noteTrack), 500 + 1000);

    for (const std::string& bad :
         {std::string("MThd"), std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x00", 14),
          header + tempoTrack.substr(0, 12), header + chunk(std::string("\x00\x3C\x64", 3))})
        EXPECT_EQ(MidiLengthMs(bad), -1);
}
