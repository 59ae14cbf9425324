/*
 * Checks how TConfig reads, changes and stores the settings file, how TIniFile reacts to a
 * read-only file, and that the transition name table keeps its size and order. Most tests write an
 * INI text into a temporary folder or start with none, drive the setters, and compare getters or
 * the exact bytes on disk. Setters change what the getters return at once, while the file changes
 * only when UpdateFile runs. The failure tests also check that the old file survives and that no
 * extra files stay in the folder.
 */
#include "Errors.h"
#include "Folders.h"
#include "IniFile.h"
#include "ProcessStart.h"
#include "TestSupport.h"
#include "uConfig.h"
#include "TransitionNames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

// Builds "1,2,...,169" with no trailing comma. This is the list expected both when no effects are
// stored and when the stored value is "nil".
std::string AllEffects() {
    std::string s;
    for (int n = 1; n <= 169; ++n) s += (n > 1 ? "," : "") + std::to_string(n);
    return s;
}

}  // namespace

TEST(Config, MissingFileGivesEveryDefault) {
    TTempDir dir(true);
    TConfig cfg;
    EXPECT_EQ(cfg.FileName(), GetWindowsDir() + "Orvane.ini");
    EXPECT_EQ(cfg.GetDuration(), 60);
    EXPECT_EQ(cfg.GetSpeed(), 100);
    EXPECT_EQ(cfg.GetImageQuality(), 1);
    EXPECT_EQ(cfg.GetTransitionTime(), 2000);
    EXPECT_EQ(cfg.GetSoundVolume(), 80);
    EXPECT_TRUE(cfg.GetStretch());
    EXPECT_TRUE(cfg.GetRandom());
    EXPECT_FALSE(cfg.GetSequential());
    EXPECT_TRUE(cfg.GetMusic());
    EXPECT_TRUE(cfg.GetMusicRandom());
    EXPECT_TRUE(cfg.GetSound());
    EXPECT_TRUE(cfg.GetTransitionEffect());
    EXPECT_FALSE(cfg.GetDirectX());
    EXPECT_FALSE(cfg.GetProportional());
    EXPECT_FALSE(cfg.GetAutoWallpaper());
    EXPECT_EQ(cfg.GetTransitionEffects(), AllEffects());
    EXPECT_EQ(cfg.GetRun(), "");
    EXPECT_TRUE(cfg.GetCatalog().empty());
    EXPECT_TRUE(cfg.GetMusicList().empty());
    // Constructing a TConfig and reading from it must not create the file; only a write may do
    // that.
    EXPECT_FALSE(std::filesystem::exists(cfg.FileName()));
}

TEST(Config, UpdateFileFollowsTheTextRules) {
    TTempDir dir(true);
    std::filesystem::remove_all(GetWindowsDir());  // the first write makes the folder
    {
        TConfig cfg;
        cfg.SetTransitionTime(3000);
        EXPECT_EQ(cfg.GetTransitionTime(), 3000);
        cfg.UpdateFile();
    }
    const std::string path = GetWindowsDir() + "Orvane.ini";
    // The hand-made lines check what a rewrite keeps. Both comment lines disappear, while the
    // MUSICLIST section survives although no setter touched it. The new CATALOG section goes after
    // the existing ones, and a blank line closes each section.
    WriteWholeFile(path, "; written by hand\r\n" + ReadWholeFile(path) + "; trailing comment\r\n[MUSICLIST]\r\n/m/a.mp3=\r\n");
    TConfig cfg;
    cfg.SetStretch(false);
    cfg.SetTransitionEffects("3,5");
    cfg.AddCatalog("/p/one.ovp");
    cfg.UpdateFile();
    EXPECT_EQ(ReadWholeFile(path),
              "[CONFIG]\r\nTransitiontime=3000\r\nSTRETCH=0\r\nTransitionEffects=3,5\r\n\r\n"
              "[MUSICLIST]\r\n/m/a.mp3=\r\n\r\n"
              "[CATALOG]\r\n/p/one.ovp=\r\n\r\n");
    // A fresh object reads from disk, so this proves that the values survived the round trip
    // rather than just staying in memory.
    TConfig again;
    EXPECT_EQ(again.GetTransitionTime(), 3000);
    EXPECT_FALSE(again.GetStretch());
}

TEST(Config, HandMadeFileReadsRight) {
    TTempDir dir;
    const std::string path = dir / "Orvane.ini";
    // Covers what a hand editor may type: bare LF line ends, other letter case in section and key
    // names, spaces around "=", and hex numbers with either prefix. $1E is 1 * 16 + 14 = 30, 0x3C
    // is 3 * 16 + 12 = 60 and 0X10 is 16. "TRANSITION EFFECT" and "TransitionEffects" are two
    // separate keys, a switch and a list.
    WriteWholeFile(path,
                   "[config]\n"
                   "; display settings\n"
                   "duration = $1E\n"
                   "Speed=0x3C\n"
                   "ImageQuality=abc\n"
                   "Stretch=2\n"
                   "random=yes\n"
                   "Sequential = 1\n"
                   "transitiontime=0X10\n"
                   "TRANSITION EFFECT=0\n"
                   "TransitionEffects=\n"
                   "\n"
                   "[Catalog]\n"
                   "/p/A.ovp=0\n"
                   "/p/b.ovp=1\n"
                   "/p/c.ovp=\n");
    TConfig cfg(path);
    EXPECT_EQ(cfg.GetDuration(), 30);
    EXPECT_EQ(cfg.GetSpeed(), 60);
    EXPECT_EQ(cfg.GetImageQuality(), 1);  // not a number: the default
    EXPECT_TRUE(cfg.GetStretch());        // any non-zero number is true
    EXPECT_TRUE(cfg.GetRandom());         // "yes" is no number: the default
    EXPECT_TRUE(cfg.GetSequential());
    EXPECT_EQ(cfg.GetTransitionTime(), 16);
    EXPECT_FALSE(cfg.GetTransitionEffect());
    EXPECT_EQ(cfg.GetTransitionEffects(), "");  // stored empty stays empty
    EXPECT_EQ(cfg.GetCatalog(), (std::vector<std::string>{"/p/A.ovp=0", "/p/b.ovp=1", "/p/c.ovp="}));
    EXPECT_EQ(cfg.GetRun(), "/p/A.ovp");  // no RUN: the first entry

    // The word "nil" stands for the full list, unlike a stored empty value, which means no effects
    // at all.
    cfg.SetTransitionEffects("nil");
    EXPECT_EQ(cfg.GetTransitionEffects(), AllEffects());
    cfg.SetRun("/p/b.ovp");
    EXPECT_EQ(cfg.GetRun(), "/p/b.ovp");
    cfg.ClearCatalog();
    EXPECT_EQ(cfg.GetRun(), "");  // RUN is not read without a playlist
}

TEST(Config, CatalogOperations) {
    TTempDir dir;
    TConfig cfg(dir / "Orvane.ini");
    cfg.AddCatalog("/p/One.ovp");
    cfg.AddCatalog("/p/two.ovp");
    cfg.AddCatalog("/p/three.ovp");
    cfg.SetCatalog("/p/two.ovp", "0");
    // An empty path adds no entry and raises no error.
    cfg.AddCatalog("");
    EXPECT_EQ(cfg.GetCatalog(), (std::vector<std::string>{"/p/One.ovp=", "/p/two.ovp=0", "/p/three.ovp="}));
    // A disabled entry added again is enabled in its place; case does not matter.
    cfg.AddCatalog("/P/TWO.OVP");
    cfg.AddCatalog("/p/one.ovp");
    // Adding a known path again keeps its position but takes over the new spelling and resets the
    // value, so "/p/two.ovp=0" becomes "/P/TWO.OVP=".
    EXPECT_EQ(cfg.GetCatalog(), (std::vector<std::string>{"/p/one.ovp=", "/P/TWO.OVP=", "/p/three.ovp="}));
    cfg.DeleteCatalog("/P/Three.ovp");
    EXPECT_EQ(cfg.GetCatalog(), (std::vector<std::string>{"/p/one.ovp=", "/P/TWO.OVP="}));
    cfg.AddCatalog("/p/new.ovp");
    EXPECT_EQ(cfg.GetCatalog().back(), "/p/new.ovp=");

    // A path with "=" (or a line break) can be no key: refused, nothing changes.
    try {
        cfg.AddCatalog("/p/a=b.ovp");
        FAIL() << "no error";
    } catch (const EOrvaneError& e) {
        EXPECT_NE(std::strstr(e.what(), "/p/a=b.ovp"), nullptr);
        EXPECT_NE(std::strstr(e.what(), "\"=\""), nullptr);
    }
    // Written out as it stands, this path would break its line and open a second CONFIG section in
    // the file.
    EXPECT_THROW(cfg.AddCatalog("/p/x\n[CONFIG]"), EOrvaneError);
    EXPECT_EQ(cfg.GetCatalog().size(), 3u);
}

TEST(Config, MusicList) {
    TTempDir dir;
    TConfig cfg(dir / "Orvane.ini");
    cfg.SetMusicList({"/m/b.mp3", "/m/a.wav", "/m/c.mid"});
    EXPECT_EQ(cfg.GetMusicList(), (std::vector<std::string>{"/m/b.mp3", "/m/a.wav", "/m/c.mid"}));
    // The first path is valid and the second is not. The whole list has to be checked before the
    // old one is replaced, or /m/d.mp3 would get in.
    EXPECT_THROW(cfg.SetMusicList({"/m/d.mp3", "/m/x=y.mp3"}), EOrvaneError);
    EXPECT_EQ(cfg.GetMusicList().size(), 3u);  // unchanged by the refused list
    cfg.SetMusicList({});
    cfg.UpdateFile();
    EXPECT_EQ(ReadWholeFile(dir / "Orvane.ini"), "");  // the section is gone
}

TEST(Config, UnwritableFileRaisesInOutError) {
    TTempDir dir;
    // A folder with the file's name cannot be opened for writing, whatever rights the user has.
    // Constructing the TConfig on it must still succeed; only UpdateFile throws.
    std::filesystem::create_directories(dir / "Orvane.ini");
    TConfig cfg(dir / "Orvane.ini");
    cfg.SetSpeed(50);
    EXPECT_THROW(cfg.UpdateFile(), EInOutError);
}

// A read-only settings file in a writable folder: both kinds of store give
// the INI write error and leave the file as it is.
TEST(Config, AReadOnlySettingsFileIsNotRewritten) {
    TTempDir dir;
    const std::string path = dir / "Orvane.ini";
    WriteWholeFile(path, "[CONFIG]\r\nSPEED=100\r\n");
    // Replacing a file by rename needs write permission on the folder, not on the file, so mode
    // 0444 alone would not stop a store that works that way.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    TConfig cfg(path);
    cfg.SetSpeed(50);
    try {
        cfg.UpdateFile();
        // ADD_FAILURE records the error and goes on, so the TIniFile half still runs; FAIL would
        // leave the test here.
        ADD_FAILURE() << "a read-only settings file was rewritten";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    TIniFile ini(path);
    try {
        ini.WriteInteger("CONFIG", "SPEED", 50);
        ADD_FAILURE() << "a read-only settings file was rewritten key by key";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(ReadWholeFile(path), "[CONFIG]\r\nSPEED=100\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// ulimit -f: a settings write past the limit fails with the system's reason
// and the program goes on; the old file stays and no temporary file is left.
TEST(Config, AFileSizeLimitFailsTheWriteAndTheProgramGoesOn) {
    TTempDir dir;
    const std::string path = dir / "Orvane.ini";
    WriteWholeFile(path, "[CONFIG]\r\nSPEED=100\r\n");
    const std::string report = dir / "report";
    // The size limit holds for a whole process and the hard limit is lowered too, which an
    // unprivileged process cannot undo, so it is set in a child. The child hands its result back
    // through its exit code and the report file.
    const TChildRun run = RunInChild([&] {
        // Passing RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. A write returns
        // EFBIG only if that signal does not kill it, so this must be settled before UpdateFile.
        PrepareProcess();
        const rlimit limit{16 * 512, 16 * 512};  // ulimit -f 16
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        TConfig cfg(path);
        // Each path has at least 38 characters, so 1000 entries need over 38,000 bytes, far beyond
        // the limit of 16 * 512 = 8192.
        for (int i = 0; i < 1000; ++i) cfg.AddCatalog("/home/user/projects/Scene number " + std::to_string(i) + ".ovp");
        std::string message;
        try {
            cfg.UpdateFile();
            message = "written";
        } catch (const EInOutError& e) {
            message = e.what();
        }
        // The limit still applies here, but the short message fits well below it.
        const int fd = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const bool reported = fd >= 0 && ::write(fd, message.data(), message.size()) == ssize_t(message.size());
        // Exit code 0 only means that the report was written, even if it says "written"; the
        // parent's search for the EFBIG text decides whether the save failed as expected.
        return reported ? 0 : 4;
    });
    ASSERT_EQ(run.ExitCode, 0) << "the child ended abnormally";
    EXPECT_NE(ReadWholeFile(report).find(std::strerror(EFBIG)), std::string::npos) << ReadWholeFile(report);
    EXPECT_EQ(ReadWholeFile(path), "[CONFIG]\r\nSPEED=100\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);  // the file and the report
}

TEST(TransitionNames, OneTableNumberedFromOne) {
    // The size checks are ASSERTs because the lines below index up to 168. Effect number n sits at
    // index n - 1, so the last one, 169, is "Random Bars Vertical".
    ASSERT_EQ(kTransitionCount, 169);
    ASSERT_EQ(TransitionNames.size(), 169u);
    EXPECT_STREQ(TransitionNames[0], "Fade");
    EXPECT_STREQ(TransitionNames[1], "Pixelate");
    EXPECT_STREQ(TransitionNames[58], "Quarters Expand to middle");
    EXPECT_STREQ(TransitionNames[119], "Triangular shred");
    EXPECT_STREQ(TransitionNames[135], "Push and sqeeze down");
    EXPECT_STREQ(TransitionNames[136], "Push and sqeeze up");
    EXPECT_STREQ(TransitionNames[167], "Random Bars Horizontal");
    EXPECT_STREQ(TransitionNames[168], "Random Bars Vertical");
    for (const char* name : TransitionNames) EXPECT_GT(std::strlen(name), 0u);
}
