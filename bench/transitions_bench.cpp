// One full-screen step (1920 x 1080) of every transition, measured against a
// memcpy of the same frame in the same run. Each step starts from the old
// picture, as the playing windows do (the copy back is not timed), and is
// given the old picture apart, as the playing windows' transition run does; the
// transition's state is kept between steps, as in a real transition, so the
// random patterns are made once. "first" times a step with a fresh state, that
// is a transition's first step including the making of its pattern.
// Prints the ratio of every effect to the memcpy and the slowest effects,
// from the best of three repetitions of each measurement.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Transitions.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

TBitmap32 Picture(bool second) {
    TBitmap32 b(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            b.SetPixel(x, y, second ? Color32(uint8_t(x ^ y), uint8_t(x * 3), uint8_t(y * 5))
                                    : Color32(uint8_t(x / 8), uint8_t(y / 5), uint8_t((x + y) / 12)));
    return b;
}

struct TFrames {
    TBitmap32 Old = Picture(false), New = Picture(true), Work = Picture(false);
};
TFrames& Frames() {
    static TFrames frames;
    return frames;
}

// The baseline: a memcpy of the new frame into the work frame, in the same
// setting as an effect's step (the work frame freshly restored from the old
// one, untimed), so the caches hold the same frames for both.
void FrameMemcpy(benchmark::State& state) {
    TFrames& f = Frames();
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(f.Work.Bits(), f.Old.Bits(), f.Old.ByteCount());
        state.ResumeTiming();
        std::memcpy(f.Work.Bits(), f.New.Bits(), f.New.ByteCount());
        benchmark::DoNotOptimize(f.Work.Bits());
        benchmark::ClobberMemory();
    }
}

void EffectStep(benchmark::State& state, int number, int progress, bool firstStep) {
    TFrames& f = Frames();
    const TTransitionEffect& effect = GetTransition(number);
    const TProgressSize size = TransitionProgressSize(kWidth, kHeight, progress);
    // The kept state makes its pattern before the timing starts.
    TTransitionState kept(1);
    if (!firstStep) {
        std::memcpy(f.Work.Bits(), f.Old.Bits(), f.Old.ByteCount());
        effect.Proc(f.Work, f.New, kWidth, kHeight, size.Width, size.Height, progress, kept, &f.Old);
    }
    // A fresh state is made, and the last one dropped, while the timing is
    // paused: a transition's end is not part of its first step.
    std::optional<TTransitionState> fresh;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(f.Work.Bits(), f.Old.Bits(), f.Old.ByteCount());
        fresh.emplace(1);
        state.ResumeTiming();
        effect.Proc(f.Work, f.New, kWidth, kHeight, size.Width, size.Height, progress, firstStep ? *fresh : kept,
                    &f.Old);
        benchmark::DoNotOptimize(f.Work.Bits());
        benchmark::ClobberMemory();
    }
}

enum { Step37, Step73, First37, Kinds };

class TCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The best of the repetitions: other work on the machine only ever
        // makes a run slower.
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find("/min_time"));
            name = name.substr(0, name.find("/repeats"));
            const auto it = Times.find(name);
            const double t = run.GetAdjustedRealTime();
            if (it == Times.end() || t < it->second) Times[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

std::string Name(int number, int kind) {
    static const char* kinds[Kinds] = {"step37", "step73", "first37"};
    return "effect" + std::to_string(number) + "/" + kinds[kind];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("memcpy", FrameMemcpy)->Unit(benchmark::kMicrosecond)->MinTime(0.1)->Repetitions(3);
    for (const TTransitionEffect& e : TransitionEffects()) {
        const int n = e.Number;
        benchmark::RegisterBenchmark(Name(n, Step37).c_str(), [n](benchmark::State& s) { EffectStep(s, n, 37, false); })
            ->Unit(benchmark::kMicrosecond)->MinTime(0.05)->Repetitions(3);
        benchmark::RegisterBenchmark(Name(n, Step73).c_str(), [n](benchmark::State& s) { EffectStep(s, n, 73, false); })
            ->Unit(benchmark::kMicrosecond)->MinTime(0.05)->Repetitions(3);
        benchmark::RegisterBenchmark(Name(n, First37).c_str(), [n](benchmark::State& s) { EffectStep(s, n, 37, true); })
            ->Unit(benchmark::kMicrosecond)->MinTime(0.05)->Repetitions(3);
    }
    TCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const auto base = collector.Times.find("memcpy");
    if (base == collector.Times.end() || base->second <= 0) return 0;
    struct TRow {
        int Number;
        double Ratio[Kinds];
        double Worst;
    };
    std::vector<TRow> rows;
    for (const TTransitionEffect& e : TransitionEffects()) {
        TRow row{e.Number, {}, 0};
        bool any = false;
        for (int k = 0; k < Kinds; ++k) {
            const auto it = collector.Times.find(Name(e.Number, k));
            row.Ratio[k] = it == collector.Times.end() ? -1 : it->second / base->second;
            any = any || it != collector.Times.end();
        }
        row.Worst = std::max(row.Ratio[Step37], row.Ratio[Step73]);
        if (any) rows.push_back(row);
    }
    std::printf("\nmemcpy of a %d x %d frame: %.1f us\n", kWidth, kHeight, base->second);
    std::printf("%4s  %-42s %8s %8s %8s\n", "no.", "effect", "step37", "step73", "first37");
    for (const TRow& r : rows)
        std::printf("%4d  %-42s %8.2f %8.2f %8.2f\n", r.Number, GetTransition(r.Number).Name, r.Ratio[Step37],
                    r.Ratio[Step73], r.Ratio[First37]);
    std::sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.Worst > b.Worst; });
    std::printf("\nslowest steps (times a memcpy of the frame):\n");
    for (size_t i = 0; i < rows.size() && i < 10; ++i)
        std::printf("%4d  %-42s %8.2f\n", rows[i].Number, GetTransition(rows[i].Number).Name, rows[i].Worst);
    int over = 0;
    for (const TRow& r : rows) over += r.Worst > 3.0;
    std::printf("worst step ratio %.2f; effects over 3 x memcpy: %d\n", rows.empty() ? 0.0 : rows.front().Worst, over);
    std::sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.Ratio[First37] > b.Ratio[First37]; });
    std::printf("\nslowest first steps (pattern made at that step):\n");
    for (size_t i = 0; i < rows.size() && i < 5; ++i)
        std::printf("%4d  %-42s %8.2f\n", rows[i].Number, GetTransition(rows[i].Number).Name, rows[i].Ratio[First37]);
    return 0;
}
