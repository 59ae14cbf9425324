// The player window's playlist: which entries play and in what order,
// stepping past missing files, damaged files leaving the settings file, and
// giving up after ten failed loads.
#include "scrsvr_fixture.h"

#include "FileUtil.h"
#include "ReadOnlyFolder.h"
#include "UserFiles.h"

#include <algorithm>

using namespace scrsvrtest;

namespace {
constexpr const char* kCannotStart = "Unable to start screensaver.\r\nPlease run Orvane Player to configure!";
constexpr const char* kCorrupted = "Some of the files are corrupted. Please reinstall the screensaver.";
}  // namespace

class PlaylistTest : public ScrSvrTest {};

TEST_F(PlaylistTest, DisabledEntriesAreLeftOutAndAnEmptyValuePlays) {
    for (const char* n : {"a.ovp", "b.ovp", "c.ovp", "d.ovp"}) WriteProject(Path(n));
    WriteSettings({{Path("a.ovp"), "1"}, {Path("b.ovp"), "0"}, {Path("c.ovp"), ""}, {Path("d.ovp"), "1"}});
    TfmScrSvr& w = OpenScreenSaver();
    EXPECT_EQ(w.Playlist(), (std::vector<std::string>{Path("a.ovp"), Path("c.ovp"), Path("d.ovp")}));
    EXPECT_EQ(w.CurrentFile(), Path("a.ovp"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PlaylistTest, ShuffledOnceAndThatOrderRepeats) {
    std::vector<std::pair<std::string, std::string>> catalog;
    std::vector<std::string> stored;
    for (int i = 0; i < 8; ++i) {
        const std::string p = Path("p" + std::to_string(i) + ".ovp");
        WriteProject(p, 32, 24);
        catalog.push_back({p, "1"});
        stored.push_back(p);
    }
    WriteSettings(catalog, [](TConfig& c) { c.SetSequential(false); });
    TfmScrSvr& w = OpenScreenSaver();
    const std::vector<std::string> order = w.Playlist();
    EXPECT_NE(order, stored);  // fixed seed: this draw is not the stored order
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, stored);  // each entry exactly once
    // Two full rounds follow the same order.
    std::vector<std::string> played{w.CurrentFile()};
    for (int i = 0; i < 15; ++i) played.push_back(w.NextPlaylistFile());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(played[size_t(i)], order[size_t(i % 8)]) << i;
}

TEST_F(PlaylistTest, SequentialOrRandomOffKeepsCatalogOrder) {
    for (bool randomOn : {true, false}) {
        for (const char* n : {"c.ovp", "a.ovp", "b.ovp"}) WriteProject(Path(n), 32, 24);
        WriteSettings({{Path("c.ovp"), "1"}, {Path("a.ovp"), "1"}, {Path("b.ovp"), "1"}}, [&](TConfig& c) {
            c.SetRandom(randomOn);
            c.SetSequential(randomOn);  // random off plays in catalog order whatever SEQUENTIAL says
        });
        TfmScrSvr& w = OpenScreenSaver();
        EXPECT_EQ(w.Playlist(), (std::vector<std::string>{Path("c.ovp"), Path("a.ovp"), Path("b.ovp")}));
        Window.reset();
    }
}

TEST_F(PlaylistTest, MissingFilesAreSkippedUpToTheLastEntryWithoutWrapping) {
    // Pattern of existing (E) and missing (M) files, and the files the
    // following NextPlaylistFile calls give after the first one played.
    struct Case {
        const char* pattern;
        std::vector<int> next;
    } cases[] = {
        {"EMME", {3, 0, 3, 0}},
        {"EEMM", {1, 3, 0, 1}},  // index 2 and 3 missing: the last entry comes back, missing
        {"EMEM", {2, 3, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> catalog;
        std::vector<std::string> paths;
        for (size_t i = 0; c.pattern[i]; ++i) {
            const std::string p = Path(std::string(c.pattern) + std::to_string(i) + ".ovp");
            std::filesystem::remove(p);
            if (c.pattern[i] == 'E') WriteProject(p, 32, 24);
            catalog.push_back({p, "1"});
            paths.push_back(p);
        }
        WriteSettings(catalog);
        TfmScrSvr& w = OpenScreenSaver();
        ASSERT_EQ(w.CurrentFile(), paths[0]) << c.pattern;
        for (int expected : c.next) {
            EXPECT_EQ(w.NextPlaylistFile(), paths[size_t(expected)]) << c.pattern;
            EXPECT_EQ(w.PlaylistIndex(), expected) << c.pattern;
        }
        Window.reset();
    }
}

TEST_F(PlaylistTest, NoPlayableEntryEndsWithTheStartMessage) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> catalogs = {
        {},
        {{Path("a.ovp"), "0"}, {Path("b.ovp"), "0"}},
    };
    WriteProject(Path("a.ovp"), 32, 24);
    WriteProject(Path("b.ovp"), 32, 24);
    for (const auto& catalog : catalogs) {
        Messages.clear();
        WriteSettings(catalog);
        TfmScrSvr& w = OpenScreenSaver();
        ProcessEvents();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Kind, TDlgKind::Error);
        EXPECT_EQ(Messages[0].Text, kCannotStart);
        EXPECT_TRUE(w.IsClosed());
        EXPECT_TRUE(w.StartFailed());
        Window.reset();
    }
}

TEST_F(PlaylistTest, RandomOffPlaysRunForTheWholeRunOrTheFirstExistingFile) {
    for (const char* n : {"a.ovp", "b.ovp"}) WriteProject(Path(n), 32, 24);
    // RUN names an existing file: that file plays and DURATION changes nothing.
    WriteSettings({{Path("a.ovp"), "1"}, {Path("b.ovp"), "1"}}, [&](TConfig& c) {
        c.SetRandom(false);
        c.SetRun(Path("b.ovp"));
        c.SetDuration(1);
    });
    TfmScrSvr& w = OpenScreenSaver();
    EXPECT_EQ(w.CurrentFile(), Path("b.ovp"));
    for (int i = 0; i < 5; ++i) {
        Now += 5000;
        w.AppIdle();
    }
    EXPECT_EQ(w.CurrentFile(), Path("b.ovp"));
    EXPECT_FALSE(w.Busy());
    Window.reset();

    // RUN names no file: the first existing playlist file plays.
    std::filesystem::remove(Path("a.ovp"));
    WriteSettings({{Path("a.ovp"), "1"}, {Path("b.ovp"), "1"}}, [&](TConfig& c) {
        c.SetRandom(false);
        c.SetRun(Path("gone.ovp"));
    });
    EXPECT_EQ(OpenScreenSaver().CurrentFile(), Path("b.ovp"));
}

// Installed where the user cannot write (the programs' shared folders
// mounted read-only, which stops root too): why a damaged project left the
// playlist, and the picture left as the wallpaper on closing, are written to
// the user's own common folder; nothing is said.
TEST_F(PlaylistTest, AReadOnlyInstallLogsAndLeavesItsWallpaperInTheUsersFolder) {
    WriteProject(Path("good.ovp"), 32, 24);
    WriteDamaged(Path("bad.ovp"));
    WriteSettings({{Path("good.ovp"), "1"}, {Path("bad.ovp"), "1"}}, [](TConfig& c) {
        c.SetDuration(2);
        c.SetTransitionEffect(false);
        c.SetAutoWallpaper(true);
    });
    std::filesystem::create_directories(GetPlayerDir());
    const TReadOnlyFolder readOnly(GetProgramFilesDir() + "Velmora");
    if (!readOnly.Made()) GTEST_SKIP() << readOnly.Why();

    TfmScrSvr& w = OpenScreenSaver();
    Now += 2000;
    w.AppIdle();  // bad.ovp is tried, dropped and logged
    EXPECT_EQ(w.CurrentFile(), Path("good.ovp"));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(ReadWholeFile(GetUserCommonDir() + "error.txt"),
              "1 " + Path("bad.ovp") + " removed from the playlist: Incorrect Project File!\n");
    EXPECT_EQ(ReadWholeFile(GetUserCommonDir() + "OVWallpaper.bmp").substr(0, 2), "BM");
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(FileExists(GetCommonDir() + "error.txt"));
}

TEST_F(PlaylistTest, ADamagedFileLeavesTheSettingsFileAndEntriesAddedMeanwhileStay) {
    WriteProject(Path("good.ovp"), 32, 24);
    WriteDamaged(Path("bad.ovp"));
    WriteProject(Path("off.ovp"), 32, 24);
    WriteSettings({{Path("good.ovp"), "1"}, {Path("bad.ovp"), "1"}, {Path("off.ovp"), "0"}}, [](TConfig& c) {
        c.SetDuration(2);
        c.SetTransitionEffect(false);
    });
    TfmScrSvr& w = OpenScreenSaver();
    ASSERT_EQ(w.CurrentFile(), Path("good.ovp"));

    // Another program adds a project while the screensaver runs.
    {
        TConfig other;
        other.AddCatalog(Path("added.ovp"));
        other.UpdateFile();
    }
    Now += 2000;
    w.AppIdle();  // the change tries bad.ovp, drops it and wraps to good.ovp
    EXPECT_EQ(w.CurrentFile(), Path("good.ovp"));
    EXPECT_EQ(CatalogPaths(), (std::vector<std::string>{Path("good.ovp"), Path("off.ovp"), Path("added.ovp")}));
    EXPECT_TRUE(FileExists(Path("bad.ovp")));  // the file itself is left alone
    EXPECT_TRUE(Messages.empty());
    // Why it left the playlist is in the error log, in the words of the load.
    EXPECT_EQ(ReadWholeFile(TfmScrSvr::ErrorLogFile()),
              "1 " + Path("bad.ovp") + " removed from the playlist: Incorrect Project File!\n");
}

TEST_F(PlaylistTest, TenFailedLoadsGiveUpWithTheMessage) {
    for (const char* n : {"x.ovp", "y.ovp", "z.ovp"}) WriteDamaged(Path(n));
    WriteSettings({{Path("x.ovp"), "1"}, {Path("y.ovp"), "1"}, {Path("z.ovp"), "1"}});
    TfmScrSvr& w = OpenScreenSaver();
    ProcessEvents();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, TDlgKind::Information);
    EXPECT_EQ(Messages[0].Text, kCorrupted);
    EXPECT_TRUE(w.IsClosed());
    EXPECT_TRUE(CatalogPaths().empty());
}

TEST_F(PlaylistTest, ADamagedFileEndsTheOneFilePreviewAndLeavesTheSettingsAlone) {
    WriteDamaged(Path("bad.ovp"));
    WriteSettings({{Path("bad.ovp"), "1"}});
    const std::string before = ReadWholeFile(GetWindowsDir() + "Orvane.ini");
    TConfig config;
    TfmScrSvr& w = OpenFilePreview(Path("bad.ovp"), config);
    ProcessEvents();
    EXPECT_TRUE(Shown(kCorrupted));
    EXPECT_TRUE(w.IsClosed());
    EXPECT_EQ(ReadWholeFile(GetWindowsDir() + "Orvane.ini"), before);
}
