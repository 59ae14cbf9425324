// Packing the pictures of a creator project into a container and unpacking
// them again, against copying the same bytes file by file. 256 MiB in eight
// files of odd sizes. Goal: packing takes at most twice the time of the
// durable copy (the container is written as safely: synced, then renamed
// into place), unpacking at most twice the plain copy's, and the process's
// peak memory (peak_rss_MiB, resident set) does not grow with the files.
#include "BenchFiles.h"
#include "uCommonUtil.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 8;
constexpr size_t kTotal = size_t(256) << 20;

struct TFixture {
    fs::path Dir;
    std::vector<std::string> Inputs, Outputs;
    std::string Container;

    TFixture() {
        Dir = fs::temp_directory_path() / ("orvane-container-bench-" + std::to_string(getpid()));
        fs::create_directories(Dir);
        // Odd sizes adding up to 256 MiB, written a block at a time so that
        // making them costs no memory either.
        uint32_t seed = 1;
        size_t left = kTotal;
        for (int i = 0; i < kFiles; ++i) {
            const size_t size = i + 1 < kFiles ? kTotal / kFiles - 1021 * size_t(i) : left;
            left -= size;
            const std::string path = (Dir / ("picture" + std::to_string(i) + ".jpg")).string();
            WriteNoiseFile(path, size, seed);
            Inputs.push_back(path);
            Outputs.push_back((Dir / ("out" + std::to_string(i) + ".jpg")).string());
        }
        Container = (Dir / "files.res").string();
        WriteContainer("", Container, Inputs);
    }
    ~TFixture() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

TFixture& Fixture() {
    static TFixture f;
    return f;
}

void RemoveOutputs() {
    for (const auto& o : Fixture().Outputs) std::remove(o.c_str());
}

double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void Finish(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// The baselines: each file copied to a new file through a 64 KiB buffer;
// durable: each copy also synced to the disk before it is closed, as every
// file the user may lose is written (a creator project, a screensaver). The
// unpacked files are temporary and not synced.
void CopyFiles(benchmark::State& state, bool durable) {
    TFixture& f = Fixture();
    std::vector<char> buf(64 << 10);
    for (auto _ : state) {
        state.PauseTiming();
        RemoveOutputs();
        state.ResumeTiming();
        for (int i = 0; i < kFiles; ++i) {
            const int in = open(f.Inputs[size_t(i)].c_str(), O_RDONLY);
            const int out = open(f.Outputs[size_t(i)].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            for (ssize_t n; (n = read(in, buf.data(), buf.size())) > 0;)
                if (write(out, buf.data(), size_t(n)) != n) state.SkipWithError("write failed");
            if (durable) fsync(out);
            close(in);
            close(out);
        }
    }
    Finish(state);
}

void BM_CopyFiles(benchmark::State& state) { CopyFiles(state, false); }
void BM_CopyFilesDurable(benchmark::State& state) { CopyFiles(state, true); }

void BM_PackContainer(benchmark::State& state) {
    TFixture& f = Fixture();
    const std::string target = (f.Dir / "packed.res").string();
    for (auto _ : state) WriteContainer("", target, f.Inputs);
    std::remove(target.c_str());
    Finish(state);
}

void BM_UnpackContainer(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        RemoveOutputs();
        state.ResumeTiming();
        ReadContainer(f.Container, f.Outputs);
    }
    Finish(state);
}

}  // namespace

BENCHMARK(BM_CopyFiles)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_CopyFilesDurable)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PackContainer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_UnpackContainer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
