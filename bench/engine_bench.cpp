// One animation frame (NextFrame, then GetOutput) against one memcpy of a
// frame of the same size, in the same binary and run. Each scene reports
// its time per frame and, as the counter "x_memcpy_near", that time divided
// by the median of memcpy times taken just before and after it; at the end a
// summary divides each scene's time by the memcpy benchmark's time of the
// same size (medians when run with --benchmark_repetitions) and checks the
// goal of at most 2.0. Beside the wall time each scene reports the CPU time
// of all the process's threads per frame ("cpu_ms", the engine's workers
// included) and that time in memcpys ("cpu_x_memcpy"), summed up at the end
// with the goal of at most 3.0 for heavy + snow at 3840 x 2160, and the
// machine's load.
//
// Scenes, at 1920 x 1080 and 3840 x 2160:
//   calm:  one region over the lower half, vertical waves;
//   heavy: four regions covering the picture, vertical and horizontal waves,
//          perspective, distortion 10, reflection;
//   heavy + snow (1000 flakes), heavy + rain (1000 drops);
//   lake:  one lake region with distortion 3 (the sample "sunsetlake" at 4K);
//   file:  the project file named by ORVANE_BENCH_PROJECT, stretched to 4K.
//
// The engine spreads each frame over as many threads as its work asks for;
// ORVANE_BENCH_PARTICIPANTS=n fixes the number (1: the caller alone), for
// comparing the CPU a frame costs on one thread and on several.
#include "BenchScenes.h"
#include "BenchTimes.h"
#include "uAnimEngine.h"
#include "uOVProject.h"
#include "uResizer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using TScene = TBenchScene;

// The engine's frame pass as ORVANE_BENCH_PARTICIPANTS asks.
void SetBenchPass(TAnimEngine& engine) {
    TAnimEngine::TFramePass pass;
    if (const char* n = std::getenv("ORVANE_BENCH_PARTICIPANTS")) pass.Participants = std::max(0, std::atoi(n));
    engine.SetFramePass(pass);
}

std::unique_ptr<TProject> MakeProject(TScene scene, int w, int h) {
    auto p = std::make_unique<TProject>();
    FillBenchScene(*p, scene, w, h);
    return p;
}

void BM_Frame(benchmark::State& state, TScene scene) {
    const int w = int(state.range(0)), h = int(state.range(1));
    auto project = MakeProject(scene, w, h);
    TAnimEngine engine(GetTickCount64, [] { return uint64_t(42); });
    SetBenchPass(engine);
    engine.SetProject(*project);
    engine.SetTimeBased(false);
    engine.Start();
    engine.SetWeather(project->WeatherParam.WeatherType > 0);
    for (int i = 0; i < 3; ++i) engine.NextFrame();  // workers up, caches warm

    const double memcpyBefore = MedianMemcpySeconds(size_t(w) * size_t(h), 15);
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        const auto t0 = TBenchClock::now();
        const double c0 = ProcessCpuSeconds();
        engine.NextFrame();
        benchmark::DoNotOptimize(engine.GetOutput().Bits());
        cpu += ProcessCpuSeconds() - c0;
        seconds += SecondsSince(t0);
    }
    const double memcpySeconds = MemcpyAround(memcpyBefore, MedianMemcpySeconds(size_t(w) * size_t(h), 15));
    const double frames = double(state.iterations());
    state.counters["x_memcpy_near"] = seconds / frames / memcpySeconds;
    // The CPU of all threads (the caller and the engine's workers) per frame.
    state.counters["cpu_ms"] = cpu / frames * 1000.0;
    state.counters["cpu_x_memcpy"] = cpu / frames / memcpySeconds;
}

// The project file named by ORVANE_BENCH_PROJECT (for instance the sample
// "sunsetlake.ovp" made by make_samples), stretched to the frame size as the
// screensavers show it.
void BM_FrameFile(benchmark::State& state) {
    const char* path = std::getenv("ORVANE_BENCH_PROJECT");
    auto project = std::make_unique<TProject>();
    if (!path || !project->LoadFromFile(path)) {
        state.SkipWithError("set ORVANE_BENCH_PROJECT to a project file");
        return;
    }
    ResizeProject(false, *project, int32_t(state.range(0)), int32_t(state.range(1)));
    TAnimEngine engine(GetTickCount64, [] { return uint64_t(42); });
    SetBenchPass(engine);
    engine.SetProject(*project);
    engine.SetTimeBased(false);
    engine.Start();
    for (int i = 0; i < 3; ++i) engine.NextFrame();
    const size_t pixels = size_t(state.range(0)) * size_t(state.range(1));
    const double memcpyBefore = MedianMemcpySeconds(pixels, 15);
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        engine.NextFrame();
        benchmark::DoNotOptimize(engine.GetOutput().Bits());
        cpu += ProcessCpuSeconds() - c0;
    }
    const double memcpySeconds = MemcpyAround(memcpyBefore, MedianMemcpySeconds(pixels, 15));
    state.counters["cpu_ms"] = cpu / double(state.iterations()) * 1000.0;
    state.counters["cpu_x_memcpy"] = cpu / double(state.iterations()) / memcpySeconds;
}

void BM_FrameMemcpy(benchmark::State& state) {
    const size_t n = size_t(state.range(0)) * size_t(state.range(1));
    std::vector<uint32_t> a(n, 1), b(n);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_FrameMemcpy)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, calm, TScene::Calm)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, heavy, TScene::Heavy)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFile)->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, lake, TScene::Lake)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, heavy_snow, TScene::HeavySnow)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, heavy_rain, TScene::HeavyRain)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

namespace {

// The console output as usual, plus the time of every run kept by name for
// the summary.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    TRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            std::string name = run.run_name.str();
            // Plain runs of a repeated benchmark are kept only until the median comes.
            if (median || !FMedian.count(name)) {
                FTimes[name] = run.GetAdjustedRealTime();
                const auto cpu = run.counters.find("cpu_x_memcpy");
                if (cpu != run.counters.end()) FCpu[name] = cpu->second.value;
            }
            if (median) FMedian[name] = true;
        }
    }

    // Scene time / memcpy time of the same size; returns false when a scene misses the goal.
    bool PrintSummary(double goal) const {
        bool met = true;
        std::printf("\nFrame time / memcpy of the same frame (goal: at most %.1f)\n", goal);
        for (const auto& [name, time] : FTimes) {
            if (name.rfind("BM_Frame/", 0) != 0) continue;
            const size_t sizeAt = name.find('/', std::string("BM_Frame/").size());
            const auto ref = FTimes.find("BM_FrameMemcpy" + name.substr(sizeAt));
            if (ref == FTimes.end() || ref->second <= 0) continue;
            const double ratio = time / ref->second;
            met = met && ratio <= goal;
            std::printf("  %-32s %8.3f  %s\n", name.c_str() + 9, ratio, ratio <= goal ? "ok" : "MISSED");
        }
        return met;
    }

    // The CPU of all threads per frame / memcpy of the same frame, with the
    // goal of the scene of water and snow at 3840 x 2160; returns false when
    // it is missed.
    bool PrintCpuSummary(const std::string& scene, double goal) const {
        bool met = true;
        std::printf("\nCPU of all threads per frame / memcpy of the same frame (goal for %s: at most %.1f)\n",
                    scene.c_str(), goal);
        for (const auto& [name, ratio] : FCpu) {
            if (name.rfind("BM_Frame/", 0) != 0) continue;
            const bool goalHere = name == "BM_Frame/" + scene;
            met = met && (!goalHere || ratio <= goal);
            std::printf("  %-32s %8.3f  %s\n", name.c_str() + 9, ratio,
                        !goalHere ? "" : ratio <= goal ? "ok" : "MISSED");
        }
        return met;
    }

private:
    std::map<std::string, double> FTimes;
    std::map<std::string, double> FCpu;  // cpu_x_memcpy
    std::map<std::string, bool> FMedian;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(2.0);
    reporter.PrintCpuSummary("heavy_snow/3840/2160", 3.0);
    // The figures are only as good as the machine was quiet.
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        double one = 0, five = 0, fifteen = 0;
        if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) == 3)
            std::printf("\nload average: %.2f %.2f %.2f on %ld processors\n", one, five, fifteen, sysconf(_SC_NPROCESSORS_ONLN));
        std::fclose(f);
    }
    benchmark::Shutdown();
    return 0;
}
