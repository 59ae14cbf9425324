// What the creator hands to outside programs (the designer's project, the
// installer script and its texts): names of the creator run's own, and a
// creator started later removes only what ended runs handed over and no
// program they started still holds.
#include "TempFiles.h"
#include "TestSupport.h"
#include "uCreatorFiles.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string RunName(const std::string& base, const std::string& extension, const TProcessTag& run) {
    return base + ".~" + std::to_string(run.Pid) + "-" + std::to_string(run.Start) + extension;
}

// What an earlier creator run left: its installer script, handed to a
// program it started (here one that waits), and its designer's project,
// handed to nobody. The run has ended; the program it started runs on.
struct TEndedRun {
    std::string Script, Project;
    qint64 Program = 0;
};

TEndedRun RunThatEndedAndStartedAProgram(const std::string& creatorDir) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    const pid_t run = ::fork();
    if (run == 0) {
        ::close(fds[0]);
        TEndedRun left{InstallerScriptFile(creatorDir), DesignerProjectFile(creatorDir), 0};
        WriteWholeFile(left.Script, "[Setup]\r\n");
        WriteWholeFile(left.Project, "project");
        {
            const TFileHold hold(left.Script);
            QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("30")}, {}, &left.Program);
        }
        const std::string report = left.Script + "\n" + left.Project + "\n" + std::to_string(left.Program);
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[1024];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) report.append(buf, size_t(n));
    ::close(fds[0]);
    ::waitpid(run, nullptr, 0);
    TEndedRun left;
    const size_t a = report.find('\n'), b = report.find('\n', a + 1);
    if (a == std::string::npos || b == std::string::npos) return left;
    left.Script = report.substr(0, a);
    left.Project = report.substr(a + 1, b - a - 1);
    left.Program = std::stoll(report.substr(b + 1));
    return left;
}

}  // namespace

TEST(CreatorHandOver, EachRunHasNamesOfItsOwn) {
    const std::string dir = "/x/Velmora/OVCreatorPro/";
    const TProcessTag run = OwnProcessTag();
    EXPECT_EQ(DesignerProjectFile(dir), dir + RunName("~OUI", ".ovc", run));
    EXPECT_EQ(InstallerScriptFile(dir), dir + RunName("OVinstaller", ".txt", run));
    EXPECT_EQ(InstallerLicenceFile(dir), dir + RunName("OVCEULA", ".rtf", run));
    EXPECT_EQ(InstallerReadmeFile(dir), dir + RunName("OVCReadme", ".rtf", run));
}

// A creator started while the installer compiler of an earlier one still
// runs leaves the compiler its script, also when that creator has ended;
// once the compiler is done, the next start removes it.
TEST(CreatorHandOver, AStartRemovesOnlyWhatNoRunningProgramHolds) {
    TTempDir dir;
    const std::string creatorDir = dir.Path().string() + "/";
    const TEndedRun ended = RunThatEndedAndStartedAProgram(creatorDir);
    ASSERT_GT(ended.Program, 0) << "the program could not be started";
    // This run's own, and files that are no hand-over.
    WriteWholeFile(InstallerScriptFile(creatorDir), "this run's script");
    for (const char* other : {"OVCreator.ini", "Warnings.txt", "OVinstaller.txt"})
        WriteWholeFile(creatorDir + other, "kept");

    RemoveHandedOverFiles(creatorDir);
    EXPECT_TRUE(fs::exists(ended.Script)) << "the started program still holds it";
    EXPECT_FALSE(fs::exists(ended.Project)) << "nobody holds it and its run has ended";
    EXPECT_TRUE(fs::exists(InstallerScriptFile(creatorDir)));
    for (const char* other : {"OVCreator.ini", "Warnings.txt", "OVinstaller.txt"})
        EXPECT_TRUE(fs::exists(creatorDir + other)) << other;

    // The program ends: its hold goes with it (whoever reaps it, and when).
    ::kill(pid_t(ended.Program), SIGKILL);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        RemoveHandedOverFiles(creatorDir);
        if (!fs::exists(ended.Script)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_FALSE(fs::exists(ended.Script));
    EXPECT_TRUE(fs::exists(InstallerScriptFile(creatorDir)));
}
