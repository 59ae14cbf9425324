// The playback library: what every playing window repeats, driven by a fake
// clock (loading with its reason, fitting and placing, the engine start, the
// sound slots, the picture schedule, the transition list and run, the music
// order).
#include "EngineStart.h"
#include "Folders.h"
#include "ListOrder.h"
#include "MusicOrder.h"
#include "PictureSchedule.h"
#include "ProjectFit.h"
#include "ProjectLoad.h"
#include "SoundSlots.h"
#include "TestSupport.h"
#include "TransitionList.h"
#include "TransitionRun.h"
#include "uAnimEngine.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// The first two colour components of a pixel carry its x and y, so a shifted or swapped pixel
// shows up in a comparison; both wrap after 255. The mask gets the picture's size but no region is
// painted into it.
void FillPicture(TProject& p, int w, int h) {
    p.Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Picture.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 7));
    p.Mask.SetSize(w, h);
}

// Stands in for the sound output: Play only notes which channel was asked for and whether it
// should loop. The file list still comes from the base class, so AddSound and FileNames work as
// usual.
class TRecordingSounds : public TSoundEffect {
public:
    TRecordingSounds() : TSoundEffect(false) {}
    void Play(int32_t index, bool loop) override { Plays.push_back({index, loop}); }
    std::vector<std::pair<int32_t, bool>> Plays;
};

}  // namespace

// One project object takes the good file first and the two failing ones afterwards. Each failure
// has to carry its own reason, not one left from the call before.
TEST(Playback, ALoadThatFailsSaysWhy) {
    TTempDir dir(true);
    TProject saved;
    FillPicture(saved, 16, 12);
    saved.SaveToFile(dir / "good.ovp");
    WriteWholeFile(dir / "bad.ovp", "no project at all");

    TProject p;
    const TLoadOutcome good = LoadProjectFile(p, dir / "good.ovp");
    EXPECT_TRUE(good.Loaded);
    EXPECT_TRUE(good.Reason.empty());
    EXPECT_EQ(p.Picture.Width(), 16);

    const TLoadOutcome bad = LoadProjectFile(p, dir / "bad.ovp");
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.Reason, "Incorrect Project File!");
    const TLoadOutcome missing = LoadProjectFile(p, dir / "missing.ovp");
    EXPECT_FALSE(missing);
    // Only the file name is looked for in the reason, so the rest of the wording is free to
    // change.
    EXPECT_NE(missing.Reason.find("missing.ovp"), std::string::npos) << missing.Reason;
}

// The picture is 80 x 40 in each row. At its own size it is centred: (160 - 80) / 2 = 40 and (120
// - 40) / 2 = 40. Keeping its shape it grows by the smaller of 160 / 80 = 2 and 120 / 40 = 3,
// giving 160 x 80 with (120 - 80) / 2 = 20 above it. In the rendered rows Quality decides the
// picture size and the whole area is shown; quality 3 leaves the picture alone even with Stretch
// set.
TEST(Playback, FittingFollowsTheDisplaySettingsAndFramesArePlaced) {
    const struct {
        const char* Name;
        bool Stretch, Proportional, Rendered;
        int Quality;
        int PictureW, PictureH;  // after fitting
        int ShownW, ShownH;
        int X, Y;  // where the frame goes on a 160 x 120 area
    } cases[] = {
        {"own size", false, false, false, -1, 80, 40, 80, 40, 40, 40},
        {"stretched", true, false, false, -1, 160, 120, 160, 120, 0, 0},
        {"stretched, keep shape", true, true, false, -1, 160, 80, 160, 80, 0, 20},
        {"rendered low", false, false, true, 2, 640, 480, 160, 120, 0, 0},
        {"rendered, keep shape", false, true, true, 0, 1024, 512, 160, 120, 0, 0},
        {"rendered, no quality", true, false, true, 3, 80, 40, 160, 120, 0, 0},
    };
    for (const auto& c : cases) {
        // FitProject resizes the project it is given, so every row needs a fresh one.
        TProject p;
        FillPicture(p, 80, 40);
        TFitRequest r;
        r.Area = {160, 120};
        r.Stretch = c.Stretch;
        r.Proportional = c.Proportional;
        r.Rendered = c.Rendered;
        r.Quality = c.Quality;
        const TScreenSize shown = FitProject(p, r);
        EXPECT_EQ(p.Picture.Width(), c.PictureW) << c.Name;
        EXPECT_EQ(p.Picture.Height(), c.PictureH) << c.Name;
        // The mask has to follow the picture to its new size, because the two are matched pixel by
        // pixel.
        EXPECT_EQ(p.Mask.Width(), c.PictureW) << c.Name;
        EXPECT_EQ(shown.Width, c.ShownW) << c.Name;
        EXPECT_EQ(shown.Height, c.ShownH) << c.Name;
        // FramePlace is checked only for rows that are not rendered; the zeros in the X and Y
        // columns of the rendered rows are never compared.
        if (!c.Rendered) {
            const TFramePlace place = FramePlace(r.Area, shown, c.Stretch, c.Proportional);
            EXPECT_EQ(place.X, c.X) << c.Name;
            EXPECT_EQ(place.Y, c.Y) << c.Name;
        }
    }
    // A picture larger than the area shows its middle; halves cut toward zero.
    const TFramePlace large = FramePlace({160, 120}, {201, 161}, false, false);
    // (160 - 201) / 2 is -41 / 2, which gives -20 in integer division; rounding down would give
    // -21. The height, 120 - 161, leads to the same number.
    EXPECT_EQ(large.X, -20);
    EXPECT_EQ(large.Y, -20);
    // A project without a picture stays as it is.
    TProject empty;
    TFitRequest r;
    r.Area = {160, 120};
    r.Stretch = true;
    // Even with Stretch set there is nothing to scale, so the returned width is 0 and not that of
    // the area.
    EXPECT_EQ(FitProject(empty, r).Width, 0);
}

TEST(Playback, TheEngineStartsOnTheStillPictureWithTheProjectsWeather) {
    int64_t now = 1000;
    // The same engine serves all three rounds, so each start must also remove the snow or rain of
    // the round before.
    TAnimEngine engine([&now] { return now; }, [] { return uint64_t(3); });
    for (int weather : {0, 1, 2}) {
        TProject p;
        // The width is 30, 31 or 32 depending on the round, which lets the callback below tell
        // this round's picture from the previous one.
        FillPicture(p, 30 + weather, 20);
        p.WeatherParam = {weather, 40, 10, 0, 10, 8};
        bool bound = false;
        // The callback reads the width while StartEngine is still running, which proves that the
        // new picture is already bound when the callback is called.
        StartEngine(engine, p, [&] { bound = engine.PictureWidth() == 30 + weather; });
        EXPECT_TRUE(bound) << weather;
        EXPECT_EQ(engine.WeatherOn(), weather > 0) << weather;
        // Nothing advances the engine between the start and this read, so the output must still
        // equal the unmoved picture.
        EXPECT_EQ(engine.Output().Pixel(5, 5), p.Picture.Pixel(5, 5)) << weather;
        EXPECT_EQ(engine.Snow() != nullptr, weather == 1) << weather;
        EXPECT_EQ(engine.Rain() != nullptr, weather == 2) << weather;
    }
}

TEST(Playback, SoundSlotsStartWithTheResolvedFilesAndRestartEmpty) {
    TTempDir dir(true);
    std::filesystem::create_directories(GetCommonDir() + "Sounds");
    WriteWholeFile(GetCommonDir() + "Sounds/Bird.wav", "RIFF");
    WriteWholeFile(dir / "own.wav", "RIFF");
    TProject p;
    p.Sounds[0].SetFileName("Bird.wav");            // bare: the common sounds folder
    p.Sounds[1].SetFileName("Gone.wav");            // missing: silent
    p.Sounds[2].SetFileName(dir / "own.wav");       // with a folder: as it is
    p.Sounds[2].PlayMode = spmFixed;
    p.Sounds[2].MinDelay = 2;
    int64_t now = 0;
    // The fixed argument keeps the draws the same from run to run.
    TRandom random(5);
    TSoundSlots slots([&now] { return now; }, random);
    TRecordingSounds sounds;
    // Start has to clear this entry. If it stayed, the list below would have three names and the
    // channels would no longer match their slots.
    sounds.AddSound("left over from the last project");
    slots.Start(p, sounds, CommonSoundsResolver());
    EXPECT_EQ(sounds.FileNames(),
              (std::vector<std::string>{GetCommonDir() + "Sounds/Bird.wav", dir / "own.wav"}));
    // Slots and channels are numbered separately: slot 0 gets channel 0, slot 1 is inactive, and
    // slot 2 gets channel 1. Play takes the channel, not the slot.
    EXPECT_TRUE(slots.States()[0].Active);
    EXPECT_FALSE(slots.States()[1].Active);
    EXPECT_EQ(slots.States()[2].Channel, 1);  // the missing slot takes no channel

    slots.Update(p, sounds);
    // At time 0 only the first slot plays, and it loops although no PlayMode was set for it. The
    // spmFixed slot waits for its delay first.
    EXPECT_EQ(sounds.Plays, (std::vector<std::pair<int32_t, bool>>{{0, true}}));
    // MinDelay is in seconds and the clock in milliseconds, so a delay of 2 is reached at 2000.
    now += 2000;
    int afterPlay = 0;
    slots.Update(p, sounds, [&] { ++afterPlay; });
    // The delayed sound is played once on channel 1 without looping; the schedule, not the player,
    // is responsible for repeating it.
    EXPECT_EQ(sounds.Plays.back(), (std::pair<int32_t, bool>{1, false}));
    EXPECT_EQ(afterPlay, 1);

    // Stop is static and works on the player alone. It empties the file list as well, so Start is
    // needed before the slots can play again.
    TSoundSlots::Stop(sounds);
    EXPECT_TRUE(sounds.FileNames().empty());
}

TEST(Playback, PicturesChangeAfterWholeSecondsOrOnRequest) {
    TPictureSchedule s;
    EXPECT_EQ(s.Duration(), kDurationDefault);
    // Stored durations are brought into the range from kDurationMin to kDurationMax. Zero and
    // negative values become the minimum and do not mean an endless picture.
    for (const auto& [stored, held] : std::vector<std::pair<int32_t, int32_t>>{
             {0, kDurationMin}, {-5, kDurationMin}, {3, 3}, {kDurationMax + 1, kDurationMax}}) {
        s.SetDuration(stored);
        EXPECT_EQ(s.Duration(), held) << stored;
    }
    s.SetDuration(2);
    // With 2 seconds from 10000 the change is due at exactly 12000; one millisecond earlier it is
    // not.
    s.Restart(10000);
    EXPECT_FALSE(s.Due(11999));
    EXPECT_TRUE(s.Due(12000));
    // A request makes the change due at once, here 1 ms after the restart, whatever time is left.
    s.RequestChange();
    EXPECT_TRUE(s.Due(10001));
    // Starting the change uses up the request. Otherwise Due would stay true and the next picture
    // would be replaced immediately.
    s.ChangeStarted();
    EXPECT_FALSE(s.Due(10001));
    EXPECT_FALSE(s.ChangeRequested());
}

// Entries from 1 to 169 are kept, so 0, -2 and 170 fall out. A plus sign and leading zeros are
// accepted, while a fraction or a number too large for the type drops only that entry. Repeats
// stay, which makes an effect listed twice more than one entry of the list.
TEST(Playback, TransitionListsKeepTheirOrderAndDropWhatIsNoEffect) {
    const struct {
        const char* Text;
        std::vector<int> Numbers;
    } cases[] = {
        {"", {}},
        {"3,x,170,0,5,-2,169", {3, 5, 169}},
        {" 7 , 8,", {7, 8}},
        {"\"12\",+13,0014,00000000000000000009", {12, 13, 14, 9}},
        {"99999999999999999999,4.5", {}},
        {"5,5,1", {5, 5, 1}},
        // Blanks separate entries as commas do; quotes hold one entry.
        {"3 1", {3, 1}},
        {"6\t7 ,, 8", {6, 7, 8}},
        {"\"3 1\",4,\"\"\"5\"", {4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseTransitionNumbers(c.Text), c.Numbers) << c.Text;
        // A list with no usable entry becomes {1}, so a caller always has an effect to run.
        EXPECT_EQ(TransitionListOf(c.Text), c.Numbers.empty() ? std::vector<int>{1} : c.Numbers) << c.Text;
    }
    TRandom random(9);
    std::set<int> drawn;
    // With 200 draws from three entries, missing one of them is practically impossible, so the set
    // shows both that each can be drawn and that nothing else is.
    for (int i = 0; i < 200; ++i) drawn.insert(PickTransition({4, 9, 12}, random));
    EXPECT_EQ(drawn, (std::set<int>{4, 9, 12}));
    EXPECT_EQ(PickTransition({}, random), 1);
}

// The step count is the total time divided by the larger of the pace and the measured first step
// plus the extra. 2000 / (99 + 1) gives 20 steps of 5 percent; 300 / (70 + 30) gives 3. With 249 +
// 1 there are 8 steps of 12.5, and halves go to the even number: 12.5 becomes 12 and 37.5 becomes
// 38.
TEST(Playback, ATransitionRunTimesItsFirstStepAndEndsOnTheNewPicture) {
    const struct {
        int32_t TimeMs;
        int64_t FirstStepMs, ExtraMs;
        std::vector<int32_t> Progress;
        int64_t PaceMs = 0;
    } cases[] = {
        {2000, 99, 1, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
        {2000, 249, 1, {0, 12, 25, 38, 50, 62, 75, 88, 100}},
        {2000, 2500, 1, {0}},  // slower than the whole time: the first step only
        {300, 70, 30, {0, 33, 67, 100}},  // a preview's pause counts with the step
        // A quick step shown at a pace of 50 ms: 200 div 50 steps, not 200 div 4.
        {200, 3, 1, {0, 25, 50, 75, 100}, 50},
        {200, 60, 1, {0, 33, 67, 100}, 50},  // slower than the pace: its own time counts
    };
    for (const auto& c : cases) {
        int64_t now = 0;
        std::vector<int32_t> shown;
        int newDrawn = 0;
        const TColor32 oldColor = Color32(10, 20, 30), newColor = Color32(200, 100, 50);
        TTransitionRun run(
            1, 7, 20, 10,
            [&](TBitmap32& picture) {
                ++newDrawn;
                picture.Clear(newColor);
            },
            [&](const TBitmap32& work, int32_t step, int32_t progress) {
                EXPECT_EQ(step, int32_t(shown.size()));
                shown.push_back(progress);
                // The clock moves only while step 0 is being shown, so the time the run measures
                // is exactly FirstStepMs.
                if (step == 0) now += c.FirstStepMs;
                if (progress == 0) {
                    EXPECT_EQ(work.Pixel(3, 3), oldColor);
                }
                if (progress == 100) {
                    EXPECT_EQ(work.Pixel(3, 3), newColor);
                }
            });
        // The old picture must be filled before the run begins, since progress 0 is expected to
        // show it unchanged.
        run.Old().Clear(oldColor);
        bool more = run.Begin(c.TimeMs, [&now] { return now; }, c.ExtraMs, c.PaceMs);
        while (more) more = run.Next();
        EXPECT_EQ(shown, c.Progress) << c.FirstStepMs;
        EXPECT_EQ(newDrawn, int(c.Progress.size())) << "the new picture moves on at every step";
        EXPECT_TRUE(run.Finished());
        // Calling Next on a finished run is allowed and goes on returning false.
        EXPECT_FALSE(run.Next());
    }
}

TEST(Playback, MusicPlaysInOrderOrAtRandomNeverTwiceRunning) {
    TRandom random(4);
    TMusicOrder order;
    EXPECT_EQ(order.Next(false, random), "");
    order.SetList({"a", "b", "c"});
    // A new list starts before its first entry, which is why the first ordered call gives entry 0.
    EXPECT_EQ(order.Index(), -1);
    std::vector<std::string> inOrder;
    for (int i = 0; i < 4; ++i) inOrder.push_back(order.Next(false, random));
    EXPECT_EQ(inOrder, (std::vector<std::string>{"a", "b", "c", "a"}));
    // The fourth ordered call wrapped round to "a", so the random draws begin with that entry as
    // the one to avoid.
    std::string last = order.List()[size_t(order.Index())];
    for (int i = 0; i < 50; ++i) {
        const std::string next = order.Next(true, random);
        EXPECT_NE(next, last);
        last = next;
    }
    order.SetList({"only"});
    // With a single entry there is no other to switch to, so the rule against repeating gives way.
    EXPECT_EQ(order.Next(true, random), "only");
    EXPECT_EQ(order.Next(true, random), "only");
    EXPECT_EQ(order.Index(), 0);
}

TEST(Playback, ARoundOfEntriesTriesEachOnceUntilOneIsAccepted) {
    TRandom random(9);
    TListOrder order;
    order.SetList({"a", "b", "c", "d"});
    std::vector<std::string> tried;
    // Builds a predicate that logs each entry offered and accepts just one. The wanted name is
    // copied into it, because the argument may be a temporary; the log is shared by reference.
    const auto acceptOnly = [&tried](const std::string& wanted) {
        return [&tried, wanted](const std::string& entry) {
            tried.push_back(entry);
            return entry == wanted;
        };
    };
    // The first as the order gives it, the rest in list order after it.
    EXPECT_EQ(order.NextAccepted(false, random, acceptOnly("c")), "c");
    EXPECT_EQ(tried, (std::vector<std::string>{"a", "b", "c"}));
    // The index ends on the accepted entry, not on the first one tried.
    EXPECT_EQ(order.Index(), 2);
    tried.clear();
    EXPECT_EQ(order.NextAccepted(true, random, acceptOnly("none")), "");
    // Four tries together with four different names mean that none was offered twice. The
    // assertion stops the test here because tried[0] is read below.
    ASSERT_EQ(tried.size(), 4u);
    EXPECT_EQ(std::set<std::string>(tried.begin(), tried.end()), (std::set<std::string>{"a", "b", "c", "d"}));
    EXPECT_NE(tried[0], "c");  // at random, never the one playing
    order.Clear();
    EXPECT_EQ(order.NextAccepted(false, random, acceptOnly("a")), "");
}

TEST(Playback, SlotSoundsAreSearchedAsStoredThenInEachFolder) {
    TTempDir dir;
    std::filesystem::create_directories(dir / "unpacked");
    std::filesystem::create_directories(dir / "common/Sounds");
    WriteWholeFile(dir / "stored.wav", "RIFF");
    WriteWholeFile(dir / "common/Sounds/Rain.WAV", "RIFF");
    WriteWholeFile(dir / "unpacked/Both.wav", "RIFF");
    WriteWholeFile(dir / "common/Sounds/Both.wav", "RIFF");
    // Each pair is a folder and the part to add below it. The order matters: Both.wav exists in
    // two of the folders and the earlier one must win.
    const TSoundFileResolver resolve =
        SearchingSoundsResolver({{dir / "unpacked", ""}, {"", "sounds/"}, {dir / "common", "sounds/"}});
    struct Case {
        std::string stored, found;
    } cases[] = {
        {dir / "stored.wav", dir / "stored.wav"},
        {"C:\\Shows\\sounds\\rain.wav", dir / "common/Sounds/Rain.WAV"},  // letter case ignored
        {"Both.wav", dir / "unpacked/Both.wav"},                         // the first folder that has it
        {"Gone.wav", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TSoundSlot slot;
        slot.SetFileName(c.stored);
        // A stored path that does not exist is looked up again by its last part alone: the Windows
        // path comes down to rain.wav, which matches Rain.WAV. If no folder has the file, the
        // result is empty.
        EXPECT_EQ(resolve(slot), c.found);
    }
}
