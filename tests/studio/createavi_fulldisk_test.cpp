// The video export dialog on a disk that fills up: the build runs in a child
// process whose file-size limit (RLIMIT_FSIZE, SIGXFSZ ignored) stands in
// for a full disk. The child is forked before any Qt object exists and
// reports what the user saw (the messages) in a file.
#include "FCreateAVI.h"

#include "AviTestKit.h"
#include "ExportTestKit.h"
#include "IniFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace avitest;
using namespace exporttest;

namespace {

// In the child: builds a 320 x 240 video of the codec into path with the
// file-size limit, then writes the messages shown into report.
[[noreturn]] void BuildUnderLimit(const std::string& path, const std::string& settings, const std::string& codec,
                                  rlim_t limit, const std::string& report) {
    std::signal(SIGXFSZ, SIG_IGN);
    TTempDir system(true);
    EnsureApplication();
    TMessageRecorder messages;
    {
        TIniFile(settings + "/GDStudio.ini").WriteString("AVI", "Codec", codec);
        TStudioScene scene(640, 480);
        TfmCreateAVI dialog(nullptr, scene.Engine, TUserFile(settings + "/GDStudio.ini"));
        dialog.SetFileOpener([](const std::string&) { return true; });
        dialog.show();
        rlimit rl{};
        getrlimit(RLIMIT_FSIZE, &rl);
        const rlim_t hard = rl.rlim_max;
        rl.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &rl);
        CreateTo(&dialog, "Button4", path);
        WaitFor([&] { return !dialog.Building(); });
        rl.rlim_cur = hard;
        setrlimit(RLIMIT_FSIZE, &rl);
        dialog.close();
    }
    std::ofstream out(report, std::ios::binary);
    for (const std::string& text : messages.Texts) out << text << "\n--\n";
    out.close();
    _exit(0);
}

std::string RunBuild(const std::string& codec, rlim_t limit, TTempDir& target) {
    TTempDir settings;
    const std::string report = settings / "report.txt";
    const pid_t pid = fork();
    if (pid == 0) BuildUnderLimit(target / "video.avi", settings.Path().string(), codec, limit, report);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return ReadWholeFile(report);
}

const std::string kDiskError =
    "Building video failed.\r\nError message: disk error while writing file\r\nThis error can be due to:";

TEST(CreateAVIFullDisk, DiskErrorAndTheOldFileKept) {
    struct TCase {
        const char* codec;
        rlim_t limit;
    } cases[] = {
        {"DIB", 1000000},  // fails within a few uncompressed 320 x 240 frames
        {"MJPG", 60000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.codec);
        TTempDir target;
        WriteWholeFile(target / "video.avi", "old video");
        const std::string report = RunBuild(c.codec, c.limit, target);
        // The overwrite question, then the failure; no success.
        EXPECT_NE(report.find("already exists"), std::string::npos) << report;
        EXPECT_NE(report.find(kDiskError), std::string::npos) << report;
        EXPECT_EQ(report.find("successfully"), std::string::npos) << report;
        EXPECT_EQ(FilesIn(target.Path()), std::vector<std::string>{"video.avi"});
        EXPECT_EQ(ReadWholeFile(target / "video.avi"), "old video");
    }
}

}  // namespace
