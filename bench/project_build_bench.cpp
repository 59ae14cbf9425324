// Building a screensaver must cost little beyond writing the project file:
// the rest is copying the template and the sounds. A 3840 x 2160 project
// with two sounds of 1 MB, a template of 4 MB: the project file written
// alone against the whole build. Goal: build <= 1.3 x the project save.
#include "WavFile.h"
#include "uCommonConst.h"
#include "uOVProject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int kW = 3840, kH = 2160;

struct TFixture {
    std::filesystem::path Dir;
    TProject Project;
    TFixture() {
        Dir = std::filesystem::temp_directory_path() / ("orvane-build-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(Dir);
        Project.Picture.SetSize(kW, kH);
        std::mt19937 rng(1);
        for (int y = 0; y < kH; ++y) {
            TColor32* row = Project.Picture.ScanLine(y);
            for (int x = 0; x < kW; ++x)
                row[x] = Color32(uint8_t(x * 255 / kW + (rng() & 15)), uint8_t(y * 255 / kH), uint8_t((x + y) / 40));
        }
        Project.Mask.SetSize(kW, kH);
        Project.Mask.FillRect({0, kH * 2 / 3, kW, kH}, RegionColors[0]);
        Project.Title = "Benchmark";
        std::ofstream(Dir / "GDScr.dat", std::ios::binary) << std::string(4 << 20, 'T');
        for (int i = 0; i < 2; ++i) {
            const std::string sound = (Dir / ("s" + std::to_string(i) + ".wav")).string();
            std::ofstream(sound, std::ios::binary) << EncodeWav16(std::vector<int16_t>(512 * 1024, int16_t(i)), 1, 22050);
            Project.Sounds[size_t(i)].SetFileName(sound);
        }
    }
    ~TFixture() { std::filesystem::remove_all(Dir); }
};

TFixture& Fixture() {
    static TFixture f;
    return f;
}

void BM_SaveProjectFile(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) f.Project.SaveToFile((f.Dir / "p.ovp").string());
}
BENCHMARK(BM_SaveProjectFile)->Unit(benchmark::kMillisecond);

void BM_BuildScreenSaverWithSounds(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state)
        f.Project.BuildScreenSaver((f.Dir / "x.scr").string(), true, (f.Dir / "GDScr.dat").string());
}
BENCHMARK(BM_BuildScreenSaverWithSounds)->Unit(benchmark::kMillisecond);

}  // namespace
