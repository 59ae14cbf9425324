// A designed window of many pages, as the user waits for it: its form text
// of one page control with `count` tab sheets built into a live window,
// shown and drawn, then closed, against a window of as many shapes. A
// window holds at most 10,000 controls, so 9,999 tab sheets is the largest
// there is.
// Goal: linear in the pages, 9,999 pages well under 1 s (a tab bar that
// laid every tab out again whenever one was added took 9 s for 5,000).
#include "BenchGui.h"
#include "ComponentFromText.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string FormText(int count, bool pages) {
    std::string text = "object W: TfmOVCOnfigWindow\n  ClientWidth = 500\n  ClientHeight = 400\n";
    if (pages) text += "  object pc: TPageControl\n    Width = 500\n    Height = 400\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        text += pages ? "    object ts" + n + ": TTabSheet\n      Caption = 'Page " + n + "'\n    end\n"
                      : "  object s" + n + ": TShape\n    Left = " + std::to_string(i % 400) + "\n    Width = 10\n" +
                            "    Height = 10\n  end\n";
    }
    if (pages) text += "  end\n";
    return text + "end\n";
}

void Build(benchmark::State& state, bool pages) {
    BenchApplication();
    const std::string text = FormText(int(state.range(0)), pages);
    for (auto _ : state) {
        const auto window = ComponentFromText(text);
        window->show();
        // As the window's own event loop would, before it is closed.
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->grab().size());
        window->hide();
    }
    state.SetComplexityN(state.range(0));
}

void BM_WindowOfPages(benchmark::State& state) { Build(state, true); }
void BM_WindowOfShapes(benchmark::State& state) { Build(state, false); }

}  // namespace

BENCHMARK(BM_WindowOfPages)->Arg(1000)->Arg(5000)->Arg(9999)->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity();
BENCHMARK(BM_WindowOfShapes)->Arg(1000)->Arg(5000)->Arg(9999)->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity();
