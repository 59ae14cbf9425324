// Rich text into the document a rich editor shows: an installer options
// file's licence of alternating bold and plain runs in one paragraph (the
// worst case for a document that lays out its paragraph at every insert),
// read, put into the document of a QTextEdit and laid out, against the
// reader alone; and a readme of one bulleted paragraph after another (a
// list marks all its paragraphs for layout whenever one joins it), into
// the editor and saved again.
// Goal: 180 KB well under 1 s, in time proportional to the size; 20,000
// bulleted paragraphs into the editor well within 2 s (one list for the
// whole run took 25 s), 100,000 in time proportional to their number.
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

// `count` bulleted paragraphs, as the rich editors save them.
std::string BulletedParagraphs(int count) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\f0\\fs20 ";
    for (int i = 0; i < count; ++i)
        rtf += "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li360 "
               "Point number " + std::to_string(i) + " of the readme\\par ";
    return rtf + "}";
}

void BM_BulletsIntoEditor(benchmark::State& state) {
    BenchApplication();
    const std::string rtf = BulletedParagraphs(int(state.range(0)));
    QTextEdit editor;
    for (auto _ : state) {
        RtfToDocument(rtf, *editor.document());
        benchmark::DoNotOptimize(editor.document()->size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_BulletsSaved(benchmark::State& state) {
    BenchApplication();
    QTextEdit editor;
    RtfToDocument(BulletedParagraphs(int(state.range(0))), *editor.document());
    for (auto _ : state) benchmark::DoNotOptimize(DocumentToRtf(*editor.document()).size());
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_BulletsIntoEditor)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->Complexity();
BENCHMARK(BM_BulletsSaved)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
BENCHMARK(BM_ReadRtf)->Arg(90)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfIntoEditor)->Arg(20)->Arg(90)->Arg(160)->Arg(180)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
