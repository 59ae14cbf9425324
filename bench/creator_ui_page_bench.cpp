// The creator's user-interface page as the user waits for it: choosing a
// window of "CoolBlue.oui" until its small preview is drawn, for a project
// of 200 photos of 1920 x 1080 (the window's thumbnail grid shows them),
// against decoding one of those photos. The page waits 100 ms after a choice
// before it draws (so that a quick run of choices draws once); that wait is
// part of what is measured.
#include "BenchGui.h"
#include "BenchPhotos.h"
#include "FUserInterface.h"
#include "MessageBoxes.h"
#include "PictureLoader.h"
#include "uCreatorProject.h"

#include <QLabel>
#include <QListWidget>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 200;
constexpr int kDistinct = 8;  // the files cycle through this many photos

struct TFixture {
    TBenchFolder Folder{"orvane-creator-ui-page-bench"};
    std::string CreatorDir;
    TOVCProject Project;
    std::string FirstPhoto;

    TFixture() {
        BenchApplication();
        SetMessageBoxHandler([](TDlgKind, const QString&, QMessageBox::StandardButtons) { return QMessageBox::Ok; });
        CreatorDir = (Folder.Path / "creator").string() + "/";
        fs::create_directories(CreatorDir + "GUI");
        fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/creator-runtime/GUI/CoolBlue.oui", CreatorDir + "GUI/CoolBlue.oui");
        const fs::path dir = Folder.Path / "photos";
        fs::create_directories(dir);
        std::vector<std::vector<uint8_t>> photos;
        for (int i = 0; i < kDistinct; ++i) photos.push_back(MakeBenchPhoto(i));
        for (int i = 0; i < kPhotos; ++i) {
            const std::string path = (dir / ("photo" + std::to_string(i) + ".jpg")).string();
            const std::vector<uint8_t>& photo = photos[size_t(i % kDistinct)];
            FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(photo.data(), 1, photo.size(), f);
            std::fclose(f);
            Project.FileList.Add(path, true);
        }
        FirstPhoto = Project.FileList.Files.front();
        Project.Setting.ProductName = "Sea Dreams";
        Project.UISetting.UIFile = CreatorDir + "GUI/CoolBlue.oui";
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

// A window chosen in the list until its picture is in the small preview.
void BM_ChooseWindowUntilPreviewDrawn(benchmark::State& state) {
    TFixture& f = Fixture();
    TfmUserInterface page(DefaultCreatorServices(), nullptr, f.CreatorDir);
    page.SetCreatorProject(&f.Project);
    page.resize(476, 431);
    page.show();
    QApplication::processEvents();
    auto* list = page.findChild<QListWidget*>("txtWindows");
    auto* image = page.findChild<QLabel*>("ImgPreview");
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Any preview still due (the page's own start) is drawn first.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 150) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        image->clear();
        row = 1 - row;
        state.ResumeTiming();
        list->setCurrentRow(row);
        while (image->pixmap().isNull()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    state.counters["pictures"] = double(f.Project.FileList.Files.size());
}
BENCHMARK(BM_ChooseWindowUntilPreviewDrawn)->Unit(benchmark::kMillisecond)->Iterations(6);

// Baseline: decoding one of the photos.
void BM_DecodeOnePhoto(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        TBitmap32 picture;
        LoadPictureFile(f.FirstPhoto, picture);
        benchmark::DoNotOptimize(picture.Width());
    }
}
BENCHMARK(BM_DecodeOnePhoto)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
