// The screensaver kit: the command line and the started-under name, payload
// files in the private temporary folder or in a folder of the process's
// own, the close-while-busy guard, the termination pipe and the deadline
// that ends a closed screensaver.
#include "CloseGuard.h"
#include "ExitDeadline.h"
#include "FileUtil.h"
#include "Folders.h"
#include "PayloadFiles.h"
#include "SaverCommandLine.h"
#include "TerminationPipe.h"
#include "TestSupport.h"
#include "uProjectExtractor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <mutex>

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
        TTempFolder own(GetTempDir(), "OVCSaver");
        folder = own.Path();
        EXPECT_EQ(folder.rfind(GetTempDir() + "OVCSaver.~", 0), 0u) << folder;
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        TTempFolder other(GetTempDir(), "OVCSaver");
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

TEST(SaverKit, ATerminationSignalMakesThePipeReadableWithItsNumber) {
    // What the process did with the signals before the pipe.
    static std::atomic<int> before{0};
    struct sigaction own {};
    own.sa_handler = [](int s) { before = s; };
    sigemptyset(&own.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &own, nullptr);
    {
        TTerminationPipe pipe;
        ASSERT_GE(pipe.ReadFd(), 0);
        TTerminationPipe second;  // one pipe has the signals
        EXPECT_EQ(second.ReadFd(), -1);
        EXPECT_EQ(pipe.Drain(), 0);
        for (int s : {SIGTERM, SIGINT, SIGHUP}) {
            std::raise(s);
            EXPECT_TRUE(WaitReadable(pipe.ReadFd(), 1000)) << s;
            EXPECT_EQ(pipe.Drain(), s);
            EXPECT_EQ(pipe.Drain(), 0);
        }
        EXPECT_EQ(before, 0) << "the pipe had the signals";
    }
    // Gone: the signals do again what they did before.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        sigaction(s, nullptr, &current);
        EXPECT_EQ(current.sa_handler, own.sa_handler) << s;
        std::signal(s, SIG_DFL);
    }
    // A signal the program was started with ignored (nohup) stays ignored.
    std::signal(SIGHUP, SIG_IGN);
    {
        TTerminationPipe pipe;
        std::raise(SIGHUP);
        EXPECT_FALSE(WaitReadable(pipe.ReadFd(), 50));
        struct sigaction current {};
        sigaction(SIGHUP, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_IGN);
    }
    std::signal(SIGHUP, SIG_DFL);
    for (int s : {SIGTERM, SIGINT}) std::signal(s, SIG_DFL);
}

// The handler leaves errno as the code it interrupted had it, also when its
// own write fails (a full pipe already holds a request).
TEST(SaverKit, TheSignalHandlerKeepsErrno) {
    TTerminationPipe pipe;
    ASSERT_GE(pipe.ReadFd(), 0);
    const int size = ::fcntl(pipe.ReadFd(), F_GETPIPE_SZ);
    ASSERT_GT(size, 0);
    for (int i = 0; i < size; ++i) std::raise(SIGTERM);  // the pipe is full now
    errno = ENOTTY;
    std::raise(SIGTERM);
    EXPECT_EQ(errno, ENOTTY);
    EXPECT_TRUE(pipe.Drain());
}

namespace {

// The deadline's world: a clock that moves only when the watcher sleeps,
// and an end of the process that is recorded instead. The sleep can be
// held at a given time, standing for a teardown that is still running.
struct TDeadlineWorld {
    std::atomic<int64_t> Now{5000};
    std::mutex Lock;
    std::condition_variable Changed;
    int64_t HoldAt = -1;  // the sleep waits here until released
    bool Held = false;
    std::promise<std::pair<int64_t, int>> Ended;  // the clock and the code

    TExitDeadline Make() {
        return TExitDeadline([this] { return Now.load(); },
                             [this](int64_t ms) {
                                 Now += ms;
                                 std::unique_lock<std::mutex> lock(Lock);
                                 if (HoldAt < 0 || Now < HoldAt) return;
                                 Held = true;
                                 Changed.notify_all();
                                 Changed.wait(lock, [this] { return HoldAt < 0; });
                             },
                             [this](int code) { Ended.set_value({Now.load(), code}); });
    }
    // Until the watcher sleeps at HoldAt (false when it never gets there).
    bool WaitUntilHeld() {
        std::unique_lock<std::mutex> lock(Lock);
        return Changed.wait_for(lock, std::chrono::seconds(20), [this] { return Held; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(Lock);
        HoldAt = -1;
        Changed.notify_all();
    }
};

}  // namespace

// A closed screensaver whose teardown never ends (a sound device playing out
// its buffer) is ended 300 ms after the close, on the clock it was given.
TEST(SaverKit, AClosedSaverEndsAtItsDeadline) {
    TDeadlineWorld world;
    world.HoldAt = 5100;
    auto ended = world.Ended.get_future();
    TExitDeadline deadline = world.Make();
    deadline.Arm(kClosedSaverEndMs, 3);
    EXPECT_TRUE(deadline.Armed());
    ASSERT_TRUE(world.WaitUntilHeld());
    deadline.Arm(5000, 4);  // a second close keeps the deadline, takes the code
    world.Release();
    // A guard against a hang only; the time that counts is the injected one.
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const auto [when, code] = ended.get();
    EXPECT_EQ(when, 5000 + kClosedSaverEndMs);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(kClosedSaverEndMs, 300);
}

// A teardown that ends in time disarms the deadline: the process then ends
// by itself and is never ended from outside.
TEST(SaverKit, ADeadlineDisarmedInTimeNeverEndsTheProcess) {
    TDeadlineWorld world;
    world.HoldAt = 5200;
    auto ended = world.Ended.get_future();
    {
        TExitDeadline deadline = world.Make();
        deadline.Arm(kClosedSaverEndMs, 0);
        ASSERT_TRUE(world.WaitUntilHeld());
        deadline.Disarm();
        EXPECT_FALSE(deadline.Armed());
        world.Release();
        deadline.Arm(kClosedSaverEndMs, 0);  // too late to arm again
        EXPECT_FALSE(deadline.Armed());
    }
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_LT(world.Now.load(), 5000 + kClosedSaverEndMs);
}
