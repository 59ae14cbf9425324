// Moving a file without replacing one: within a folder, onto a name that is
// taken, from a name that is missing, and onto another file system.
#include "FileUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(MoveFileNoReplace, MovesOnlyOntoAFreeName) {
    TTempDir dir;
    WriteWholeFile(dir / "a", "first");
    EXPECT_TRUE(MoveFileNoReplace(dir / "a", dir / "b"));
    EXPECT_FALSE(FileExists(dir / "a"));
    EXPECT_EQ(ReadWholeFile(dir / "b"), "first");

    WriteWholeFile(dir / "c", "second");
    EXPECT_FALSE(MoveFileNoReplace(dir / "c", dir / "b"));
    EXPECT_EQ(ReadWholeFile(dir / "b"), "first");
    EXPECT_EQ(ReadWholeFile(dir / "c"), "second");

    EXPECT_FALSE(MoveFileNoReplace(dir / "missing", dir / "d"));
    EXPECT_FALSE(FileExists(dir / "d"));
    EXPECT_FALSE(MoveFileNoReplace(dir / "c", dir / "no/folder/d"));
    EXPECT_TRUE(FileExists(dir / "c"));
}

// The shared-memory folder is usually a file system of its own.
TEST(MoveFileNoReplace, CopiesAcrossFileSystems) {
    TTempDir dir;
    const std::string other = "/dev/shm/orvane-move-test-" + std::to_string(getpid());
    struct stat a {}, b {};
    if (stat("/dev/shm", &b) != 0 || stat(dir.Path().c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    WriteWholeFile(dir / "a", std::string(200000, 'x'));
    chmod((dir / "a").c_str(), 0640);
    ASSERT_TRUE(MoveFileNoReplace(dir / "a", other));
    EXPECT_FALSE(FileExists(dir / "a"));
    EXPECT_EQ(ReadWholeFile(other), std::string(200000, 'x'));
    struct stat s {};
    ASSERT_EQ(stat(other.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0640u);
    WriteWholeFile(dir / "b", "b");
    EXPECT_FALSE(MoveFileNoReplace(dir / "b", other));
    EXPECT_TRUE(FileExists(dir / "b"));
    DeleteFile(other);
}

}  // namespace
