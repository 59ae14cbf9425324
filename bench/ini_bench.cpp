// Loading a settings file: what a window waits for when it creates its
// store. A file of 50,000 sections of one key each (a hand-made or damaged
// file can hold that many) against a file of the same size in one section,
// and a bare read of the same bytes as the baseline. Goal: 50,000 sections
// load well under 0.5 s.
#include "FileUtil.h"
#include "IniFile.h"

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

}  // namespace
