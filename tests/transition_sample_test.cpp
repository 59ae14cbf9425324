// The transition sample's steps on a fake clock: when a chosen effect
// starts, how many steps it takes, how a click stops it, and which way it
// goes.
#include "TransitionSample.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TShown {
    int32_t Step, Progress;
};

class TransitionSampleTest : public ::testing::Test {
protected:
    TransitionSampleTest()
        : Sample(16, 12, [this] { return Now; }, [this](const TBitmap32&, int32_t step, int32_t progress) {
              Shown.push_back({step, progress});
              Now += StepMs;
          }) {
        Sample.First().Clear(Color32(255, 0, 0));
        Sample.Second().Clear(Color32(0, 0, 255));
    }
    // Steps to the end; the number of further steps.
    int Run() {
        int n = 0;
        while (Sample.Next()) ++n;
        return n + 1;
    }

    int64_t Now = 1000;
    int64_t StepMs = 0;  // what drawing a step costs on the fake clock
    std::vector<TShown> Shown;
    TTransitionSample Sample;
};

TEST_F(TransitionSampleTest, StepsFitTheTimeAtTheirPace) {
    struct TCase {
        int32_t TimeMs;
        int64_t StepMs;
        size_t Steps;  // shown, the first included
    };
    // The first step is timed with its 30 ms pause: 300 ms at 30 ms a step
    // gives 10 more steps; at 70 ms (40 + 30) 4; a time of 0 only the first.
    for (const TCase& c : {TCase{300, 0, 11}, TCase{300, 40, 5}, TCase{0, 0, 1}, TCase{20, 0, 1}}) {
        Shown.clear();
        StepMs = c.StepMs;
        Sample.Choose(3);
        ASSERT_EQ(Sample.StartDue(0), TTransitionSample::TStartAction::Start);
        if (Sample.Start(c.TimeMs)) Run();
        EXPECT_FALSE(Sample.Running()) << c.TimeMs;
        ASSERT_EQ(Shown.size(), c.Steps) << c.TimeMs << " " << c.StepMs;
        EXPECT_EQ(Shown.front().Progress, 0);
        EXPECT_EQ(Shown.back().Progress, Shown.size() > 1 ? 100 : 0);
        for (size_t i = 1; i < Shown.size(); ++i) EXPECT_GT(Shown[i].Progress, Shown[i - 1].Progress);
    }
}

TEST_F(TransitionSampleTest, AClickStopsTheRunningSampleAfterItsStep) {
    Sample.Choose(5);
    ASSERT_TRUE(Sample.Start(3000));
    EXPECT_TRUE(Sample.Next());
    Sample.Choose(9);
    EXPECT_EQ(Sample.Effect(), 9);
    // While it still runs, the start waits up to two seconds, then gives up.
    EXPECT_EQ(Sample.StartDue(0), TTransitionSample::TStartAction::Wait);
    EXPECT_EQ(Sample.StartDue(1990), TTransitionSample::TStartAction::Wait);
    EXPECT_EQ(Sample.StartDue(2000), TTransitionSample::TStartAction::GiveUp);
    const size_t before = Shown.size();
    EXPECT_FALSE(Sample.Next());
    EXPECT_EQ(Shown.size(), before);
    EXPECT_FALSE(Sample.Running());
    EXPECT_EQ(Sample.StartDue(0), TTransitionSample::TStartAction::Start);
}

TEST_F(TransitionSampleTest, SamplesGoThereAndBack) {
    EXPECT_EQ(&Sample.Shown(), &Sample.First());
    Sample.Choose(1);
    Sample.Start(0);
    EXPECT_EQ(&Sample.Shown(), &Sample.Second());
    Sample.Start(0);
    EXPECT_EQ(&Sample.Shown(), &Sample.First());
}

}  // namespace
