// The player's command line: the dispatch table, the first-run setup and the
// single-instance rule.
#include "Folders.h"
#include "IniFile.h"
#include "OVScrEntry.h"
#include "SingleInstance.h"
#include "TestSupport.h"
#include "uConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using A = TOVScrAction;

// One row of the dispatch table. Args leaves out the program's name; Invoked is the name the
// player was started under, which decides what an unknown argument does.
struct TDispatchCase {
    std::vector<std::string> Args;
    std::string Invoked;
    A Expected;
};

// The arguments are taken by value because argv points into these strings. The program name goes
// in before any pointer is taken, since an insertion moves the strings. The closing null pointer
// is not counted: {"/P", "1234"} gives a count of 3 and four pointers.
int RunPlayer(std::vector<std::string> args) {
    args.insert(args.begin(), "OVScr");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunOVScr(int(args.size()), argv.data());
}

// Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

}  // namespace

// After "/" or "-" the next letter alone chooses the action, so "/sfoo" starts the screensaver,
// while a bare letter must be the whole argument and "Sx" is unknown. An unknown argument opens
// the settings if the invoked file name ends in ".exe" in any case, and otherwise ends the
// program.
TEST(OVScrDispatch, Table) {
    const TDispatchCase cases[] = {
        {{"/INSTALL"}, "OVScr", A::FirstRunSetup},
        {{"/install"}, "OVScr", A::FirstRunSetup},
        {{"/INSTALLX"}, "OVScr", A::End},  // "/INSTALL" must be the whole argument
        {{"/INSTALLX"}, "OVScr.exe", A::Settings},
        {{".OvI"}, "OVScr", A::InstallPackage},
        {{"/home/me/Lake.OVI"}, "OVScr", A::InstallPackage},
        {{"/home/me/Lake.ovi"}, "OVScr.exe", A::InstallPackage},
        {{"lake.ovi.txt"}, "OVScr", A::End},
        {{"/S"}, "OVScr", A::ScreenSaver},
        {{"/s"}, "OVScr", A::ScreenSaver},
        {{"S"}, "OVScr", A::ScreenSaver},
        {{"-s"}, "OVScr", A::ScreenSaver},
        {{"/sfoo"}, "OVScr", A::ScreenSaver},  // only the first two characters count
        {{"Sx"}, "OVScr", A::End},
        {{"/S"}, "OVScr.exe", A::ScreenSaver},
        {{"/C"}, "OVScr", A::Settings},
        {{"/Cxyz"}, "OVScr", A::Settings},
        {{"/c:1234"}, "OVScr", A::Settings},
        {{"c"}, "OVScr", A::Settings},
        {{}, "OVScr", A::Settings},
        {{""}, "OVScr", A::Settings},
        {{"/P", "1234"}, "OVScr", A::StillPreview},
        {{"p", "1234"}, "OVScr.exe", A::StillPreview},
        {{"/a", "1234"}, "OVScr", A::ChangePassword},
        {{"-A"}, "OVScr.exe", A::ChangePassword},
        {{"/X"}, "OVScr", A::End},
        {{"/X"}, "OVScr.exe", A::Settings},
        {{"/X"}, "/opt/Velmora/OVSCR.EXE", A::Settings},
        {{"/X"}, "Sea.scr", A::End},
        {{"/X"}, "/opt/a.exe/OVScr", A::End},  // the folder's name does not count
    };
    for (const TDispatchCase& c : cases) {
        // The "(none)" label tells the row without arguments from the row whose only argument is
        // an empty string.
        const std::string arg = c.Args.empty() ? "(none)" : c.Args.front();
        EXPECT_EQ(DecideOVScrAction(c.Args, c.Invoked), c.Expected) << arg << " under " << c.Invoked;
    }
}

TEST(OVScrDispatch, ApplicationTitles) {
    // The package installer's title spells "Screen Saver" as two words, unlike the other two, and
    // the installer form's caption has the same spelling.
    EXPECT_STREQ(OVScrApplicationTitle(A::InstallPackage), "Orvane Screen Saver");
    EXPECT_STREQ(OVScrApplicationTitle(A::ScreenSaver), "Orvane Screensaver");
    EXPECT_STREQ(OVScrApplicationTitle(A::Settings), "Orvane Screensaver");
}

TEST(OVScrFirstRunSetup, WritesMusicEntryAndSamplePlaylistOnce) {
    TTempDir dir(true);
    ASSERT_EQ(RunPlayer({"/INSTALL"}), 0);
    // The second run, in the other spelling, finds everything already written. It must add
    // nothing, which the counts at the end of this test check.
    ASSERT_EQ(RunPlayer({"/install"}), 0);

    const std::string common = GetCommonDir();
    TConfig config;
    EXPECT_EQ(config.GetMusicList(), std::vector<std::string>{common + "music.mp3"});
    std::vector<std::string> expected;
    // A playlist entry is the project's path, "=" and a value; setup leaves the value empty. The
    // entries keep the order of SampleProjectNames.
    for (const std::string& name : SampleProjectNames()) expected.push_back(common + "files/" + name + "=");
    EXPECT_EQ(config.GetCatalog(), expected);
    EXPECT_EQ(SampleProjectNames().size(), 7u);
    EXPECT_EQ(SampleProjectNames().front(), "sunsetlake.ovp");
    EXPECT_EQ(SampleProjectNames().back(), "tranquilgarden.ovp");

    // The raw text is searched as well, because a section or key written twice might not show in
    // the lists that TConfig returns.
    const std::string text = ReadWholeFile(GetWindowsDir() + "Orvane.ini");
    EXPECT_EQ(Count(text, "[MUSICLIST]"), 1u);
    EXPECT_EQ(Count(text, "[CATALOG]"), 1u);
    EXPECT_EQ(Count(text, "music.mp3"), 1u);
}

TEST(OVScrFirstRunSetup, KeepsAMusicListAndReenablesSamples) {
    TTempDir dir(true);
    const std::string common = GetCommonDir();
    WriteWholeFile(GetWindowsDir() + "Orvane.ini",
                   "[CONFIG]\r\nDURATION=30\r\n\r\n[MUSICLIST]\r\n/music/own.ogg=\r\n\r\n[CATALOG]\r\n/p/mine.ovp=1\r\n" +
                       common + "files/winterlake.ovp=0\r\n\r\n");
    ASSERT_EQ(RunPlayer({"/INSTALL"}), 0);

    TConfig config;
    EXPECT_EQ(config.GetMusicList(), std::vector<std::string>{"/music/own.ogg"});
    EXPECT_EQ(config.GetDuration(), 30);
    const std::vector<std::string> catalog = config.GetCatalog();
    // The user's own project and the seven samples make eight. The winterlake entry was already
    // there and is reused, so only six entries are appended, beginning with sunsetlake.
    ASSERT_EQ(catalog.size(), 8u);
    EXPECT_EQ(catalog[0], "/p/mine.ovp=1");
    EXPECT_EQ(catalog[1], common + "files/winterlake.ovp=");  // enabled again, in its place
    EXPECT_EQ(catalog[2], common + "files/sunsetlake.ovp=");
}

TEST(OVScrFirstRunSetup, UsesTheSampleFolderAsItIsSpelled) {
    TTempDir dir(true);
    // Differs only in its capital letter from the "files/" that setup uses when no such folder
    // exists. Where file names are case-sensitive, an entry with the other spelling would point to
    // nothing.
    const std::string folder = GetCommonDir() + "Files/";
    std::filesystem::create_directories(folder);
    WriteWholeFile(folder + "sunsetlake.ovp", "x");
    ASSERT_EQ(RunPlayer({"/INSTALL"}), 0);
    EXPECT_EQ(TConfig().GetCatalog().front(), folder + "sunsetlake.ovp=");
}

TEST(OVScrGuard, ASecondStartEndsSilently) {
    TTempDir dir(true);
    // Plays the part of a player that is already running. It must live until the end of the test
    // and hold the same name that RunOVScr claims, or the calls below would go on to open their
    // windows.
    const TSingleInstanceGuard running("OVScreenSaverSemaphore");
    // An assertion, because if the name were already taken elsewhere, the results below would say
    // nothing about this guard.
    ASSERT_FALSE(running.AlreadyRunning());
    // Each of these would open a window (and never return here) without the guard.
    EXPECT_EQ(RunPlayer({"/S"}), 0);
    EXPECT_EQ(RunPlayer({"/C"}), 0);
    EXPECT_EQ(RunPlayer({}), 0);
    EXPECT_EQ(RunPlayer({"/P", "1234"}), 0);
    EXPECT_EQ(RunPlayer({"/A", "1234"}), 0);
}
