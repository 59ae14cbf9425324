// The screensaver kit: the command line and the started-under name, payload
// files in the private temporary folder or in a folder of the process's
// own, the close-while-busy guard and the termination pipe.
#include "CloseGuard.h"
#include "FileUtil.h"
#include "Folders.h"
#include "PayloadFiles.h"
#include "SaverCommandLine.h"
#include "TerminationPipe.h"
#include "TestSupport.h"
#include "uProjectExtractor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

TEST(SaverKit, CommandLineTable) {
    using S = TSaverSwitch;
    const struct {
        std::vector<std::string> Args;
        std::string StartedAs;
        S Switch;
        std::string Second, Extension;
    } cases[] = {
        {{"/s"}, "/home/u/Sea.scr", S::Saver, "", ".SCR"},
        {{"/S:123"}, "Sea.SCR", S::Saver, "", ".SCR"},
        {{"-s"}, "Sea.exe", S::Saver, "", ".EXE"},
        {{"S"}, "OVScr", S::Saver, "", ""},
        {{"sx"}, "Sea.scr", S::Other, "", ".SCR"},
        {{"/c:1234"}, "Sea.scr", S::Configure, "", ".SCR"},
        {{}, "Sea.scr", S::None, "", ".SCR"},
        {{""}, "Sea.scr", S::None, "", ".SCR"},
        {{"/p", "0x4a0000b"}, "Sea.scr", S::Preview, "0X4A0000B", ".SCR"},
        {{"/a", "99"}, "Sea.scr", S::Password, "99", ".SCR"},
        {{"/install"}, "OVScr", S::Other, "", ""},
        {{}, "/tmp/x.scr/RillSaver", S::None, "", ""},  // a folder's dot does not count
    };
    for (const auto& c : cases) {
        const TSaverCommandLine cl = ParseSaverCommandLine(c.Args, c.StartedAs);
        const std::string what = c.StartedAs + (c.Args.empty() ? "" : " " + c.Args[0]);
        EXPECT_EQ(cl.Switch, c.Switch) << what;
        EXPECT_EQ(cl.Second, c.Second) << what;
        EXPECT_EQ(cl.StartedAsExtension, c.Extension) << what;
        EXPECT_EQ(cl.StartedAsExe(), c.Extension == ".EXE") << what;
        EXPECT_EQ(cl.StartedAsScr(), c.Extension == ".SCR") << what;
    }
    EXPECT_EQ(ParseSaverCommandLine({"/install"}, "x").First, "/INSTALL");

    const struct {
        std::string Second;
        bool Ok;
        uint64_t Id;
    } ids[] = {{"1234", true, 1234}, {"0x4a0000b", true, 0x4a0000b}, {"", false, 0}, {"12ab", false, 0},
               {"99999999999999999999999", false, 0}};
    for (const auto& c : ids) {
        uint64_t id = 0;
        const bool ok = ParseSaverCommandLine({"/p", c.Second}, "Sea.scr").WindowId(id);
        EXPECT_EQ(ok, c.Ok) << c.Second;
        if (ok) {
            EXPECT_EQ(id, c.Id) << c.Second;
        }
    }
    char a0[] = "Sea.scr", a1[] = "/p", a2[] = "77";
    char* argv[] = {a0, a1, a2, nullptr};
    const TSaverCommandLine fromMain = ParseSaverCommandLine(3, argv);
    EXPECT_EQ(fromMain.Switch, S::Preview);
    EXPECT_EQ(fromMain.StartedAs, "Sea.scr");
    EXPECT_EQ(ArgumentsOf(3, argv), (std::vector<std::string>{"/p", "77"}));
}

TEST(SaverKit, PayloadRecordsGoToUniqueFilesOrToAFolderOfTheProcessAndAllGo) {
    TTempDir dir(true);
    WriteWholeFile(dir / "a.res", "project");
    WriteWholeFile(dir / "b.res", "names");
    const std::string program = dir / "saver.bin";
    WriteWholeFile(program, "program bytes");
    AppendPayloadFiles("", program, {dir / "a.res", dir / "b.res"});

    {
        TPayloadFiles payload;
        payload.Find(program);
        ASSERT_EQ(payload.Count(), 2);
        ASSERT_TRUE(payload.Extract({{"~OVTemp", ".OVP"}, {"~OVSnd1", ".wav"}}));
        EXPECT_EQ(payload.PathOf(0).rfind(GetTempDir() + "~OVTemp", 0), 0u) << payload.PathOf(0);
        EXPECT_EQ(ReadWholeFile(payload.PathOf(1)), "names");
    }
    EXPECT_TRUE(fs::is_empty(GetTempDir())) << "the files go with their owner";

    std::string folder;
    {
        TSaverTempFolder own("OVCSaver");
        folder = own.Path();
        EXPECT_EQ(folder.rfind(GetTempDir() + "OVCSaver-", 0), 0u) << folder;
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        TSaverTempFolder other("OVCSaver");
        EXPECT_NE(other.Path(), folder);  // two of the same program never share one

        TPayloadFiles payload(own.Path());
        payload.Find(program);
        ASSERT_TRUE(payload.Extract({{"OVC", ".res"}, {"OVFilenames", ".res"}}));
        EXPECT_EQ(payload.PathOf(0), folder + "OVC.res");
        EXPECT_EQ(ReadWholeFile(folder + "OVFilenames.res"), "names");
        // A name that exists already is never reused (nor followed, as a link).
        TPayloadFiles again(own.Path());
        again.Find(program);
        EXPECT_ANY_THROW(again.Extract({{"OVC", ".res"}}));
        WriteWholeFile(folder + "stored picture.jpg", "more files of the program");
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_empty(GetTempDir()));
}

TEST(SaverKit, WorkDefersWhatWouldFreeItUntilTheOutermostWorkEnds) {
    TCloseGuard guard;
    std::vector<std::string> done;
    guard.RunWhenIdle([&] { done.push_back("at once"); });
    EXPECT_EQ(done, std::vector<std::string>{"at once"});
    {
        TCloseGuard::TWork frame(guard);
        {
            TCloseGuard::TWork messageBox(guard);
            guard.RunWhenIdle([&] { done.push_back("close"); });
            guard.RunWhenIdle([&] { done.push_back("free"); });
        }
        EXPECT_TRUE(guard.Busy());
        EXPECT_EQ(done.size(), 1u) << "nested work ends: the frame still runs";
    }
    EXPECT_FALSE(guard.Busy());
    EXPECT_EQ(done, (std::vector<std::string>{"at once", "close", "free"}));

    {
        TCloseGuard::TWork frame(guard);
        guard.RunWhenIdle([&] { done.push_back("dropped"); });
        guard.DropPending();
    }
    EXPECT_EQ(done.size(), 3u);
}

TEST(SaverKit, ATerminationSignalMakesThePipeReadable) {
    {
        TTerminationPipe pipe;
        ASSERT_GE(pipe.ReadFd(), 0);
        TTerminationPipe second;  // one pipe has the signals
        EXPECT_EQ(second.ReadFd(), -1);
        EXPECT_FALSE(pipe.Drain());
        std::raise(SIGTERM);
        EXPECT_TRUE(WaitReadable(pipe.ReadFd(), 1000));
        EXPECT_TRUE(pipe.Drain());
        EXPECT_FALSE(pipe.Drain());
    }
    // Gone: the signals have their usual meaning again.
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}
