// The player's settings window with long lists, as the user waits for it:
// opening it on a playlist of missing files (every entry dropped), on a
// playlist of projects (every header read) and on a long music list; Add
// of 1,000 projects chosen at once to a long playlist; Apply with a long
// playlist and as long a music list (both stored key by key, then the
// file written). The projects are hard links of a few copies of one small
// project file.
// Goal: each linear in the entries. At 100,000 the window with missing
// files or the music list shows within 1 s, Add takes about 1 s and
// Apply well under 2 s; the window holds a bounded number of thumbnails
// (counter "thumbnails"), not one per row.
#include "BenchGui.h"
#include "FScrConfig.h"
#include "MessageBoxes.h"
#include "Folders.h"
#include "uConfig.h"
#include "uOVProject.h"

#include <QAbstractButton>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TFixture {
    TBenchFolder Folder{"orvane-player-settings-bench"};
    std::string Project;

    TFixture() {
        BenchApplication();
        SetMessageBoxHandler([](TDlgKind, const QString&, QMessageBox::StandardButtons) { return QMessageBox::Ok; });
        fs::create_directories(GetWindowsDir());
        fs::create_directories(Folder.Path / "projects");
        TProject p;
        p.Picture.SetSize(48, 36);
        p.Picture.Clear(Color32(40, 90, 160));
        p.Mask.SetSize(48, 36);
        p.Title = "Lake";
        p.Description = "Still water";
        Project = (Folder.Path / "projects" / "lake.ovp").string();
        p.SaveToFile(Project);
    }

    // count project paths: hard links of the one project, or names of no file.
    std::vector<std::string> Paths(int count, bool existing) {
        std::vector<std::string> paths;
        const fs::path dir = Folder.Path / (existing ? "projects" : "gone");
        for (int i = 0; i < count; ++i) {
            const fs::path path = dir / ("scene" + std::to_string(i) + ".ovp");
            // A file takes some 65,000 links at most: a copy of the project
            // for every 50,000.
            const fs::path source = Folder.Path / ("lake" + std::to_string(i / 50000) + ".ovp");
            if (existing && !fs::exists(source)) fs::copy_file(Project, source);
            if (existing && !fs::exists(path)) fs::create_hard_link(source, path);
            paths.push_back(path.string());
        }
        return paths;
    }

    // The settings file with those playlist entries and music tracks.
    void WriteSettings(const std::vector<std::string>& playlist, const std::vector<std::string>& music) {
        TConfig config;
        config.ClearCatalog();
        for (const std::string& path : playlist) config.AddCatalog(path);
        config.SetMusicList(music);
        config.UpdateFile();
    }
};

TFixture& Fixture() {
    static TFixture f;
    return f;
}

// Opens the window and waits until it has shown (its lists loaded).
std::unique_ptr<TfmScrConfig> OpenWindow() {
    auto window = std::make_unique<TfmScrConfig>();
    window->show();
    QApplication::processEvents();
    return window;
}

std::vector<std::string> Tracks(int count) {
    std::vector<std::string> music;
    for (int i = 0; i < count; ++i)
        music.push_back((Fixture().Folder.Path / ("track" + std::to_string(i) + ".mp3")).string());
    return music;
}

enum class TLists { MissingProjects, Projects, Music };

void Open(benchmark::State& state, TLists lists) {
    const int count = int(state.range(0));
    const std::vector<std::string> paths =
        lists == TLists::Music ? std::vector<std::string>() : Fixture().Paths(count, lists == TLists::Projects);
    const std::vector<std::string> music = lists == TLists::Music ? Tracks(count) : std::vector<std::string>();
    size_t rows = 0;
    size_t thumbnails = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fixture().WriteSettings(paths, music);
        state.ResumeTiming();
        std::unique_ptr<TfmScrConfig> window = OpenWindow();
        rows = window->Rows().size();
        thumbnails = window->ThumbnailsHeld();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["thumbnails"] = double(thumbnails);
    state.SetComplexityN(count);
}

void BM_OpenMissingPlaylist(benchmark::State& state) { Open(state, TLists::MissingProjects); }
void BM_OpenPlaylist(benchmark::State& state) { Open(state, TLists::Projects); }
void BM_OpenMusicList(benchmark::State& state) { Open(state, TLists::Music); }

// A window whose Add is given its files.
class TAddingWindow : public TfmScrConfig {
public:
    QStringList Files;

protected:
    QStringList ChooseProjectFiles() override { return Files; }
};

// Add of 1,000 projects chosen at once to a playlist of count entries.
void BM_AddToLongPlaylist(benchmark::State& state) {
    const int count = int(state.range(0));
    const int added = 1000;
    const std::vector<std::string> all = Fixture().Paths(count + added, true);
    const std::vector<std::string> listed(all.begin(), all.begin() + count);
    QStringList files;
    for (size_t i = size_t(count); i < all.size(); ++i) files.append(QString::fromStdString(all[i]));
    for (auto _ : state) {
        state.PauseTiming();
        Fixture().WriteSettings(listed, {});
        TAddingWindow window;
        window.Files = files;
        window.show();
        QApplication::processEvents();
        auto* add = window.findChild<QAbstractButton*>(QStringLiteral("ToolButton1"));
        state.ResumeTiming();
        add->click();
        state.PauseTiming();
        if (window.Rows().size() != size_t(count + added)) state.SkipWithError("not every project was added");
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

// Apply with count playlist entries and count music tracks.
void BM_ApplyLongLists(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::vector<std::string> paths = Fixture().Paths(count, true);
    Fixture().WriteSettings(paths, Tracks(count));
    std::unique_ptr<TfmScrConfig> window = OpenWindow();
    auto* apply = window->findChild<QAbstractButton*>(QStringLiteral("btnApply"));
    for (auto _ : state) {
        apply->setEnabled(true);
        apply->click();
    }
    state.counters["rows"] = double(window->Rows().size());
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BM_OpenMissingPlaylist)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity();
BENCHMARK(BM_OpenPlaylist)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
BENCHMARK(BM_OpenMusicList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity();
BENCHMARK(BM_AddToLongPlaylist)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
BENCHMARK(BM_ApplyLongLists)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity();
