// The player window's frame step at 1920 x 1080 on the "heavy + snow" scene
// (four regions covering the picture, vertical and horizontal waves,
// perspective, distortion 10, reflection, 1000 snow flakes), driven without
// a display (Qt's offscreen platform) and without pacing. Each variant
// reports its time per frame step and, as "of_32ms", that time as a share
// of the 32 ms a frame may take.
//
//   window:           sound slots, engine frame, compose into the back buffer
//   window_help:      the same with the help text written into every frame
//   window_present:   the step, then the window painting the frame
//   directx_present:  "DirectX" at image quality 0: rendered at 1024 x 768,
//                     stretched over the screen when painted
#include "BenchGui.h"
#include "BenchScenes.h"
#include "FScrSvr.h"
#include "uConfig.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using TClock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1080;

// The "heavy + snow" scene, written as a project file.
std::string WriteHeavySnowProject(const std::filesystem::path& folder) {
    TProject p;
    FillBenchScene(p, TBenchScene::HeavySnow, kWidth, kHeight);
    const std::string file = (folder / "heavy-snow.ovp").string();
    p.SaveToFile(file);
    return file;
}

enum class TVariant { Window, WindowHelp, WindowPresent, DirectXPresent };

void BM_PlayerFrame(benchmark::State& state, TVariant variant) {
    BenchApplication();
    TBenchFolder folder("player-bench");
    const std::string file = WriteHeavySnowProject(folder.Path);
    TConfig config((folder.Path / "settings.ini").string());
    config.SetDirectX(variant == TVariant::DirectXPresent);
    config.SetImageQuality(0);

    TScrSvrServices services;
    services.Screen = {kWidth, kHeight};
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
    if (variant == TVariant::WindowHelp) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &f1);
    }
    const bool present = variant == TVariant::WindowPresent || variant == TVariant::DirectXPresent;
    for (int i = 0; i < 5; ++i) window.AppIdle();  // workers up, caches warm

    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        window.AppIdle();
        if (present) window.repaint();
        seconds += std::chrono::duration<double>(TClock::now() - t0).count();
        benchmark::DoNotOptimize(window.Engine()->GetOutput().Bits());
    }
    const double perFrame = seconds / double(state.iterations());
    state.counters["of_32ms"] = perFrame / 0.032;
    state.counters["frame_ms"] = perFrame * 1000.0;
    window.close();
}

}  // namespace

BENCHMARK_CAPTURE(BM_PlayerFrame, window, TVariant::Window)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PlayerFrame, window_help, TVariant::WindowHelp)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PlayerFrame, window_present, TVariant::WindowPresent)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PlayerFrame, directx_present, TVariant::DirectXPresent)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
