// The thumbnail grid with 1000 photos of 1920 x 1080 (JPEG, about the size
// a camera's picture has at that resolution): loading every thumbnail
// (goal: within 5 s) and repainting the viewport after scrolling one row
// (goal: within 8 ms), against copying the viewport's pixels. The grid is
// 800 x 600 with 80 x 60 thumbnails, check boxes and titles.
#include "BenchPhotos.h"
#include "uOVThumbnail2.h"

#include "BenchGui.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 1000;
constexpr int kDistinct = 8;  // the files cycle through this many photos

// Both grid benchmarks share one set of files. Items must outlive the grids, which are handed its
// address.
struct TFixture {
    fs::path Dir;
    std::vector<std::string> Items;
    size_t Bytes = 0;

    TFixture() {
        // The process id keeps two runs at the same time out of each other's folder.
        Dir = fs::temp_directory_path() / ("orvane-thumbnail-bench-" + std::to_string(getpid()));
        fs::create_directories(Dir);
        std::vector<std::vector<uint8_t>> photos;
        for (int i = 0; i < kDistinct; ++i) photos.push_back(MakeBenchPhoto(i));
        for (int i = 0; i < kPictures; ++i) {
            const std::string path = (Dir / ("photo" + std::to_string(i) + ".jpg")).string();
            // Photo 10 takes the bytes of photo 2 (10 % 8), so each distinct photo is written to
            // 125 files.
            const std::vector<uint8_t>& photo = photos[size_t(i % kDistinct)];
            FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(photo.data(), 1, photo.size(), f);
            std::fclose(f);
            Items.push_back(path);
            Bytes += photo.size();
        }
    }
    ~TFixture() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

TFixture& Fixture() {
    // Built on the first call and destroyed at program exit. Both callers ask for it before their
    // timed loop, so writing the files is not measured.
    static TFixture fixture;
    return fixture;
}

void SetUpGrid(TOVThumbnail2& grid) {
    grid.resize(800, 600);
    grid.SetShowCheckBox(true);
    grid.SetShowTitle(true);
}

void BM_LoadThumbnails(benchmark::State& state) {
    BenchApplication();
    TFixture& f = Fixture();
    TOVThumbnail2 grid;
    SetUpGrid(grid);
    for (auto _ : state) {
        grid.SetItems(&f.Items);
        benchmark::DoNotOptimize(grid.Thumbnail(kPictures - 1));
    }
    state.counters["pictures"] = kPictures;
    state.counters["file_MB"] = double(f.Bytes) / 1e6;
}
BENCHMARK(BM_LoadThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RepaintScrolledViewport(benchmark::State& state) {
    BenchApplication();
    TFixture& f = Fixture();
    TOVThumbnail2 grid;
    SetUpGrid(grid);
    grid.SetItems(&f.Items);
    // Every 7th item is disabled and every 3rd checked, so the repaint meets mixed states; item 21
    // is both.
    for (int i = 0; i < kPictures; i += 7) grid.SetItemEnabled(i, false);
    for (int i = 0; i < kPictures; i += 3) grid.SetChecked(i, true);
    grid.show();
    QWidget* viewport = grid.viewport();
    // Allocated once, outside the loop, so that only painting is timed.
    QImage target(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = grid.verticalScrollBar();
    for (auto _ : state) {
        // One step down per pass, and from the maximum back to 0: with a maximum of 5 the values
        // run 4, 5, 0, 1.
        bar->setValue(bar->value() < bar->maximum() ? bar->value() + 1 : 0);
        // Paints at once into the image, without waiting for a paint event.
        viewport->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    // The division drops a partly visible row and the 1 adds it back: a height of 600 with rows of
    // 70 gives 8 + 1 = 9 rows.
    state.counters["cells"] = double(grid.ColCount() * (viewport->height() / grid.DefaultRowHeight() + 1));
}
BENCHMARK(BM_RepaintScrolledViewport)->Unit(benchmark::kMillisecond);

// Baseline: copying the viewport's pixels once.
void BM_CopyViewport(benchmark::State& state) {
    // At four bytes a pixel each copy moves 800 x 600 x 4 = 1,920,000 bytes.
    QImage from(800, 600, QImage::Format_ARGB32_Premultiplied), to(800, 600, QImage::Format_ARGB32_Premultiplied);
    from.fill(Qt::white);
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.constBits());
    }
}
BENCHMARK(BM_CopyViewport)->Unit(benchmark::kMillisecond);

}  // namespace
