// The animated GIF export, one step at a time and in memory.
//
// BM_ExportStep: one step of the export at 1024 x 768 as the studio runs it
// (the engine's frame stretched onto the GIF's frame, then AddFrame:
// palette, nearest-colour mapping, LZW, writing to the file), against
// giflib's LZW encoding alone of the same indexed frame, timed on the same
// frames in the same run. Counters: "x_lzw" (step time / LZW time, goal at
// most 3), and the parts in milliseconds: "stretch_ms", "palette_map_ms"
// (our quantiser and mapper alone), "lzw_ms". "whole": the water covers the
// picture, every pixel changes (the worst case); "lower_half": the water
// covers the lower half, as in most scenes.
//
// BM_ExportPeakMemory: the peak resident memory of a process that exports
// 36 or 360 frames of 1024 x 768 (each run in a child process of its own);
// the summary checks that 360 frames take at most 10 % more than 36.
#include "GifAnimationWriter.h"
#include "GifColorMapper.h"
#include "GifQuantizer.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kSrcW = 1280, kSrcH = 960, kGifW = 1024, kGifH = 768;

double Seconds(TClock::time_point t0) { return std::chrono::duration<double>(TClock::now() - t0).count(); }

// A photo-like landscape: sky and land gradients with fine detail and a
// grain that hashes each pixel's place.
TBitmap32 MakePicture() {
    TBitmap32 b(kSrcW, kSrcH);
    for (int y = 0; y < kSrcH; ++y) {
        const int horizon = kSrcH / 3;
        for (int x = 0; x < kSrcW; ++x) {
            const int n = int(((uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u)) * 2654435761u >> 28);
            if (y < horizon + int(40 * std::sin(x * 0.01)))
                b.SetPixel(x, y, Color32(uint8_t(90 + y / 8 + n), uint8_t(140 + y / 10 + n), uint8_t(230 - n)));
            else
                b.SetPixel(x, y, Color32(uint8_t(60 + ((x / 9) ^ (y / 7)) % 50 + n), uint8_t(90 + (x * 60) / kSrcW + n),
                                         uint8_t(40 + (y * 50) / kSrcH + n)));
        }
    }
    return b;
}

// The water's frame at a phase (degrees): rows from waterTop down take the
// picture displaced along a travelling wave, as the engine's water does.
void WaterFrame(const TBitmap32& picture, int waterTop, int phase, TBitmap32& out) {
    out.Assign(picture);
    for (int y = waterTop; y < kSrcH; ++y) {
        const double a = (y * 0.08 + phase * M_PI / 180);
        const int dx = int(std::lrint(6 * std::sin(a))), dy = int(std::lrint(3 * std::cos(a * 0.7)));
        const int sy = std::clamp(y + dy, 0, kSrcH - 1);
        const TColor32* src = picture.ScanLine(sy);
        TColor32* dst = out.ScanLine(y);
        for (int x = 0; x < kSrcW; ++x) dst[x] = src[std::clamp(x + dx, 0, kSrcW - 1)];
    }
}

int DiscardOutput(GifFileType*, const GifByteType*, int n) { return n; }

// giflib's LZW encoding of one indexed frame (screen, image, lines, trailer).
void EncodeWithGiflib(std::vector<uint8_t>& indices, const TGifPalette& palette) {
    int error = 0;
    GifFileType* gif = EGifOpen(nullptr, DiscardOutput, &error);
    GifColorType colors[256] = {};
    for (int i = 0; i < palette.Count; ++i)
        colors[i] = {RedOf(palette.Colors[size_t(i)]), GreenOf(palette.Colors[size_t(i)]), BlueOf(palette.Colors[size_t(i)])};
    ColorMapObject* map = GifMakeMapObject(256, colors);
    EGifPutScreenDesc(gif, kGifW, kGifH, 8, 0, nullptr);
    EGifPutImageDesc(gif, 0, 0, kGifW, kGifH, false, map);
    EGifPutLine(gif, indices.data(), kGifW * kGifH);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
}

std::string TempGifPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("orvane-gif-bench-") + std::to_string(getpid()) + name))
        .string();
}

std::map<std::string, double> GStepRatios;  // step time / LZW time, by scene

void BM_ExportStep(benchmark::State& state, bool wholeWater) {
    const TBitmap32 picture = MakePicture();
    constexpr int kPhases = 18;
    std::vector<TBitmap32> sources(kPhases);
    for (int k = 0; k < kPhases; ++k) WaterFrame(picture, wholeWater ? 0 : kSrcH / 2, 20 * (k + 1), sources[size_t(k)]);

    const std::string path = TempGifPath(wholeWater ? "-whole.gif" : "-half.gif");
    TGifAnimationWriter writer(path, kGifW, kGifH);
    TBitmap32 frame(kGifW, kGifH), ours(kGifW, kGifH);
    TGifQuantizer quantizer;
    TGifColorMapper mapper;
    std::vector<uint8_t> indices(size_t(kGifW) * kGifH);
    sources[kPhases - 1].StretchSmoothTo(frame, frame.BoundsRect());
    writer.AddFrame(frame, 100, false);  // the first, whole frame

    double step = 0, lzw = 0, stretch = 0, paletteMap = 0;
    int k = 0;
    for (auto _ : state) {
        const TBitmap32& src = sources[size_t(k++ % kPhases)];
        auto t0 = TClock::now();
        src.StretchSmoothTo(frame, frame.BoundsRect());
        const double stretched = Seconds(t0);
        writer.AddFrame(frame, 100, false);
        const double s = Seconds(t0);
        state.SetIterationTime(s);
        step += s;
        stretch += stretched;

        // The same frame through our quantiser and mapper, then giflib's LZW alone.
        t0 = TClock::now();
        const TGifPalette& palette = quantizer.BuildPalette(frame, frame.BoundsRect());
        mapper.SetPalette(palette);
        for (int y = 0; y < kGifH; ++y) mapper.MapRow(frame.ScanLine(y), kGifW, indices.data() + size_t(y) * kGifW);
        paletteMap += Seconds(t0);
        t0 = TClock::now();
        EncodeWithGiflib(indices, palette);
        lzw += Seconds(t0);
    }
    writer.Cancel();
    const double n = double(state.iterations());
    GStepRatios[wholeWater ? "whole" : "lower_half"] = step / lzw;
    state.counters["x_lzw"] = step / lzw;
    state.counters["stretch_ms"] = 1000 * stretch / n;
    state.counters["palette_map_ms"] = 1000 * paletteMap / n;
    state.counters["lzw_ms"] = 1000 * lzw / n;
}

// Exports frames in a child process and gives its peak resident memory in
// kilobytes (-1 on failure), sent back through a pipe.
long ExportPeakKilobytes(int frames) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const TBitmap32 picture = MakePicture();
        TBitmap32 source, frame(kGifW, kGifH);
        const std::string path = TempGifPath("-memory.gif");
        long peak = -1;
        try {
            TGifAnimationWriter writer(path, kGifW, kGifH);
            for (int k = 1; k <= frames; ++k) {
                WaterFrame(picture, kSrcH / 2, k, source);
                source.StretchSmoothTo(frame, frame.BoundsRect());
                writer.AddFrame(frame, 100, k == frames);
            }
            writer.Finish();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            peak = usage.ru_maxrss;
        } catch (...) {
        }
        std::filesystem::remove(path);
        const ssize_t written = write(fds[1], &peak, sizeof peak);
        _exit(written == sizeof peak ? 0 : 1);
    }
    close(fds[1]);
    long peak = -1;
    if (child < 0 || read(fds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return peak;
}

std::map<int, double> GPeakMegabytes;

void BM_ExportPeakMemory(benchmark::State& state) {
    const int frames = int(state.range(0));
    long kilobytes = -1;
    for (auto _ : state) kilobytes = ExportPeakKilobytes(frames);
    if (kilobytes < 0) {
        state.SkipWithError("the export failed");
        return;
    }
    GPeakMegabytes[frames] = double(kilobytes) / 1024;
    state.counters["peak_rss_MB"] = double(kilobytes) / 1024;
}

}  // namespace

BENCHMARK(BM_ExportPeakMemory)->Arg(36)->Arg(360)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportStep, whole, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportStep, lower_half, false)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [scene, ratio] : GStepRatios)
        std::printf("\nExport step / giflib's LZW of the same frame, %s: %.2f (goal: at most 3) %s", scene.c_str(), ratio,
                    ratio <= 3 ? "ok" : "MISSED");
    if (GPeakMegabytes.count(36) && GPeakMegabytes.count(360)) {
        const double ratio = GPeakMegabytes[360] / GPeakMegabytes[36];
        std::printf("\nPeak memory, 360 frames / 36 frames: %.3f (goal: at most 1.10) %s\n", ratio,
                    ratio <= 1.10 ? "ok" : "MISSED");
    }
    std::printf("\n");
    benchmark::Shutdown();
    return 0;
}
