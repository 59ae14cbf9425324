// Replacing a file the user may lose (TSafeFileWriter, WriteFileAtomic):
// the temporary file's name, symbolic links at the target, and targets the
// user may not write.
#include "Errors.h"
#include "FileUtil.h"
#include "SafeFile.h"
#include "TestSupport.h"
#include "uProjectExtractor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <functional>
#include <filesystem>

namespace fs = std::filesystem;

namespace {


}  // namespace

// The temporary name adds to the target's: a name near the folder's limit
// must still be writable, and the temporary file goes when it is done.
TEST(SafeFile, TemporaryNamesFitTheFolderNameLimit) {
    TTempDir dir;
    const long limit = pathconf(dir.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 20);
    for (const size_t length : {size_t(240), size_t(250), size_t(limit)}) {
        const std::string name(length - 4, 'n');
        const std::string path = dir / (name + ".ini");
        WriteFileAtomic(path, "first");
        WriteFileAtomic(path, "second");  // replacing too
        EXPECT_EQ(ReadWholeFile(path), "second") << length;
        TSafeFileWriter abandoned(path);
        abandoned.Write("x", 1);
        EXPECT_LE(fs::path(abandoned.TempPath()).filename().string().size(), size_t(limit));
        EXPECT_EQ(fs::path(abandoned.TempPath()).parent_path(), dir.Path());
        abandoned.Abandon();
        EXPECT_EQ(FolderEntries(dir.Path().string()), std::vector<std::string>{name + ".ini"}) << length;
        fs::remove(path);
    }
}

// A link whose file does not exist yet is written through like any other:
// the link stays and its file is made, wherever the link leads.
TEST(SafeFile, ADanglingLinkIsWrittenThrough) {
    TTempDir dir;
    fs::create_directories(dir / "real");
    fs::create_symlink("real/settings.ini", dir / "relative.ini");         // relative to the link's folder
    fs::create_symlink(dir / "real/absolute.ini", dir / "absolute.ini");
    fs::create_symlink("relative.ini", dir / "chain.ini");                 // a link to the first link
    const struct {
        const char* Link;
        const char* File;
    } cases[] = {{"relative.ini", "real/settings.ini"}, {"absolute.ini", "real/absolute.ini"}, {"chain.ini", "real/settings.ini"}};
    for (const auto& c : cases) {
        WriteFileAtomic(dir / c.Link, std::string("through ") + c.Link);
        EXPECT_TRUE(fs::is_symlink(dir / c.Link)) << c.Link;
        EXPECT_EQ(ReadWholeFile(dir / c.File), std::string("through ") + c.Link);
    }
    EXPECT_EQ(FolderEntries(dir / "real"), (std::vector<std::string>{"absolute.ini", "settings.ini"}));

    // A link into a folder that does not exist: the write fails, the link stays.
    fs::create_symlink("gone/x.ini", dir / "nowhere.ini");
    EXPECT_THROW(WriteFileAtomic(dir / "nowhere.ini", "x"), EInOutError);
    EXPECT_TRUE(fs::is_symlink(dir / "nowhere.ini"));
    // A loop of links is no file to write.
    fs::create_symlink("loop-b.ini", dir / "loop-a.ini");
    fs::create_symlink("loop-a.ini", dir / "loop-b.ini");
    EXPECT_THROW(WriteFileAtomic(dir / "loop-a.ini", "x"), EInOutError);
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop-b.ini"));
}

// Replacing by rename ignores the target's own mode: a read-only file in a
// writable folder must be refused before anything is written.
TEST(SafeFile, ATargetTheUserMayNotWriteStaysAsItIs) {
    TTempDir dir;
    const std::string path = dir / "locked.ovp";
    WriteWholeFile(path, "precious");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    try {
        WriteFileAtomic(path, "replaced");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), EACCES);
    }
    EXPECT_EQ(ReadWholeFile(path), "precious");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(FolderEntries(dir.Path().string()), std::vector<std::string>{"locked.ovp"});  // no temporary file
    // A link to it is refused the same way; a writable file is replaced.
    fs::create_symlink(path, dir / "link.ovp");
    EXPECT_THROW(WriteFileAtomic(dir / "link.ovp", "replaced"), EInOutError);
    EXPECT_EQ(ReadWholeFile(path), "precious");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    WriteFileAtomic(dir / "link.ovp", "replaced");
    EXPECT_EQ(ReadWholeFile(path), "replaced");
}

// A read-only file system is said as such, with the file's name, whether
// the file is replaced, made or built: the system's own reason stays.
TEST(SafeFile, AReadOnlyFileSystemKeepsItsOwnReason) {
    TTempDir dir;
    WriteWholeFile(dir / "ReadOnly.ovp", "project");
    WriteWholeFile(dir / "Sea.scr", "screensaver");
    WriteWholeFile(dir / "part.res", "part");
    const struct {
        const char* Case;
        std::string Path;
        std::function<void()> Write;
    } cases[] = {
        {"replaced", dir / "ReadOnly.ovp", [&] { WriteFileAtomic(dir / "ReadOnly.ovp", "new"); }},
        {"made", dir / "New.ovp", [&] { WriteFileAtomic(dir / "New.ovp", "new"); }},
        {"built", dir / "Sea.scr", [&] { WritePayloadFiles(dir / "Sea.scr", {dir / "part.res"}); }},
    };
    for (const auto& c : cases) {
        std::string said;
        if (!RunWithReadOnlyFolder(dir.Path().string(), [&] {
                try {
                    c.Write();
                    return std::string("written");
                } catch (const EInOutError& e) {
                    return std::string(e.what());
                }
            }, said))
            GTEST_SKIP() << "no read-only mount can be made here";
        EXPECT_NE(said.find("\"" + c.Path + "\""), std::string::npos) << c.Case << ": " << said;
        EXPECT_NE(said.find(std::strerror(EROFS)), std::string::npos) << c.Case << ": " << said;
    }
    EXPECT_EQ(ReadWholeFile(dir / "ReadOnly.ovp"), "project");
}
