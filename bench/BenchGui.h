// What the benchmarks of the playing windows share: a Qt application on the
// offscreen platform, and a folder of their own for their files and the
// settings the windows read, removed at exit.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// The program's one application object (offscreen unless a platform is set).
inline QApplication& BenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* a = new QApplication(argc, argv);
        a->setQuitOnLastWindowClosed(false);
        return a;
    }();
    return *app;
}

// A fresh folder in the system's temporary folder; the windows read no
// settings of the user's while it lives.
struct TBenchFolder {
    std::filesystem::path Path;
    explicit TBenchFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        Path = pattern;
        setenv("ORVANE_WINDOWS_DIR", (Path / "windows").c_str(), 1);
        setenv("ORVANE_PROGRAM_FILES", (Path / "programfiles").c_str(), 1);
    }
    ~TBenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;
};
