// ResizeProject of a 4000 x 3000 project to 3840 x 2160 against Qt's smooth
// QImage::scaled of the same picture, in the same run. BM_ResizeVsQt runs
// them alternately and reports "x_qt" (ResizeProject's time / the time of
// Qt's smooth scaling of the picture), "x_qt_median" (the same from the
// median times of both), "x_qt_same_job" (against Qt scaling the picture
// smoothly and the mask with its fast transformation, the whole of what
// ResizeProject does), "median_ms" and "qt_median_ms" (the median times of
// both) and "mean_abs_diff", the mean difference of a channel between the
// two pictures (0..255). Without Qt only our side is measured.
#include "Resample.h"
#include "TWorkerPool.h"
#include "uOVProject.h"
#include "uResizer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if __has_include(<QImage>)
#include <QImage>
#define ORVANE_HAVE_QT 1
#endif

namespace {

constexpr int kSrcW = 4000, kSrcH = 3000, kDstW = 3840, kDstH = 2160;

// A photo-like picture: smooth gradients with fine detail and noise.
void MakePicture(TBitmap32& b) {
    b.SetSize(kSrcW, kSrcH);
    uint32_t seed = 12345;
    for (int y = 0; y < kSrcH; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < kSrcW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 28);
            row[x] = Color32(uint8_t((x * 255) / kSrcW + n), uint8_t((y * 255) / kSrcH + n),
                             uint8_t(((x / 7) ^ (y / 5)) & 0xFF));
        }
    }
}

std::unique_ptr<TProject> MakeProject() {
    auto p = std::make_unique<TProject>();
    MakePicture(p->Picture);
    p->Mask.SetSize(kSrcW, kSrcH);
    for (int y = kSrcH / 2; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x) p->Mask.SetPixel(x, y, RegionColors[size_t((x / 1000) & 3)]);
    p->WaveParams[0].Amplitude = 6;
    p->WaveParams[0].Distortion = 5;
    return p;
}

// A freshly loaded project each time, made and let go outside the timing,
// resized on workers (nullptr: on workers of the call's own).
void TimeResizes(benchmark::State& state, TWorkerPool* workers) {
    const auto original = MakeProject();
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<TProject>();
        p->Picture = original->Picture;
        p->Mask = original->Mask;
        state.ResumeTiming();
        if (workers)
            ResizeProject(false, *p, kDstW, kDstH, *workers);
        else
            ResizeProject(false, *p, kDstW, kDstH);
        benchmark::DoNotOptimize(p->Picture.Bits());
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
}

// On workers kept between resizes, as the player does.
void BM_ResizeProject(benchmark::State& state) {
    TWorkerPool workers(TWorkerPool::DefaultParticipants());
    TimeResizes(state, &workers);
}
BENCHMARK(BM_ResizeProject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResizeProjectOwnWorkers(benchmark::State& state) { TimeResizes(state, nullptr); }
BENCHMARK(BM_ResizeProjectOwnWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmoothResamplePicture(benchmark::State& state) {
    TBitmap32 src, dst(kDstW, kDstH);
    MakePicture(src);
    for (auto _ : state) {
        SmoothResample(src, dst);
        benchmark::DoNotOptimize(dst.Bits());
    }
}
BENCHMARK(BM_SmoothResamplePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ORVANE_HAVE_QT
double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

QImage ToQImage(const TBitmap32& b) {
    QImage img(b.Width(), b.Height(), QImage::Format_RGB32);
    for (int y = 0; y < b.Height(); ++y)
        std::memcpy(img.scanLine(y), b.ScanLine(y), size_t(b.Width()) * 4);
    return img;
}

void BM_QtScaledSmooth(benchmark::State& state) {
    TBitmap32 src;
    MakePicture(src);
    const QImage img = ToQImage(src);
    for (auto _ : state) {
        QImage out = img.scaled(kDstW, kDstH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_QtScaledSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResizeVsQt(benchmark::State& state) {
    using TClock = std::chrono::steady_clock;
    const auto original = MakeProject();
    const QImage img = ToQImage(original->Picture), mask = ToQImage(original->Mask);
    double ours = 0, qt = 0, qtMask = 0;
    std::vector<double> oursEach, qtEach;
    TProject p;
    QImage out, outMask;
    TWorkerPool workers(TWorkerPool::DefaultParticipants());
    for (auto _ : state) {
        p.Picture = original->Picture;
        p.Mask = original->Mask;
        auto t0 = TClock::now();
        ResizeProject(false, p, kDstW, kDstH, workers);
        oursEach.push_back(std::chrono::duration<double>(TClock::now() - t0).count());
        ours += oursEach.back();
        t0 = TClock::now();
        out = img.scaled(kDstW, kDstH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qtEach.push_back(std::chrono::duration<double>(TClock::now() - t0).count());
        qt += qtEach.back();
        t0 = TClock::now();
        outMask = mask.scaled(kDstW, kDstH, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        qtMask += std::chrono::duration<double>(TClock::now() - t0).count();
    }
    double diff = 0;
    for (int y = 0; y < kDstH; ++y) {
        const TColor32* a = p.Picture.ScanLine(y);
        const auto* b = reinterpret_cast<const TColor32*>(out.constScanLine(y));
        for (int x = 0; x < kDstW; ++x)
            diff += std::abs(RedOf(a[x]) - RedOf(b[x])) + std::abs(GreenOf(a[x]) - GreenOf(b[x])) +
                    std::abs(BlueOf(a[x]) - BlueOf(b[x]));
    }
    state.counters["x_qt"] = ours / qt;
    // The same from the median times: a run disturbed by other work on the
    // machine moves it less.
    state.counters["x_qt_median"] = Median(oursEach) / Median(qtEach);
    state.counters["median_ms"] = Median(oursEach) * 1000.0;
    state.counters["qt_median_ms"] = Median(qtEach) * 1000.0;
    state.counters["x_qt_same_job"] = ours / (qt + qtMask);
    state.counters["mean_abs_diff"] = diff / (3.0 * kDstW * kDstH);
}
BENCHMARK(BM_ResizeVsQt)->Unit(benchmark::kMillisecond)->Iterations(20);
#endif

}  // namespace
