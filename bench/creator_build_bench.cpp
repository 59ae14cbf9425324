// Building a slideshow screensaver, as the user waits for it after "Build
// Screensaver": 200 pictures of 2 MB, three projects with their sounds, a
// music track and a preview picture, onto a program template of a few MB.
// Goal: the build takes at most 10 s, and its peak memory (peak_rss_MiB,
// measured in a child process that only builds) is the same for 50 pictures
// as for 200. The baseline writes the same bytes once, synced, as the build
// must at the least.
#include "BenchFiles.h"
#include "BenchScenes.h"
#include "FileUtil.h"
#include "Folders.h"
#include "Jpeg.h"
#include "WavFile.h"
#include "uBuildSaver.h"
#include "uCreatorProject.h"
#include "uOVProject.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 200;
constexpr size_t kPictureBytes = size_t(2) << 20;
constexpr int kProjects = 3;

void WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Built lazily by the first benchmark that asks for it and shared by all three, so they work on
// the same files. The process id in the folder's name keeps two runs at the same time apart.
struct TFixture {
    fs::path Dir;
    std::vector<std::string> Pictures, Projects;
    std::string Music, Preview, Windows, Target;
    size_t PayloadBytes = 0;

    TFixture() {
        Dir = fs::temp_directory_path() / ("orvane-build-bench-" + std::to_string(getpid()));
        fs::create_directories(Dir / "tmp");
        setenv("ORVANE_PROGRAM_FILES", (Dir / "programfiles").c_str(), 1);
        // Dir was taken from the system's temporary folder above; had TMPDIR been changed first,
        // Dir would have been looked up inside a folder that does not exist yet.
        setenv("TMPDIR", (Dir / "tmp").c_str(), 1);
        setenv("XDG_DATA_HOME", (Dir / "userdata").c_str(), 1);  // the warnings of a build
        fs::create_directories(GetCreatorDir());
        fs::create_directories(GetCommonDir() + "Sounds");
        // This benchmark program stands in for the screensaver program.
        fs::copy_file(ExecutablePath(), SaverTemplatePath());

        const std::string shows = (Dir / "shows").string() + "/";
        fs::create_directories(shows);
        uint32_t seed = 1;
        for (int i = 0; i < kPictures; ++i) {
            Pictures.push_back(shows + "photo" + std::to_string(i) + ".jpg");
            // The seed is passed by reference and runs on from file to file, so the contents
            // differ. Each picture is 1021 bytes longer than the one before: number 0 has
            // 2,097,152 bytes, number 199 has 2,300,331.
            WriteNoiseFile(Pictures.back(), kPictureBytes + 1021 * size_t(i), seed);
        }
        for (int i = 0; i < kProjects; ++i) {
            const std::string sound = "sound" + std::to_string(i) + ".wav";
            // 220,500 samples at 22,050 a second are 10 s of sound, 441,000 bytes of samples.
            WriteBytes(GetCommonDir() + "Sounds/" + sound, EncodeWav16(std::vector<int16_t>(220500, 300), 1, 22050));
            TProject p;
            FillBenchScene(p, TBenchScene::Calm, 1600, 1200);
            p.Sounds[0].SetFileName(sound);
            // All three projects name sound0.wav here, and project 0 names it in both slots: six
            // references to three files.
            p.Sounds[1].SetFileName("sound0.wav");
            Projects.push_back(shows + "lake" + std::to_string(i) + ".ovp");
            p.SaveToFile(Projects.back());
        }
        Music = shows + "music.mp3";
        WriteNoiseFile(Music, size_t(5) << 20, seed);
        Preview = shows + "preview.jpg";
        TProject scene;
        FillBenchScene(scene, TBenchScene::Heavy, 1600, 1200);
        const std::vector<uint8_t> jpeg = EncodeJpeg(scene.Picture, 90);
        WriteBytes(Preview, std::string(jpeg.begin(), jpeg.end()));
        Windows = shows + "Blue.oui";
        WriteBytes(Windows, std::string(200000, 'w'));
        Target = (Dir / "Sea.scr").string();

        // The sounds and the program template are not counted, and the baseline does not write
        // them either.
        for (const auto& files : {Pictures, Projects, std::vector<std::string>{Music, Preview, Windows}})
            for (const std::string& f : files) PayloadBytes += size_t(fs::file_size(f));
    }
    ~TFixture() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }

    // Takes the first `pictures` files, at most kPictures since the index is unchecked. The three
    // projects are added whatever the number, so 50 pictures give 53 entries.
    TOVCProject Project(int pictures) const {
        TOVCProject p;
        for (int i = 0; i < pictures; ++i) p.FileList.Add(Pictures[size_t(i)], true);
        for (const std::string& project : Projects) p.FileList.Add(project, true);
        p.Setting.MusicFile = Music + ";";
        p.Setting.PreviewFile = Preview;
        p.UISetting.UIFile = Windows;
        return p;
    }
};

TFixture& Fixture() {
    static TFixture f;
    return f;
}

// The baseline: the payload's files written once into one file, synced.
void BM_WritePayloadOnce(benchmark::State& state) {
    TFixture& f = Fixture();
    std::vector<std::string> inputs = f.Pictures;
    for (const auto& files : {f.Projects, std::vector<std::string>{f.Music, f.Preview, f.Windows}})
        inputs.insert(inputs.end(), files.begin(), files.end());
    std::vector<char> buf(1 << 20);
    const std::string out = (f.Dir / "copy.bin").string();
    for (auto _ : state) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (const std::string& input : inputs) {
            const int in = open(input.c_str(), O_RDONLY);
            // A read of 0 bytes ends the file, and so does a failed read (-1). The first picture
            // takes two full reads of 1 MiB and a third that returns 0. A short write counts as a
            // failure.
            for (ssize_t n; (n = read(in, buf.data(), buf.size())) > 0;)
                if (write(o, buf.data(), size_t(n)) != n) state.SkipWithError("write failed");
            close(in);
        }
        // Inside the timed loop, so that the wait for the disk is part of the baseline.
        fsync(o);
        close(o);
    }
    std::remove(out.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.PayloadBytes));
}

void BM_BuildSaver(benchmark::State& state) {
    TFixture& f = Fixture();
    const TOVCProject project = f.Project(int(state.range(0)));
    for (auto _ : state) BuildSaverFile({}, f.Target, "", project);
    // Counts the finished file's size, where the baseline counts its input files.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(f.Target)));
}

// One build in a child process: its peak resident memory.
void BM_BuildSaverPeakMemory(benchmark::State& state) {
    TFixture& f = Fixture();
    const TOVCProject project = f.Project(int(state.range(0)));
    long peakKiB = 0;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                BuildSaverFile({}, f.Target, "", project);
            } catch (...) {
                _exit(1);
            }
            // _exit skips the static destructors. A normal exit would run ~TFixture in the child
            // and delete the folder the parent still needs.
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this child alone; getrusage with RUSAGE_CHILDREN would give
        // the largest of all children so far, and a big build would hide a smaller one after it.
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("build failed");
        peakKiB = std::max(peakKiB, long(usage.ru_maxrss));
    }
    // Linux gives ru_maxrss in KiB, hence the division by 1024.
    state.counters["peak_rss_MiB"] = double(peakKiB) / 1024.0;
}

}  // namespace

// Real time, because waiting for the disk or for a child process uses hardly any CPU time in this
// one.
BENCHMARK(BM_WritePayloadOnce)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BuildSaver)->Arg(200)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BuildSaverPeakMemory)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
