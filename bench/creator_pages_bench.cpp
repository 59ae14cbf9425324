// The creator's images list as the user waits for it: adding 200 photos of
// 1920 x 1080 through the page (goal: within 3 s), and opening a project of
// 1000 entries in the main window (goal: within 5 s), against reading the
// picture files' bytes alone.
#include "BenchGui.h"
#include "BenchPhotos.h"
#include "FCreator.h"
#include "FFileList.h"
#include "MessageBoxes.h"
#include "PictureLoader.h"
#include "uCreatorProject.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kAdded = 200;
constexpr int kOpened = 1000;
constexpr int kDistinct = 8;  // the files cycle through this many photos

struct TFixture {
    TBenchFolder Folder{"orvane-creator-pages-bench"};
    std::vector<std::string> Added;  // kAdded files
    std::vector<std::string> Listed;  // kOpened names of those files (hard links)
    std::string Project;

    TFixture() {
        BenchApplication();
        SetMessageBoxHandler([](TDlgKind, const QString&, QMessageBox::StandardButtons) { return QMessageBox::Ok; });
        const fs::path dir = Folder.Path / "photos";
        fs::create_directories(dir);
        std::vector<std::vector<uint8_t>> photos;
        for (int i = 0; i < kDistinct; ++i) photos.push_back(MakeBenchPhoto(i));
        for (int i = 0; i < kAdded; ++i) {
            const std::string path = (dir / ("photo" + std::to_string(i) + ".jpg")).string();
            const std::vector<uint8_t>& photo = photos[size_t(i % kDistinct)];
            FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(photo.data(), 1, photo.size(), f);
            std::fclose(f);
            Added.push_back(path);
        }
        TOVCProject project;
        for (int i = 0; i < kOpened; ++i) {
            const std::string path = (dir / ("listed" + std::to_string(i) + ".jpg")).string();
            fs::create_hard_link(Added[size_t(i % kAdded)], path);
            Listed.push_back(path);
            project.FileList.Add(path, true);
        }
        Project = (Folder.Path / "thousand.ovc").string();
        project.SaveToFile(Project);
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

TCreatorServices QuietServices() {
    TCreatorServices s = DefaultCreatorServices();
    s.PreviewFile = [](const TOVCProject&, const std::string&) {};
    return s;
}

// The page's Add with 200 chosen photos: thumbnails, rows, the project's list.
void BM_AddPictures(benchmark::State& state) {
    TFixture& f = Fixture();
    TfmOVCreator window(QuietServices(), nullptr, (f.Folder.Path / "creator").string() + "/");
    window.show();
    window.NavClick(2);
    for (auto _ : state) {
        state.PauseTiming();
        window.FileList()->ClearList();
        state.ResumeTiming();
        window.FileList()->AddFiles(f.Added);
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.FileList()->ItemCount());
    }
    state.counters["pictures"] = double(window.FileList()->ItemCount());
}
BENCHMARK(BM_AddPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening a project of 1000 entries: the file, every page, the list's rows
// and thumbnails.
void BM_OpenProject(benchmark::State& state) {
    TFixture& f = Fixture();
    TfmOVCreator window(QuietServices(), nullptr, (f.Folder.Path / "creator").string() + "/");
    window.show();
    window.NavClick(2);
    for (auto _ : state) {
        window.OpenProjectFile(f.Project);
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.FileList()->ItemCount());
    }
    state.counters["entries"] = double(window.FileList()->ItemCount());
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: reading the 200 photos' bytes, nothing decoded.
void BM_ReadPhotoBytes(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& path : f.Added) bytes += ReadFileBytes(path).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadPhotoBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
