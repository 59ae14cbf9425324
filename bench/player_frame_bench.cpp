// The player window's whole frame: the frame step (sound slots, engine
// frame, the frame shown) and the paint of what it changed into the
// window's buffer, which is as large as the screen. The window plays a
// project of the screen's size at its own size through Qt's real paint
// path (the frame widget painting into the window's backing store on Qt's
// offscreen platform), without pacing.
//
// Scenes (see BenchScenes.h), at 1920 x 1080 and 3840 x 2160:
//   calm:        one region over the lower half, no weather;
//   heavy:       four regions covering the picture, no weather;
//   heavy_snow:  the same with 1000 snow flakes;
//   lake:        one lake region with distortion 3, no weather.
// Counters per frame:
//   step_ms, paint_ms, frame_ms   wall time of the step, of the paint, of both;
//   cpu_ms                        CPU time of all the process's threads
//                                 (the engine's workers included);
//   memcpy_ms                     one memcpy of the frame, in the same run;
//   x_step_memcpy                 frame_ms / (step_ms + memcpy_ms): the
//                                 whole frame against the engine step plus
//                                 one copy of the frame (goal: at most 1.0
//                                 at 4K without weather);
//   paint_x_memcpy                the paint in memcpys of the frame.
// A summary at the end lists x_step_memcpy for every run.
#include "BenchGui.h"
#include "BenchScenes.h"
#include "BenchTimes.h"
#include "FScrSvr.h"
#include "uAnimEngine.h"
#include "uConfig.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <QApplication>
#include <QBackingStore>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string WriteSceneProject(const std::filesystem::path& folder, TBenchScene scene, int w, int h) {
    TProject p;
    FillBenchScene(p, scene, w, h);
    const std::string file = (folder / "scene.ovp").string();
    p.SaveToFile(file);
    return file;
}

void PaintPending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void BM_WholeFrame(benchmark::State& state, TBenchScene scene) {
    const int w = int(state.range(0)), h = int(state.range(1));
    BenchApplication();
    TBenchFolder folder("player-bench");
    const std::string file = WriteSceneProject(folder.Path, scene, w, h);
    TConfig config((folder.Path / "settings.ini").string());
    config.SetDirectX(false);

    TScrSvrServices services;
    services.Screen = {w, h};
    services.RunFrameLoop = false;
    services.MakeSounds = [] { return std::make_unique<TSoundEffect>(false); };
    TfmScrSvr window(services);
    // The one-file preview at actual size: the picture is the screen's size.
    window.SetupFilePreview(file, config, 100, false, true, false, false);
    window.Open();
    if (window.IsClosed() || !window.Engine()) {
        state.SkipWithError("the project did not load");
        return;
    }
    // The offscreen platform's screen is smaller than the one measured: the
    // window takes the measured screen's size.
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(0, 0, w, h);
    for (int i = 0; i < 5; ++i) {  // workers up, caches warm, the buffer made
        window.AppIdle();
        PaintPending();
    }
    const QBackingStore* store = window.backingStore();
    if (!store || store->size() != QSize(w, h)) {
        state.SkipWithError("the window's buffer does not have the screen's size");
        return;
    }

    const double memcpyBefore = MedianMemcpySeconds(size_t(w) * size_t(h), 15);
    double step = 0, paint = 0, cpu = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const auto t0 = TBenchClock::now();
        window.AppIdle();
        const auto t1 = TBenchClock::now();
        PaintPending();
        step += std::chrono::duration<double>(t1 - t0).count();
        paint += SecondsSince(t1);
        cpu += ProcessCpuSeconds() - c0;
    }
    const double memcpy = MemcpyAround(memcpyBefore, MedianMemcpySeconds(size_t(w) * size_t(h), 15));
    const double frames = double(state.iterations());
    step /= frames;
    paint /= frames;
    cpu /= frames;
    state.counters["step_ms"] = step * 1000.0;
    state.counters["paint_ms"] = paint * 1000.0;
    state.counters["frame_ms"] = (step + paint) * 1000.0;
    state.counters["cpu_ms"] = cpu * 1000.0;
    state.counters["memcpy_ms"] = memcpy * 1000.0;
    state.counters["x_step_memcpy"] = (step + paint) / (step + memcpy);
    state.counters["paint_x_memcpy"] = paint / memcpy;
    window.close();
    PaintPending();
}

// The console output as usual, then the whole frame against the step plus
// one memcpy for every run.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    TSummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const auto get = [&run](const char* name) {
                const auto it = run.counters.find(name);
                return it == run.counters.end() ? 0.0 : double(it->second);
            };
            FRows[run.run_name.str()] = {get("x_step_memcpy"), get("cpu_ms"), get("frame_ms")};
        }
    }

    void PrintSummary() const {
        std::printf("\nWhole frame / (engine step + 1 memcpy) (goal at 4K without weather: at most 1.0)\n");
        for (const auto& [name, row] : FRows) {
            const bool goal = name.find("heavy_snow") == std::string::npos && name.find("/3840/") != std::string::npos;
            std::printf("  %-40s %6.3f  frame %7.2f ms  cpu %7.2f ms  %s\n", name.c_str(), row.Ratio, row.FrameMs,
                        row.CpuMs, goal ? (row.Ratio <= 1.0 ? "ok" : "MISSED") : "");
        }
    }

private:
    struct TRow {
        double Ratio, CpuMs, FrameMs;
    };
    std::map<std::string, TRow> FRows;
};

}  // namespace

BENCHMARK_CAPTURE(BM_WholeFrame, calm, TBenchScene::Calm)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_WholeFrame, heavy, TBenchScene::Heavy)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_WholeFrame, lake, TBenchScene::Lake)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_WholeFrame, heavy_snow, TBenchScene::HeavySnow)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
