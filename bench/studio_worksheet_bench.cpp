// The studio worksheet at 4K: what the user waits for while painting.
//
//   redraw/<zoom>:         full redraw of a 1920 x 1080 view over a 3840 x 2160
//                          project (four regions) at 25, 100 and 400 %: the
//                          kernel composing the back buffer; goal 8 ms (median)
//   redraw_window/<zoom>:  the same through the widget, painted on its window
//   pen/<radius>:          one pen segment (a mouse move of 40 x 20 window
//                          pixels at 400 %) with its partial redraw; radius 48
//                          is pen size 24 (the radius is twice the pen size);
//                          goal 1 ms (median)
//   pen_window/48:         the same move sent to the widget and painted
//   fill:                  a fill of the whole 4K mask; goal 10 x memcpy of the mask
//   push:                  Push into a full undo store; goal 1.5 x memcpy of the mask
//
// Each reports "median_ms" and, for the memcpy goals, "x_memcpy" (median
// time over the median memcpy of the mask taken before and after), and
// "met" (1 when the goal holds).
#include "BenchGui.h"
#include "BenchScenes.h"
#include "FWorkSheet.h"
#include "uMaskPaint.h"
#include "uOVProject.h"
#include "uUndoRedo.h"
#include "uWorksheetKernel.h"

#include <QApplication>
#include <QWindow>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
constexpr int kPicW = 3840, kPicH = 2160, kViewW = 1920, kViewH = 1080;

const TProject& Project() {
    static const TProject* p = [] {
        auto* project = new TProject;
        FillBenchScene(*project, TBenchScene::Heavy, kPicW, kPicH);
        project->Loaded = true;
        return project;
    }();
    return *p;
}

// Counts the paint events a widget gets, to show that the window variants
// really paint.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

// A worksheet window of 1920 x 1080 on a copy of the project, shown and
// exposed, at the given zoom.
struct TWindowSheet {
    TProject P;
    TfmWorksheet W;
    TPaintCounter Counter;
    explicit TWindowSheet(int zoom) {
        P.Picture.Assign(Project().Picture);
        P.Mask.Assign(Project().Mask);
        P.Loaded = true;
        W.resize(kViewW, kViewH);
        W.show();
        for (int i = 0; i < 100 && !(W.windowHandle() && W.windowHandle()->isExposed()); ++i)
            QApplication::processEvents();
        W.AttachProject(P);
        W.SetZoom(zoom);
        QApplication::processEvents();
        W.installEventFilter(&Counter);
    }
};

double Seconds(TClock::time_point t0) { return std::chrono::duration<double>(TClock::now() - t0).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double MedianMaskMemcpy() {
    TBitmap32 a(kPicW, kPicH), b(kPicW, kPicH);
    a.Clear(RegionColors[0]);
    std::vector<double> t;
    for (int i = 0; i < 15; ++i) {
        const auto t0 = TClock::now();
        std::memcpy(b.Bits(), a.Bits(), a.ByteCount());
        benchmark::DoNotOptimize(b.Bits());
        benchmark::ClobberMemory();
        t.push_back(Seconds(t0));
    }
    return Median(t);
}

void ReportMedian(benchmark::State& state, const std::vector<double>& each, double goalMs) {
    const double ms = Median(each) * 1000.0;
    state.counters["median_ms"] = ms;
    state.counters["met"] = ms <= goalMs ? 1 : 0;
}

void ReportVsMemcpy(benchmark::State& state, const std::vector<double>& each, double memcpyBefore, double goal) {
    const double memcpySeconds = (memcpyBefore + MedianMaskMemcpy()) / 2;
    const double ratio = Median(each) / memcpySeconds;
    state.counters["median_ms"] = Median(each) * 1000.0;
    state.counters["memcpy_ms"] = memcpySeconds * 1000.0;
    state.counters["x_memcpy"] = ratio;
    state.counters["met"] = ratio <= goal ? 1 : 0;
}

// A kernel over a copy of the 4K project, in a 1920 x 1080 window.
struct TKernelSheet {
    TBitmap32 Mask;
    TWorksheetKernel K;
    explicit TKernelSheet(int zoom) {
        Mask.Assign(Project().Mask);
        K.View.SetClientSize(kViewW, kViewH);
        K.Attach(Project().Picture, Mask);
        K.SetZoom(zoom);
        K.View.ScrollTo(K.View.HScrollMax() / 2, K.View.VScrollMax() / 2);
    }
};

void BM_Redraw(benchmark::State& state) {
    TKernelSheet s(int(state.range(0)));
    std::vector<double> each;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        s.K.View.ScrollTo(s.K.View.ScrollX(), s.K.View.ScrollY());
        benchmark::DoNotOptimize(s.K.View.BackBuffer().Bits());
        each.push_back(Seconds(t0));
    }
    ReportMedian(state, each, 8.0);
}

void BM_RedrawWindow(benchmark::State& state) {
    BenchApplication();
    TWindowSheet s(int(state.range(0)));
    std::vector<double> each;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        s.W.Redraw();
        s.W.repaint();  // painted now, as the window system would show it
        each.push_back(Seconds(t0));
    }
    ReportMedian(state, each, 8.0);
    state.counters["paints"] = double(s.Counter.Paints) / double(state.iterations());
}

void BM_Pen(benchmark::State& state) {
    TKernelSheet s(400);
    s.K.SetTool(ToolPen, int(state.range(0)));
    s.K.MouseDown(TWorksheetButton::Left, false, 960, 540, true);
    std::vector<double> each;
    int i = 0;
    for (auto _ : state) {
        const bool there = ++i % 2;
        const auto t0 = TClock::now();
        s.K.MouseMove(there ? 1000 : 960, there ? 560 : 540);
        benchmark::DoNotOptimize(s.K.TakeDirtyRect());
        each.push_back(Seconds(t0));
    }
    s.K.MouseUp(TWorksheetButton::Left);
    ReportMedian(state, each, 1.0);
}

void BM_PenWindow(benchmark::State& state) {
    BenchApplication();
    TWindowSheet s(400);
    TfmWorksheet& w = s.W;
    w.SetTool(ToolPen, int(state.range(0)));
    const auto send = [&w](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, w.mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(960, 540), Qt::LeftButton);
    QApplication::processEvents();
    s.Counter.Paints = 0;
    std::vector<double> each;
    int i = 0;
    for (auto _ : state) {
        const bool there = ++i % 2;
        const auto t0 = TClock::now();
        send(QEvent::MouseMove, there ? QPoint(1000, 560) : QPoint(960, 540), Qt::LeftButton);
        QApplication::processEvents();  // the pending repaint of the changed rectangle
        each.push_back(Seconds(t0));
    }
    send(QEvent::MouseButtonRelease, QPoint(960, 540), Qt::NoButton);
    ReportMedian(state, each, 1.0);
    state.counters["paints"] = double(s.Counter.Paints) / double(state.iterations());
}

void BM_MaskMemcpy(benchmark::State& state) {
    TBitmap32 a(kPicW, kPicH), b(kPicW, kPicH);
    a.Clear(RegionColors[0]);
    for (auto _ : state) {
        std::memcpy(b.Bits(), a.Bits(), a.ByteCount());
        benchmark::DoNotOptimize(b.Bits());
        benchmark::ClobberMemory();
    }
}

void BM_Fill(benchmark::State& state) {
    TBitmap32 mask(kPicW, kPicH);
    const double memcpyBefore = MedianMaskMemcpy();
    std::vector<double> each;
    int i = 0;
    for (auto _ : state) {
        // Each fill turns the whole mask from the last colour into the other.
        const TColor32 color = RegionColors[size_t(++i % 2)];
        const auto t0 = TClock::now();
        FloodFill(mask, kPicW / 2, kPicH / 2, color);
        benchmark::DoNotOptimize(mask.Bits());
        each.push_back(Seconds(t0));
    }
    ReportVsMemcpy(state, each, memcpyBefore, 10.0);
}

void BM_Push(benchmark::State& state) {
    TBitmap32 mask;
    mask.Assign(Project().Mask);
    TUndoRedo history;
    for (int i = 0; i < TUndoRedo::MaxSnapshots; ++i) history.Push(mask);
    const double memcpyBefore = MedianMaskMemcpy();
    std::vector<double> each;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        history.Push(mask);
        benchmark::ClobberMemory();
        each.push_back(Seconds(t0));
    }
    ReportVsMemcpy(state, each, memcpyBefore, 1.5);
}

}  // namespace

BENCHMARK(BM_Redraw)->Name("redraw")->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWindow)->Name("redraw_window")->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pen)->Name("pen")->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PenWindow)->Name("pen_window")->Arg(48)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskMemcpy)->Name("mask_memcpy")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)->Name("fill")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Push)->Name("push")->Unit(benchmark::kMillisecond);
