// Temporary files that never outlive their program for good: the process's
// tag in their names, removal on termination signals, and the removal of
// what programs that no longer run left behind.
#include "FileUtil.h"
#include "Folders.h"
#include "SafeFile.h"
#include "TempFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {


std::string TagText(const TProcessTag& tag) {
    return std::to_string(tag.Pid) + "-" + std::to_string(tag.Start);
}

// Another process of the test that runs until it is ended; its tag as it
// sees it itself.
class TOtherProcess {
public:
    TOtherProcess() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        FPid = ::fork();
        if (FPid == 0) {
            const TProcessTag tag = OwnProcessTag();
            (void)!::write(fds[1], &tag, sizeof tag);
            for (;;) ::pause();
        }
        ::close(fds[1]);
        if (::read(fds[0], &FTag, sizeof FTag) != ssize_t(sizeof FTag)) FTag = {};
        ::close(fds[0]);
    }
    ~TOtherProcess() { End(); }
    const TProcessTag& Tag() const { return FTag; }
    void End() {
        if (FPid <= 0) return;
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    TProcessTag FTag;
};

// The tag of a process that ran and has ended.
TProcessTag EndedProcessTag() {
    TOtherProcess other;
    const TProcessTag tag = other.Tag();
    other.End();
    return tag;
}

// Runs work in a child process; how it ended (waitpid's status).
int StatusOfChild(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST(TempFiles, TaggedNamesReadBackAndOthersAreNoTaggedNames) {
    const struct {
        const char* Name;
        bool Tagged;
        const char* Base;
        pid_t Pid;
        uint64_t Start;
        const char* Unique;
        const char* Extension;
    } cases[] = {
        {"lake.avi.~28058-4410-2.tmp", true, "lake.avi", 28058, 4410, "2", ".tmp"},
        {"~OUI.~12-34.ovc", true, "~OUI", 12, 34, "", ".ovc"},
        {"Many.~5-6-7", true, "Many", 5, 6, "7", ""},
        {"Sea.ini.~9-1-3.tmp.~9-1-4.tmp", true, "Sea.ini.~9-1-3.tmp", 9, 1, "4", ".tmp"},
        {"a.~1-2-3.tmp.~notes", true, "a", 1, 2, "3", ".tmp.~notes"},
        {"report.~lock.odt", false, "", 0, 0, "", ""},
        {"x.~12.tmp", false, "", 0, 0, "", ""},          // no start time
        {"x.~0-1-2.tmp", false, "", 0, 0, "", ""},       // no process has id 0
        {"x.~1-2-.tmp", false, "", 0, 0, "", ""},        // an empty counter
        {"x.~1-2-3_.tmp", false, "", 0, 0, "", ""},      // the tag runs into something else
        {"x~1-2-3.tmp", false, "", 0, 0, "", ""},        // no "." before "~"
        {"x.~99999999999-1-1.tmp", false, "", 0, 0, "", ""},  // no such process id
        {"notes.txt", false, "", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        const auto parts = ParseTaggedName(c.Name);
        ASSERT_EQ(parts.has_value(), c.Tagged) << c.Name;
        if (!parts) continue;
        EXPECT_EQ(parts->Base, c.Base) << c.Name;
        EXPECT_EQ(parts->Tag.Pid, c.Pid) << c.Name;
        EXPECT_EQ(parts->Tag.Start, c.Start) << c.Name;
        EXPECT_EQ(parts->Unique, c.Unique) << c.Name;
        EXPECT_EQ(parts->Extension, c.Extension) << c.Name;
    }
    // A name of this process carries its tag and a counter, cut to a limit.
    const std::string name = TaggedName(std::string(300, 'n'), ".tmp", 255);
    EXPECT_EQ(name.size(), 255u);
    const auto parts = ParseTaggedName(name);
    ASSERT_TRUE(parts);
    EXPECT_TRUE(parts->Tag == OwnProcessTag());
    EXPECT_NE(TaggedName("a", ".tmp"), TaggedName("a", ".tmp"));
    EXPECT_EQ(TaggedName("a", ".tmp", 255, true), "a.~" + TagText(OwnProcessTag()) + ".tmp");
}

// A process counts as running only while a process of its id that started
// at its start time runs: an id used again later is another process.
TEST(TempFiles, AProcessRunsWhileItsIdAndStartTimeMatch) {
    const TProcessTag own = OwnProcessTag();
    ASSERT_GT(own.Start, 0u) << "this system's /proc gives no start times";
    EXPECT_TRUE(ProcessRuns(own));
    EXPECT_FALSE(ProcessRuns({own.Pid, own.Start + 1})) << "an id used again";
    TOtherProcess other;
    ASSERT_GT(other.Tag().Pid, 0);
    EXPECT_TRUE(ProcessRuns(other.Tag()));
    EXPECT_FALSE(ProcessRuns({other.Tag().Pid, other.Tag().Start - 1}));
    other.End();
    EXPECT_FALSE(ProcessRuns(other.Tag()));
}

TEST(TempFiles, LeftoversGoOnlyWhenTheirProcessHasEndedAndNobodyHoldsThem) {
    TTempDir dir;
    const std::string ended = TagText(EndedProcessTag());
    const TProcessTag own = OwnProcessTag();
    const std::string reused = std::to_string(own.Pid) + "-" + std::to_string(own.Start + 1);
    TOtherProcess other;
    const std::string running = TagText(other.Tag());
    const fs::path d = dir.Path();

    const struct {
        std::string Name;
        bool Removed;
    } files[] = {
        {"lake.avi.~" + ended + "-2.tmp", true},
        {"lake.avi.~" + reused + "-3.tmp", true},       // its id now belongs to another process
        {"lake.avi.~" + running + "-4.tmp", false},     // its program runs
        {"lake.avi.~" + TagText(own) + "-5.tmp", false},  // this program's own
        {"held.ovp.~" + ended + "-6.tmp", false},       // a running program holds it
        {"~OUI.~" + ended + ".ovc", false},             // not a name the rule takes
        {"notes.txt", false},
        {"report.~lock.odt", false},
    };
    for (const auto& f : files) WriteWholeFile((d / f.Name).string(), "data");
    const TFileHold hold((d / ("held.ovp.~" + ended + "-6.tmp")).string());
    ASSERT_TRUE(hold.Holds());
    // Never a link, nor a folder where the rule takes files only, nor what
    // another user owns.
    fs::create_symlink(d / "notes.txt", d / ("link.~" + ended + "-7.tmp"));
    fs::create_directory(d / ("folder.~" + ended + "-8.tmp"));
    const bool root = getuid() == 0;
    if (root) {
        WriteWholeFile((d / ("theirs.~" + ended + "-9.tmp")).string(), "x");
        ASSERT_EQ(chown((d / ("theirs.~" + ended + "-9.tmp")).c_str(), 65534, 65534), 0);
    }

    EXPECT_EQ(RemoveLeftovers(d.string(), WriterLeftovers()), 2);
    for (const auto& f : files) EXPECT_EQ(fs::exists(d / f.Name), !f.Removed) << f.Name;
    EXPECT_TRUE(fs::is_symlink(d / ("link.~" + ended + "-7.tmp")));
    EXPECT_TRUE(fs::is_directory(d / ("folder.~" + ended + "-8.tmp")));
    EXPECT_EQ(ReadWholeFile((d / "notes.txt").string()), "data");
    if (root) {
        EXPECT_TRUE(fs::exists(d / ("theirs.~" + ended + "-9.tmp")));
    }

    // A rule that takes folders removes them with their content; a folder
    // still locked by its program stays.
    WriteWholeFile((d / ("folder.~" + ended + "-8.tmp") / "inside.jpg").string(), "x");
    const TLeftoverRule everything{nullptr, true};
    const TTempFolder live(d.string(), "Live");
    RemoveLeftovers(d.string(), everything);
    EXPECT_FALSE(fs::exists(d / ("folder.~" + ended + "-8.tmp")));
    EXPECT_TRUE(fs::is_directory(live.Path()));
    EXPECT_FALSE(fs::exists(d / ("~OUI.~" + ended + ".ovc")));
    EXPECT_TRUE(fs::exists(d / ("lake.avi.~" + running + "-4.tmp")));
}

// A write removes what programs that no longer run left beside its target,
// and its own temporary file carries its tag.
TEST(TempFiles, AWriteRemovesWhatEndedProgramsLeftInItsFolder) {
    TTempDir dir;
    const std::string left = "Sea.ini.~" + TagText(EndedProcessTag()) + "-1.tmp";
    WriteWholeFile(dir / left, "half a file");
    TSafeFileWriter writer(dir / "Other.ini");
    const auto parts = ParseTaggedName(fs::path(writer.TempPath()).filename().string());
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->Base, "Other.ini");
    EXPECT_EQ(parts->Extension, ".tmp");
    EXPECT_TRUE(parts->Tag == OwnProcessTag());
    writer.Write("x", 1);
    writer.Commit();
    EXPECT_EQ(FolderEntries(dir.Path().string()), std::vector<std::string>{"Other.ini"});
}

// SIGTERM, SIGINT and SIGHUP remove what the program was writing, then end
// it by the signal; an ignored signal stays ignored.
TEST(TempFiles, ATerminationSignalRemovesTheProgramsFilesAndEndsItByTheSignal) {
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        TTempDir dir(true);
        WriteWholeFile(dir / "Sea.ini", "old");
        const int status = StatusOfChild([&] {
            EndOnTerminationSignals();
            TSafeFileWriter writer(dir / "Sea.ini");
            writer.Write("new", 3);
            const TTempFile scratch = CreatePrivateTempFile("~OVPreview", ".OVP");
            const TTempFolder folder(GetTempDir(), "OVCSaver");
            WriteWholeFile(folder.Path() + "picture.jpg", "x");
            ::raise(s);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == s) << s << ": status " << status;
        EXPECT_EQ(FolderEntries(dir.Path().string()), (std::vector<std::string>{"Sea.ini", "programfiles", "run", "tmp", "userdata", "windows"}))
            << s;
        EXPECT_EQ(ReadWholeFile(dir / "Sea.ini"), "old") << s;
        EXPECT_TRUE(fs::is_empty(GetTempDir())) << s;
    }
    // Ignored (nohup): it stays ignored.
    const int status = StatusOfChild([] {
        std::signal(SIGHUP, SIG_IGN);
        EndOnTerminationSignals();
        ::raise(SIGHUP);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A program that ends through exit() removes its files; a child made by
// fork never removes the files of the program it was made from.
TEST(TempFiles, AnExitRemovesTheProcesssOwnFilesOnly) {
    TTempDir dir;
    const TTempFile parents(dir.Path().string(), "parent", ".tmp");
    const int status = StatusOfChild([&] {
        const TTempFile own(dir.Path().string(), "child", ".tmp");
        std::exit(fs::exists(own.Path()) ? 0 : 1);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(FolderEntries(dir.Path().string()), std::vector<std::string>{fs::path(parents.Path()).filename().string()});
}
