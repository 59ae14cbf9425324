// The studio's auto preview at 4K: what one pass of its loop costs against
// the engine's step alone. A pass is what the loop runs between two rounds of
// input and paint events: NextFrame, then the worksheet's RedrawPreviewRect
// with the engine's changed rectangle (only the part of the back buffer that
// shows it composed anew); the window paints that part in the event loop
// before the next pass.
//
//   pass/<scene>:         a 3840 x 2160 project in a 1920 x 1080 worksheet at
//                         100 %: NextFrame + RedrawPreviewRect; reports
//                         "median_ms",
//                         "next_frame_ms" (the median of NextFrame alone,
//                         timed in the same iterations),
//                         "x_next_frame" (their ratio), "met" (1 when the
//                         ratio is at most 1.5), and the medians of the
//                         pass's own parts: "compose_ms" (the redraw) and
//                         "paint_ms" (the window's paint, 0 without it)
//   pass_window/<scene>:  the same with the window's paint of what the pass
//                         marked for repainting at once, as the event loop
//                         does it before the next pass (same counters; "met"
//                         against the same goal)
//   pass_scrolled/calm:   pass/calm with the view scrolled to the picture's
//                         centre, so that its lower half shows the water (at
//                         the top-left corner the calm scene's water is
//                         outside the view and the pass composes nothing)
//   pass_full/<scene>:    NextFrame + the full Redraw, for reference (same
//                         counters)
//   next_frame/<scene>:   NextFrame alone, for reference
//
// Scenes (BenchScenes.h): calm (one region over the lower half) and heavy
// (four regions covering the picture, reflection).
#include "BenchGui.h"
#include "BenchScenes.h"
#include "FWorkSheet.h"
#include "uAnimEngine.h"
#include "uOVProject.h"

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
constexpr int kPicW = 3840, kPicH = 2160, kViewW = 1920, kViewH = 1080;
constexpr double kGoal = 1.5;

double Seconds(TClock::time_point t0) { return std::chrono::duration<double>(TClock::now() - t0).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The studio's preview set-up: the engine bound to the 4K project and
// started, the worksheet of 1920 x 1080 shown, attached, at 100 % and in
// preview mode on the engine's frame.
struct TPreviewRig {
    TProject P;
    TAnimEngine Engine;
    TfmWorksheet W;
    explicit TPreviewRig(TBenchScene scene, bool centred = false) {
        FillBenchScene(P, scene, kPicW, kPicH);
        P.Loaded = true;
        W.resize(kViewW, kViewH);
        W.show();
        for (int i = 0; i < 100 && !(W.windowHandle() && W.windowHandle()->isExposed()); ++i)
            QApplication::processEvents();
        W.AttachProject(P);
        W.SetZoom(100);
        if (centred) W.ScrollTo((kPicW - kViewW) / 2, (kPicH - kViewH) / 2);
        Engine.SetProject(P);
        Engine.SetWeather(false);
        Engine.Start();
        Engine.SetSpeed(100);
        W.SetPreviewFrame(Engine.Output());
        W.SetPreviewMode(true);
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i) Pass(true);  // workers up, caches warm
    }
    // The times of a pass's redraw and paint.
    struct TParts {
        double Compose = 0, Paint = 0;
    };
    TParts Pass(bool paint, bool full = false) {
        Engine.NextFrame();
        TParts parts;
        auto t0 = TClock::now();
        if (full)
            W.Redraw();
        else
            W.RedrawPreviewRect(Engine.ChangedRect());
        parts.Compose = Seconds(t0);
        t0 = TClock::now();
        if (paint) QCoreApplication::sendPostedEvents(&W, QEvent::UpdateRequest);
        parts.Paint = Seconds(t0);
        return parts;
    }
};

// Each iteration times NextFrame alone, then a pass, so that both see the
// same load of the machine.
void BM_Pass(benchmark::State& state, TBenchScene scene, bool paint, bool full, bool centred = false) {
    BenchApplication();
    TPreviewRig rig(scene, centred);
    std::vector<double> alone, each, compose, painted;
    for (auto _ : state) {
        auto t0 = TClock::now();
        rig.Engine.NextFrame();
        benchmark::DoNotOptimize(rig.Engine.Output().Bits());
        alone.push_back(Seconds(t0));
        t0 = TClock::now();
        const TPreviewRig::TParts parts = rig.Pass(paint, full);
        benchmark::DoNotOptimize(rig.W.Kernel().View.BackBuffer().Bits());
        each.push_back(Seconds(t0));
        compose.push_back(parts.Compose);
        painted.push_back(parts.Paint);
    }
    const double ratio = Median(each) / Median(alone);
    state.counters["median_ms"] = Median(each) * 1000.0;
    state.counters["next_frame_ms"] = Median(alone) * 1000.0;
    state.counters["x_next_frame"] = ratio;
    state.counters["met"] = ratio <= kGoal ? 1 : 0;
    state.counters["compose_ms"] = Median(compose) * 1000.0;
    state.counters["paint_ms"] = paint ? Median(painted) * 1000.0 : 0;
}

void BM_NextFrame(benchmark::State& state, TBenchScene scene) {
    BenchApplication();
    TPreviewRig rig(scene);
    std::vector<double> each;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        rig.Engine.NextFrame();
        benchmark::DoNotOptimize(rig.Engine.Output().Bits());
        each.push_back(Seconds(t0));
    }
    state.counters["median_ms"] = Median(each) * 1000.0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Pass, calm, TBenchScene::Calm, false, false)->Name("pass/calm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, heavy, TBenchScene::Heavy, false, false)->Name("pass/heavy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, calm, TBenchScene::Calm, true, false)
    ->Name("pass_window/calm")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, heavy, TBenchScene::Heavy, true, false)
    ->Name("pass_window/heavy")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, calm, TBenchScene::Calm, false, false, true)
    ->Name("pass_scrolled/calm")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, calm, TBenchScene::Calm, false, true)->Name("pass_full/calm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, heavy, TBenchScene::Heavy, false, true)
    ->Name("pass_full/heavy")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NextFrame, calm, TBenchScene::Calm)->Name("next_frame/calm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NextFrame, heavy, TBenchScene::Heavy)->Name("next_frame/heavy")->Unit(benchmark::kMillisecond);
