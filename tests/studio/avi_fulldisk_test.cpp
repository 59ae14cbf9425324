// A video that runs out of room: written in a child process whose file-size
// limit (RLIMIT_FSIZE, with SIGXFSZ ignored) stands in for a full disk.
// Whether the failure shows at a frame or at Close, it is "disk error while
// writing file", and neither a partial video nor a temporary file is left;
// the existing file of that name stays as it was.
#include "AVICompression.h"
#include "AviTestKit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace avitest;

namespace {

enum TOutcome { kComplete = 10, kFailedAtFrame = 11, kFailedAtClose = 12, kOther = 13 };

// In the child: writes count frames under the limit and exits with the outcome.
[[noreturn]] void WriteUnderLimit(const std::string& path, const std::string& codec, int count, rlim_t limit) {
    int outcome = kOther;
    try {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(kOther);
        TAVICompressor c;
        TAVIWriterOptions o = StudioVideoOptions(32, 32, 30, codec);
        if (c.Open(path, o) != 0) _exit(kOther);
        try {
            for (int i = 0; i < count; ++i) c.AddFrame(TestFrame(32, 32, i));
        } catch (const EAVIError& e) {
            const bool diskError = e.Code() == AVIERR_FILEWRITE && AVIErrorText(e.Code()) == "disk error while writing file";
            _exit(diskError && c.Close() == AVIERR_FILEWRITE ? kFailedAtFrame : kOther);
        }
        const int32_t r = c.Close();
        outcome = r == 0 ? kComplete : r == AVIERR_FILEWRITE ? kFailedAtClose : kOther;
    } catch (...) {
        outcome = kOther;
    }
    _exit(outcome);
}

int RunChild(const std::string& path, const std::string& codec, int count, rlim_t limit) {
    const pid_t pid = fork();
    if (pid == 0) WriteUnderLimit(path, codec, count, limit);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(AVIFullDisk, DiskErrorAndNoPartialFile) {
    const rlim_t limit = 60000;  // uncompressed 32 x 32 frames take 4 KB each
    std::set<int> seen;
    for (int count = 1; count <= 24; ++count) {
        SCOPED_TRACE(count);
        TTempDir dir;
        const std::string path = dir / "video.avi";
        WriteWholeFile(path, "old video");
        const int outcome = RunChild(path, "DIB", count, limit);
        seen.insert(outcome);
        ASSERT_TRUE(outcome == kComplete || outcome == kFailedAtFrame || outcome == kFailedAtClose) << outcome;
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"video.avi"});
        if (outcome == kComplete)
            EXPECT_EQ(ProbeVideo(path).StreamFrames, count);
        else
            EXPECT_EQ(ReadWholeFile(path), "old video");
    }
    // The limit falls inside the frames for some counts and inside the
    // file's index for others.
    EXPECT_TRUE(seen.count(kComplete));
    EXPECT_TRUE(seen.count(kFailedAtFrame));
    EXPECT_TRUE(seen.count(kFailedAtClose));
}

// A compressed video that fills the disk fails the same way.
TEST(AVIFullDisk, CompressedVideo) {
    TTempDir dir;
    const std::string path = dir / "video.avi";
    WriteWholeFile(path, "old video");
    const int outcome = RunChild(path, "MJPG", 400, 20000);
    EXPECT_TRUE(outcome == kFailedAtFrame || outcome == kFailedAtClose) << outcome;
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"video.avi"});
    EXPECT_EQ(ReadWholeFile(path), "old video");
}
