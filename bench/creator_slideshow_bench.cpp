// The slideshow window's frame step while a 1920 x 1080 still is shown on a
// 1920 x 1080 screen, driven without a display (Qt's offscreen platform)
// and without pacing, against a copy of that frame (the baseline: a still
// is fitted once when it is loaded, so a frame may cost at most about two
// copies). Each variant reports its time per frame and, as "of_copy", that
// time as a multiple of the copy's.
//
//   copy:           one 1920 x 1080 frame copied into another
//   step:           the frame step as the frame loop runs it (sound slots,
//                   change check, present: a still already shown is not
//                   drawn or painted again)
//   step_paint:     the step, then the window painting the whole frame, as
//                   when the desktop asks for it on every frame
//   directx_paint:  the same with "DirectX" at quality 0: the still kept at
//                   1024 x 768 and stretched over the screen when painted
#include "BenchGui.h"
#include "FOVScrSvr.h"
#include "FrameWidget.h"
#include "PictureLoader.h"
#include "uCreatorProject.h"
#include "uSoundEffect.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using TClock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1080;

TBitmap32 Picture() {
    TBitmap32 b(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
    return b;
}

double CopySeconds() {
    static const double seconds = [] {
        const TBitmap32 source = Picture();
        TBitmap32 target(kWidth, kHeight);
        const int rounds = 200;
        const auto t0 = TClock::now();
        for (int i = 0; i < rounds; ++i) {
            target.Assign(source);
            benchmark::DoNotOptimize(target.Bits());
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double>(TClock::now() - t0).count() / rounds;
    }();
    return seconds;
}

void BM_Copy(benchmark::State& state) {
    const TBitmap32 source = Picture();
    TBitmap32 target(kWidth, kHeight);
    for (auto _ : state) {
        target.Assign(source);
        benchmark::DoNotOptimize(target.Bits());
        benchmark::ClobberMemory();
    }
    state.counters["frame_ms"] = benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                                          benchmark::Counter::kInvert);
}

enum class TVariant { Step, StepPaint, DirectXPaint };

void BM_StillFrame(benchmark::State& state, TVariant variant) {
    BenchApplication();
    TBenchFolder folder("slideshow-bench");
    const std::string file = (folder.Path / "still.bmp").string();
    SaveBmpFile(Picture(), file);
    TOVCProject project;
    project.FileList.Add(file, true);
    project.Setting.Music = false;
    project.Setting.Sound = true;
    project.Setting.DirectX = variant == TVariant::DirectXPaint;
    project.Setting.DirectXQuality = 0;

    TOVScrSvrServices services;
    services.Screen = {kWidth, kHeight};
    services.RunFrameLoop = false;
    services.MakeSounds = [] { return std::make_unique<TSoundEffect>(false); };
    TOVfmScrSvr window(services);
    window.SetCreatorProject(&project);
    window.Open();
    if (window.IsClosed() || !window.IsStill()) {
        state.SkipWithError("the still did not load");
        return;
    }
    const bool paint = variant != TVariant::Step;
    // The offscreen screen is smaller: the window gets the benchmark's
    // screen size, and is exposed, so that a repaint paints it whole.
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(0, 0, kWidth, kHeight);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QWidget* frame = window.findChild<TFrameWidget*>();
    if (!frame || frame->width() != kWidth || frame->height() != kHeight) {
        state.SkipWithError("the window does not cover the screen");
        return;
    }
    for (int i = 0; i < 5; ++i) window.AppIdle();

    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        window.AppIdle();
        if (paint) frame->repaint();
        seconds += std::chrono::duration<double>(TClock::now() - t0).count();
        benchmark::DoNotOptimize(window.BackBuffer().Bits());
    }
    const double perFrame = seconds / double(state.iterations());
    state.counters["frame_ms"] = perFrame * 1000.0;
    state.counters["of_copy"] = perFrame / CopySeconds();
    window.close();
}

}  // namespace

BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_StillFrame, step, TVariant::Step)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_StillFrame, step_paint, TVariant::StepPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_StillFrame, directx_paint, TVariant::DirectXPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
