// Loading a settings file: what a window waits for when it creates its
// store. A file of 50,000 sections of one key each (a hand-made or damaged
// file can hold that many) against a file of the same size in one section,
// and a bare read of the same bytes as the baseline. Goal: 50,000 sections
// load well under 0.5 s.
//
// Lists kept key by key: the player's settings window stores its playlist
// and music list into the settings store one key at a time (OK and Apply),
// and drops the missing entries of a playlist one at a time when it loads.
// Writing, and deleting, 100,000 keys of one section, and the whole save of
// a 100,000-entry playlist and a 100,000-track music list as the window
// does it. Goal: each linear in the keys (a key looked up one by one made
// them quadratic: 10,000 keys took 1.5 s to write, 4.3 s to save as the
// window does); 100,000 keys written or deleted well under 0.5 s, the
// whole save of both lists under 1 s.
#include "FileUtil.h"
#include "IniFile.h"
#include "uConfig.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string TempName(const char* what) {
    return (std::filesystem::temp_directory_path() / ("orvane-ini-bench-" + std::to_string(getpid()) + "-" + what + ".ini"))
        .string();
}

// count sections of one key each, or one section of count keys.
std::string MakeFile(const char* what, int count, bool manySections) {
    std::string text;
    if (!manySections) text += "[CATALOG]\r\n";
    for (int i = 0; i < count; ++i) {
        if (manySections) text += "[Section " + std::to_string(i) + "]\r\n";
        text += "/home/user/projects/Scene " + std::to_string(i) + ".ovp=1\r\n";
    }
    const std::string path = TempName(what);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct TFiles {
    std::string ManySections = MakeFile("sections", 50000, true);
    std::string OneSection = MakeFile("keys", 50000, false);
    ~TFiles() {
        std::filesystem::remove(ManySections);
        std::filesystem::remove(OneSection);
    }
};

const TFiles& Files() {
    static const TFiles files;
    return files;
}

void BM_ReadBytes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadFileToString(Files().ManySections));
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_LoadManySections(benchmark::State& state) {
    for (auto _ : state) {
        TMemIniFile ini(Files().ManySections);
        benchmark::DoNotOptimize(ini.SectionExists("Section 49999"));
    }
}
BENCHMARK(BM_LoadManySections)->Unit(benchmark::kMillisecond);

void BM_LoadOneLongSection(benchmark::State& state) {
    for (auto _ : state) {
        TMemIniFile ini(Files().OneSection);
        benchmark::DoNotOptimize(ini.SectionExists("CATALOG"));
    }
}
BENCHMARK(BM_LoadOneLongSection)->Unit(benchmark::kMillisecond);

std::string ListPath(int i) { return "/home/user/projects/Scene " + std::to_string(i) + ".ovp"; }

void BM_WriteKeys(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        TMemIniFile ini;
        for (int i = 0; i < count; ++i) ini.WriteString("CATALOG", ListPath(i), "1");
        benchmark::DoNotOptimize(ini.ValueExists("CATALOG", ListPath(0)));
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_WriteKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DeleteKeys(benchmark::State& state) {
    const int count = int(state.range(0));
    TMemIniFile full;
    for (int i = 0; i < count; ++i) full.WriteString("CATALOG", ListPath(i), "1");
    for (auto _ : state) {
        state.PauseTiming();
        TMemIniFile ini(full);
        state.ResumeTiming();
        // In list order, as the window drops missing entries.
        for (int i = 0; i < count; ++i) ini.DeleteKey("CATALOG", ListPath(i));
        benchmark::DoNotOptimize(ini.SectionExists("CATALOG"));
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_DeleteKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The window's save: the playlist cleared and added path by path, then each
// entry's value set, and the music list replaced.
void BM_ConfigSaveLists(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back(ListPath(i));
    TConfig config(TempName("config"));
    for (auto _ : state) {
        config.ClearCatalog();
        for (const std::string& p : paths) config.AddCatalog(p);
        for (const std::string& p : paths) config.SetCatalog(p, "1");
        config.SetMusicList(paths);
        benchmark::DoNotOptimize(config.GetCatalog().size());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ConfigSaveLists)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
