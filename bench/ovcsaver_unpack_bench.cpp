// Unpacking a slideshow whose name list repeats one name many times (a
// crafted screensaver) against one of as many different names: what the
// user waits for before the settings window or the slideshow shows, and
// what a request to end waits for when it comes at the end of the
// unpacking (the folder removed). Each stored file is one byte, so the
// figures are the cost of the names and files, not of their bytes.
// Goal: 20,000 repeats of one name unpack and go again well under 1 s
// (the settings window is to be up within 5 s), 200,000 well under 2 s;
// different names cost what the file system takes to make and remove that
// many files. 2,000,000 names for one stored file (a count that claims
// them all) are found to be damage, and what was unpacked goes again, well
// under 1 s, writing no file per name.
#include "FileUtil.h"
#include "OVCSaverEntry.h"
#include "uCreatorProject.h"
#include "uProjectExtractor.h"
#include "uSaverUnpack.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class TNames { Repeated, Different, OneStored };

struct TFixture {
    fs::path Dir = fs::temp_directory_path() / ("orvane-unpack-bench-" + std::to_string(getpid()));
    std::map<std::pair<int, int>, std::string> Programs;

    TFixture() {
        fs::create_directories(Dir);
        WriteFileAtomic((Dir / "x").string(), "x");
        WriteFileAtomic((Dir / "template").string(), "program");
        TOVCProject project;
        project.FileList.Add("a.jpg", true);
        project.SaveToFile((Dir / "OVC.res").string());
        WriteFileAtomic((Dir / "OVGUI.oui").string(), "0\r\n");
    }
    ~TFixture() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }

    // A program carrying `count` one-byte files, all named "a.jpg" or each
    // named apart, or naming `count` files for one stored file; made once.
    const std::string& Program(int count, TNames kind) {
        std::string& program = Programs[{count, int(kind)}];
        if (!program.empty()) return program;
        const std::string tag = std::to_string(count) + "-" + std::to_string(int(kind));
        std::string names;
        for (int i = 0; i < count; ++i)
            names += kind == TNames::Repeated ? "a.jpg\r\n" : "p" + std::to_string(i) + ".jpg\r\n";
        const std::string namesFile = (Dir / ("names" + tag)).string(), filesFile = (Dir / ("files" + tag)).string();
        WriteFileAtomic(namesFile, names);
        const size_t stored = kind == TNames::OneStored ? 1 : size_t(count);
        WritePayloadFiles(filesFile, std::vector<std::string>(stored, (Dir / "x").string()));
        if (kind == TNames::OneStored) {
            // The count behind the marker claims a file for every name.
            std::string files = ReadFileToString(filesFile);
            for (size_t i = 0; i < 4; ++i) files[kPayloadMarkerLength + i] = char(uint32_t(count) >> (8 * i));
            WriteFileAtomic(filesFile, files);
        }
        program = (Dir / ("Sea" + tag + ".scr")).string();
        AppendPayloadFiles((Dir / "template").string(), program,
                           {(Dir / "OVC.res").string(), namesFile, filesFile, (Dir / "OVGUI.oui").string()});
        return program;
    }
};

TFixture& Fixture() {
    static TFixture f;
    return f;
}

void Unpack(benchmark::State& state, TNames kind) {
    const int count = int(state.range(0));
    const std::string& program = Fixture().Program(count, kind);
    const std::string folder = (Fixture().Dir / "T").string();
    for (auto _ : state) {
        fs::create_directories(folder);
        TSaverRun run;
        try {
            run.Load(program, folder);
        } catch (const ENoSlideshow&) {
            if (kind != TNames::OneStored) state.SkipWithError("taken for damage");
        }
        if (kind == TNames::OneStored && !run.Unpacked.Written.empty()) state.SkipWithError("files kept");
        benchmark::DoNotOptimize(run.Project.FileList.Files.size());
        run.RemoveTempFiles();
    }
    state.counters["names"] = count;
}

void BM_UnpackRepeatedName(benchmark::State& state) { Unpack(state, TNames::Repeated); }
void BM_UnpackDifferentNames(benchmark::State& state) { Unpack(state, TNames::Different); }
void BM_UnpackNamesForOneStoredFile(benchmark::State& state) { Unpack(state, TNames::OneStored); }

}  // namespace

BENCHMARK(BM_UnpackRepeatedName)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_UnpackDifferentNames)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_UnpackNamesForOneStoredFile)
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
