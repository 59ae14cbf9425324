// Rich text into the document a rich editor shows: an installer options
// file's licence of alternating bold and plain runs in one paragraph (the
// worst case for a document that lays out its paragraph at every insert),
// read, put into the document of a QTextEdit and laid out, against the
// reader alone.
// Goal: 180 KB well under 1 s, in time proportional to the size.
#include "BenchGui.h"
#include "RichText.h"
#include "RichTextDocument.h"

#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// About `bytes` of RTF: runs of five letters, bold and plain in turn.
std::string AlternatingBoldRuns(size_t bytes) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; rtf.size() < bytes; ++i) rtf += i % 2 ? "\\b0 plain" : "\\b bold ";
    return rtf + "\\par}";
}

void BM_ReadRtf(benchmark::State& state) {
    const std::string rtf = AlternatingBoldRuns(size_t(state.range(0)) << 10);
    for (auto _ : state) benchmark::DoNotOptimize(ReadRtf(rtf).Paragraphs.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}

void BM_RtfIntoEditor(benchmark::State& state) {
    BenchApplication();
    const std::string rtf = AlternatingBoldRuns(size_t(state.range(0)) << 10);
    QTextEdit editor;
    for (auto _ : state) {
        RtfToDocument(rtf, *editor.document());
        // Laid out whole, as the editor shows it.
        benchmark::DoNotOptimize(editor.document()->size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}

}  // namespace

BENCHMARK(BM_ReadRtf)->Arg(90)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfIntoEditor)->Arg(20)->Arg(90)->Arg(160)->Arg(180)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
