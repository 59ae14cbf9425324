// What the user waits for when a built slideshow screensaver starts: from
// the start of its process to its first frame, and its peak memory, for a
// payload of 1 picture (the baseline) and of 200 pictures of 2 MB. Each run
// is a child process that does what "Sea.scr /S" does before it shows
// anything: the application object, the unpacking of every stored file into
// its own folder, the project and designed windows loaded, the slideshow
// window opened and its first frame drawn and painted (offscreen, 1920 x
// 1080). Goal: the first frame within 3 s, and the peak memory the same for
// 200 pictures as for 1 (the files are copied through, never held).
//
// Counters: first_frame_s (the child's wall time), peak_rss_MiB, and
// of_baseline: each as a multiple of the 1-picture run.
#include "BenchFiles.h"
#include "BenchScenes.h"
#include "FOVScrSvr.h"
#include "FileUtil.h"
#include "Folders.h"
#include "FrameWidget.h"
#include "Jpeg.h"
#include "OVCSaverEntry.h"
#include "uBuildSaver.h"
#include "uCreatorProject.h"
#include "uSoundEffect.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;
constexpr size_t kPictureBytes = size_t(2) << 20;
constexpr int kWidth = 1920, kHeight = 1080;

struct TFixture {
    fs::path Dir;
    std::string First, Windows;
    std::vector<std::string> Others;

    TFixture() {
        Dir = fs::temp_directory_path() / ("orvane-ovcsaver-bench-" + std::to_string(getpid()));
        fs::create_directories(Dir / "tmp");
        setenv("ORVANE_PROGRAM_FILES", (Dir / "programfiles").c_str(), 1);
        setenv("ORVANE_WINDOWS_DIR", (Dir / "windows").c_str(), 1);
        setenv("TMPDIR", (Dir / "tmp").c_str(), 1);
        setenv("XDG_DATA_HOME", (Dir / "userdata").c_str(), 1);  // the warnings of a build
        fs::create_directories(Dir / "run");
        fs::permissions(Dir / "run", fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (Dir / "run").c_str(), 1);
        fs::create_directories(GetCreatorDir());
        // This benchmark program stands in for the screensaver program: the
        // child runs what the program runs, from the built file's payload.
        fs::copy_file(ExecutablePath(), SaverTemplatePath());

        const std::string shows = (Dir / "shows").string() + "/";
        fs::create_directories(shows);
        TProject scene;
        FillBenchScene(scene, TBenchScene::Heavy, 2400, 1800);
        const std::vector<uint8_t> jpeg = EncodeJpeg(scene.Picture, 95);
        First = shows + "photo0.jpg";
        WriteFileAtomic(First, std::string(jpeg.begin(), jpeg.end()));
        // The other pictures are never decoded before the first frame.
        uint32_t seed = 7;
        for (int i = 1; i < 200; ++i) {
            Others.push_back(shows + "photo" + std::to_string(i) + ".jpg");
            WriteNoiseFile(Others.back(), kPictureBytes + 1021 * size_t(i), seed);
        }
        Windows = SourceWindows();
    }
    ~TFixture() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }

    static std::string SourceWindows() { return ORVANE_COOLBLUE_OUI; }

    // The screensaver of the first `pictures` pictures, built once.
    std::string Saver(int pictures) {
        const std::string target = (Dir / ("Sea" + std::to_string(pictures) + ".scr")).string();
        if (FileExists(target)) return target;
        TOVCProject p;
        p.FileList.Add(First, true);
        for (int i = 1; i < pictures; ++i) p.FileList.Add(Others[size_t(i - 1)], true);
        p.Setting.ShowImageMode = 1;  // in order: the decoded photo comes first
        p.Setting.Music = false;
        p.UISetting.UIFile = Windows;
        BuildSaverFile({}, target, "", p);
        return target;
    }
};

TFixture& Fixture() {
    static TFixture f;
    return f;
}

// The child: start to first frame, as the program does it.
int FirstFrame(const std::string& program) {
    static int argc = 2;
    static char name[] = "Sea.scr", s[] = "/S";
    static char* argv[] = {name, s, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    TSaverRun run;
    run.Load(program, fs::path(GetTempDir()) / "run");
    TOVScrSvrServices services;
    services.Screen = {kWidth, kHeight};
    services.RunFrameLoop = false;
    services.MakeSounds = [] { return std::make_unique<TSoundEffect>(false); };
    TOVfmScrSvr window(services);
    window.SetCreatorProject(&run.Project);
    window.Open();
    if (window.IsClosed() || !window.IsStill()) return 1;
    window.AppIdle();
    if (QWidget* frame = window.findChild<TFrameWidget*>()) frame->repaint();
    return 0;
}

struct TChildFigures {
    double Seconds = 0;
    double PeakMiB = 0;
    bool Ok = false;
};

TChildFigures RunChild(const std::string& program) {
    fs::create_directories(fs::path(GetTempDir()) / "run");
    const auto t0 = TClock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = FirstFrame(program);
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    TChildFigures f;
    f.Seconds = std::chrono::duration<double>(TClock::now() - t0).count();
    f.PeakMiB = double(usage.ru_maxrss) / 1024.0;
    f.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ec;
    fs::remove_all(fs::path(GetTempDir()) / "run", ec);
    return f;
}

std::map<int, TChildFigures> gBest;

void BM_StartToFirstFrame(benchmark::State& state) {
    const int pictures = int(state.range(0));
    const std::string program = Fixture().Saver(pictures);
    TChildFigures best;
    for (auto _ : state) {
        const TChildFigures f = RunChild(program);
        if (!f.Ok) {
            state.SkipWithError("the first frame was not shown");
            return;
        }
        if (best.Seconds == 0 || f.Seconds < best.Seconds) best.Seconds = f.Seconds;
        best.PeakMiB = std::max(best.PeakMiB, f.PeakMiB);
    }
    gBest[pictures] = best;
    state.counters["first_frame_s"] = best.Seconds;
    state.counters["peak_rss_MiB"] = best.PeakMiB;
    if (gBest.count(1) && pictures != 1) {
        state.counters["time_of_baseline"] = best.Seconds / gBest[1].Seconds;
        state.counters["rss_of_baseline"] = best.PeakMiB / gBest[1].PeakMiB;
    }
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
