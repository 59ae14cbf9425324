// The sound-slot schedule with a fake clock: when each slot fires, which
// channel it plays, and what a missing or unreadable file changes.
#include "AudioTestMedia.h"
#include "Errors.h"
#include "Random.h"
#include "uOVProject.h"
#include "uSlotSchedule.h"
#include "uSoundEffect.h"

#include <gtest/gtest.h>

#include <set>

using namespace audiotest;

namespace {

// One call of Play: the fake clock at that moment, the channel asked for and whether it was to
// loop.
struct TPlayed {
    int64_t Tick;
    int32_t Index;
    bool Loop;
};

// Records plays instead of sounding them; files named in Unreadable fail to
// load, and a play of FailingIndex raises.
class TRecordingSounds : public TSoundEffect {
public:
    // Keeps a reference to the fixture's clock, not a copy, so each play is stamped with the
    // current tick. The fixture must outlive this object, which is why the tests declare it first.
    explicit TRecordingSounds(const int64_t& now) : TSoundEffect(false), FNow(now) {}
    void AddSound(const std::string& fileName) override {
        // The base class records the name before the error is raised, so an unreadable file still
        // takes up an index and the sounds after it are numbered past it.
        TSoundEffect::AddSound(fileName);
        if (Unreadable.count(fileName)) throw EInOutError("cannot read " + fileName);
    }
    void Play(int32_t index, bool loop) override {
        // Raised before anything is recorded, so a failed play leaves no entry in Plays.
        if (index == FailingIndex) throw EOrvaneError("play failed");
        Plays.push_back({FNow, index, loop});
    }
    std::set<std::string> Unreadable;
    // -100 matches no channel, so by default no play fails.
    int32_t FailingIndex = -100;
    std::vector<TPlayed> Plays;

private:
    const int64_t& FNow;
};

// Holds what the schedule works on: project, slot states, clock, random source and file resolver.
// Clock and Resolve capture this, so a copied fixture would still read the original's Now and
// Missing. The fixed seed makes the random gaps the same in each run.
struct TScheduleFixture {
    int64_t Now = 0;
    TTickSource Clock = [this] { return Now; };
    TRandom Random{12345};
    TProject Project;
    TSlotStates States{};
    std::set<std::string> Missing;
    TSoundFileResolver Resolve = [this](const TSoundSlot& slot) {
        // An empty path is how the resolver reports a missing file; the slot then gets no sound
        // and stays inactive.
        return Missing.count(slot.FileName()) ? std::string() : slot.FileName();
    };

    void SetSlot(int i, const std::string& name, int32_t mode, int32_t minDelay = 0, int32_t maxDelay = 0) {
        Project.Sounds[i].SetFileName(name);
        Project.Sounds[i].PlayMode = mode;
        Project.Sounds[i].MinDelay = minDelay;
        Project.Sounds[i].MaxDelay = maxDelay;
    }
    // Loads the sounds and sets up States, so it has to come before Run.
    void Start(TSoundEffect& sounds) { StartSlotSchedule(Project, sounds, States, Resolve, Clock, Random); }
    // One update every frameMs from the current tick up to untilMs.
    void Run(TSoundEffect& sounds, int64_t untilMs, int64_t frameMs = 100) {
        // untilMs is included, and Now is left one frame past the last update. After Run to 1900
        // the clock stands at 2000, so a second Run goes on from there without repeating a tick;
        // Run to 0 is a single update.
        for (; Now <= untilMs; Now += frameMs) UpdateSlotSchedule(Project, sounds, States, Clock, Random);
    }
};

std::vector<int64_t> Ticks(const std::vector<TPlayed>& plays) {
    std::vector<int64_t> out;
    for (const auto& p : plays) out.push_back(p.Tick);
    return out;
}

}  // namespace

TEST(SlotSchedule, WhenASingleSlotFires) {
    struct Row {
        const char* name;
        int32_t mode, minDelay, maxDelay;
        int64_t untilMs;
        std::vector<int64_t> expected;
    };
    const Row rows[] = {
        {"random 5..5 every five seconds", spmRandom, 5, 5, 21000, {5000, 10000, 15000, 20000}},
        {"fixed 3 every three seconds, never at once", spmFixed, 3, 0, 10000, {3000, 6000, 9000}},
        {"fixed 0 on every update", spmFixed, 0, 0, 400, {0, 100, 200, 300, 400}},
        {"loop on the first update only", spmLoop, 0, 0, 60000, {0}},
        {"an unknown mode never", 7, 0, 0, 10000, {}},
    };
    // Each row gets a new fixture, so its clock starts at 0. With a fixed delay of 3 the slot
    // plays at 3000, 6000 and 9000; the next would be 12000, past the row's end at 10000.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TScheduleFixture f;
        TRecordingSounds sounds(f.Now);
        f.SetSlot(0, "a.wav", r.mode, r.minDelay, r.maxDelay);
        f.Start(sounds);
        f.Run(sounds, r.untilMs);
        EXPECT_EQ(Ticks(sounds.Plays), r.expected);
        for (const auto& p : sounds.Plays) {
            EXPECT_EQ(p.Index, 0);
            EXPECT_EQ(p.Loop, r.mode == spmLoop);
        }
    }
}

TEST(SlotSchedule, RandomGapsAreWholeSecondsFromTheLowerBoundBelowTheUpper) {
    // The second pair has its bounds swapped and must give the same gaps as the first.
    for (auto [lo, hi] : {std::pair{5, 10}, std::pair{10, 5}}) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        TScheduleFixture f;
        TRecordingSounds sounds(f.Now);
        f.SetSlot(0, "a.wav", spmRandom, lo, hi);
        f.Start(sounds);
        // Thirty minutes with gaps of about 7 seconds give some 250 plays, plenty for all five
        // possible gaps to turn up.
        f.Run(sounds, 30 * 60 * 1000);
        std::set<int64_t> gaps;
        // Starting from 0 makes the wait before the first play count as a gap too, so it must lie
        // in the same range.
        int64_t last = 0;
        for (int64_t t : Ticks(sounds.Plays)) {
            gaps.insert(t - last);
            last = t;
        }
        EXPECT_EQ(gaps, (std::set<int64_t>{5000, 6000, 7000, 8000, 9000}));
    }
}

TEST(SlotSchedule, FixedSlotReadsItsDelayFromTheProjectEveryFrame) {
    TScheduleFixture f;
    TRecordingSounds sounds(f.Now);
    f.SetSlot(0, "a.wav", spmFixed, 10);
    f.Start(sounds);
    f.Run(sounds, 1900);
    EXPECT_TRUE(sounds.Plays.empty());
    // Changed while the slot is waiting. It plays at 2000, not at 10000, so the delay is not fixed
    // at the start; the next play follows two seconds later, at 4000.
    f.Project.Sounds[0].MinDelay = 2;
    f.Run(sounds, 4000);
    EXPECT_EQ(Ticks(sounds.Plays), (std::vector<int64_t>{2000, 4000}));
}

// A channel is the sound's place among the files added, not the slot's number. The missing file is
// not added, so broken.wav takes 0, rain.wav in slot 2 takes 1 and bird.wav in slot 3 takes 2.
TEST(SlotSchedule, SlotsKeepTheirOwnChannelWhenAnEarlierFileIsMissingOrUnreadable) {
    TScheduleFixture f;
    TRecordingSounds sounds(f.Now);
    f.SetSlot(0, "missing.wav", spmLoop);
    f.SetSlot(1, "broken.wav", spmLoop);
    f.SetSlot(2, "rain.wav", spmLoop);
    f.SetSlot(3, "bird.wav", spmFixed, 1);
    f.Missing = {"missing.wav"};
    sounds.Unreadable = {"broken.wav"};
    f.Start(sounds);
    EXPECT_EQ(sounds.FileNames(), (std::vector<std::string>{"broken.wav", "rain.wav", "bird.wav"}));
    EXPECT_FALSE(f.States[0].Active);
    EXPECT_FALSE(f.States[1].Active);
    f.Run(sounds, 1000);
    // One play for the rain loop at tick 0 and one for the bird at 1000; the two inactive slots
    // add none.
    ASSERT_EQ(sounds.Plays.size(), 2u);
    EXPECT_EQ(sounds.Plays[0].Index, 1);  // rain: one sound (broken.wav) added before it
    EXPECT_TRUE(sounds.Plays[0].Loop);
    EXPECT_EQ(sounds.Plays[1].Index, 2);  // bird
    EXPECT_EQ(sounds.Plays[1].Tick, 1000);
}

// The first slot without a file name ends the schedule, so a sound placed after a gap is neither
// loaded nor played.
TEST(SlotSchedule, OnlyTheLeadingRunOfUsedSlotsIsScheduled) {
    TScheduleFixture f;
    TRecordingSounds sounds(f.Now);
    f.SetSlot(0, "a.wav", spmLoop);
    f.SetSlot(2, "c.wav", spmLoop);  // behind the empty slot 1
    f.Start(sounds);
    f.Run(sounds, 500);
    EXPECT_EQ(sounds.FileNames(), std::vector<std::string>{"a.wav"});
    EXPECT_EQ(sounds.Plays.size(), 1u);
}

TEST(SlotSchedule, AfterPlayRunsOncePerSoundStarted) {
    TScheduleFixture f;
    TRecordingSounds sounds(f.Now);
    f.SetSlot(0, "a.wav", spmLoop);
    f.SetSlot(1, "b.wav", spmFixed, 0);
    f.Start(sounds);
    int calls = 0;
    // Written out here because Run does not pass the callback that follows each play.
    for (; f.Now <= 200; f.Now += 100)
        UpdateSlotSchedule(f.Project, sounds, f.States, f.Clock, f.Random, [&] { ++calls; });
    EXPECT_EQ(calls, 4);  // the loop once, the fixed slot on each of three frames
    EXPECT_EQ(sounds.Plays.size(), 4u);
}

TEST(SlotSchedule, AnErrorEndsTheStepForThisFrameOnly) {
    TScheduleFixture f;
    TRecordingSounds sounds(f.Now);
    f.SetSlot(0, "a.wav", spmFixed, 0);
    f.SetSlot(1, "b.wav", spmFixed, 0);
    f.Start(sounds);
    sounds.FailingIndex = 0;
    // One update at tick 0. Run catches nothing itself, so the error from slot 0 has to be
    // swallowed inside the update.
    EXPECT_NO_THROW(f.Run(sounds, 0));
    EXPECT_TRUE(sounds.Plays.empty());  // slot 1 was not reached this frame
    sounds.FailingIndex = -100;
    // Also a single update, at tick 100: slot 0 no longer fails, so both slots play and the count
    // is 2.
    f.Run(sounds, 100);
    EXPECT_EQ(sounds.Plays.size(), 2u);

    TScheduleFixture g;
    TRecordingSounds other(g.Now);
    g.SetSlot(0, "a.wav", spmLoop);
    // The resolver itself fails this time. Start must keep the error from its caller and leave the
    // slot inactive.
    g.Resolve = [](const TSoundSlot&) -> std::string { throw EOrvaneError("resolver failed"); };
    EXPECT_NO_THROW(g.Start(other));
    EXPECT_FALSE(g.States[0].Active);
}

// With real channels: what the windows rely on.
TEST(SlotScheduleChannels, MissingFirstSlotLeavesTheSecondLoopingOnItsOwnChannel) {
    // Declared before the sounds, so the folder is removed after they are destroyed.
    TTempDir dir;
    WriteWav(dir / "wind.wav", 50);
    TScheduleFixture f;
    TSoundEffect sounds;
    ASSERT_EQ(sounds.Mode(), TSoundEffect::kModeChannels);
    f.SetSlot(0, dir / "gone.wav", spmLoop);
    f.SetSlot(1, dir / "wind.wav", spmLoop);
    f.Missing = {dir / "gone.wav"};
    f.Start(sounds);
    // One update at tick 0 starts the loop. The fake clock drives the schedule, while the channel
    // plays in real time, hence the real sleep below.
    f.Run(sounds, 0);
    EXPECT_EQ(sounds.FileNames(), std::vector<std::string>{dir / "wind.wav"});
    SleepMs(200);  // four times the sound's length
    // A single pass of 50 ms would be over by now, so a channel still playing shows that it loops.
    // It is channel 0, although the sound is in slot 1, because the missing file took none.
    EXPECT_TRUE(sounds.IsChannelPlaying(0));
    for (int k = 1; k < 8; ++k) EXPECT_FALSE(sounds.IsChannelPlaying(k)) << k;
}

TEST(SlotScheduleChannels, EightSlotsLoadEightChannels) {
    TTempDir dir;
    TScheduleFixture f;
    TSoundEffect sounds;
    for (int i = 0; i < 8; ++i) {
        const std::string name = dir / ("s" + std::to_string(i) + ".wav");
        WriteWav(name, 100);
        f.SetSlot(i, name, spmLoop);
    }
    f.Start(sounds);
    EXPECT_EQ(sounds.FileNames().size(), 8u);
    // A single update has to start all eight loops.
    f.Run(sounds, 0);
    // The sounds last just 100 ms, but as loops they cannot run out before the last channel is
    // checked.
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(sounds.IsChannelPlaying(k)) << k;
}
