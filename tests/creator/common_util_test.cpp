#include "ContainerBytes.h"
#include "FileUtil.h"
#include "Folders.h"
#include "TestSupport.h"
#include "uCommonUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(CommonUtil, ExtractFileBaseName) {
    const struct {
        const char* Path;
        const char* Base;
    } cases[] = {
        {"/shows/Beach.ovc", "Beach."},
        {"/shows/a.b.ovc", "a.b."},
        {"C:\\Shows\\Beach.ovc", "Beach."},
        {"/shows.d/Beach", ""},
        {"Beach.", ""},
        {"", ""},
        {".ovc", "."},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractFileBaseName(c.Path), c.Base) << c.Path;
}

TEST(CommonUtil, StrToIntReportsTheText) {
    EXPECT_EQ(StrToInt(" 42 "), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("$10"), 16);
    for (const char* bad : {"", " ", "4x", "99999999999"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

TEST(CommonUtil, WriteContainerReplacesTheTargetByTheContainerAlone) {
    TTempDir dir;
    WriteWholeFile(dir / "a", "hello");
    WriteWholeFile(dir / "b", "");
    WriteWholeFile(dir / "p.ovc", "an older and longer file that must not stay in front");
    WriteContainer("", dir / "p.ovc", {dir / "a", dir / "b"});
    EXPECT_EQ(ReadWholeFile(dir / "p.ovc"), ShiftedMarker() + Int32Bytes(2) + Int32Bytes(5) + "hello" + Int32Bytes(0));

    // With a source: its bytes first, the container behind its last byte.
    WriteWholeFile(dir / "runtime", "PROGRAM");
    WriteContainer(dir / "runtime", dir / "saver.scr", {dir / "a"});
    EXPECT_EQ(ReadWholeFile(dir / "saver.scr"), "PROGRAM" + ShiftedMarker() + Int32Bytes(1) + Int32Bytes(5) + "hello");
}

TEST(CommonUtil, AFailedWriteKeepsTheOldFile) {
    TTempDir dir;
    WriteWholeFile(dir / "p.ovc", "old project");
    WriteWholeFile(dir / "a", "hello");
    EXPECT_THROW(WriteContainer("", dir / "p.ovc", {dir / "a", dir / "missing"}), EInOutError);
    EXPECT_EQ(ReadWholeFile(dir / "p.ovc"), "old project");

    // An input of 2 GB or more cannot be a record (sizes are 32-bit): the
    // message names it. A sparse file costs no disk.
    const std::string big = dir / "big.bin";
    WriteWholeFile(big, "");
    ASSERT_EQ(truncate(big.c_str(), int64_t(1) << 31), 0);
    try {
        WriteContainer("", dir / "p.ovc", {dir / "a", big});
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(big), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadWholeFile(dir / "p.ovc"), "old project");
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "p.ovc" || name == "a" || name == "big.bin") << "left behind: " << name;
    }
}

TEST(CommonUtil, ReadContainerWritesAsManyRecordsAsNames) {
    TTempDir dir;
    for (const char* n : {"1", "2", "3"}) WriteWholeFile(dir / n, std::string("record ") + n);
    WriteContainer("", dir / "c", {dir / "1", dir / "2", dir / "3"});
    int64_t offset = 0;
    int32_t count = 0;
    ASSERT_TRUE(FindContainerMarker(dir / "c", offset, count));
    EXPECT_EQ(offset, 13);
    EXPECT_EQ(count, 3);

    ReadContainer(dir / "c", {dir / "x", dir / "y"});
    EXPECT_EQ(ReadWholeFile(dir / "x"), "record 1");
    EXPECT_EQ(ReadWholeFile(dir / "y"), "record 2");

    WriteWholeFile(dir / "plain", "no container here");
    offset = count = 77;
    EXPECT_FALSE(FindContainerMarker(dir / "plain", offset, count));
    EXPECT_EQ(offset, 77);
    ReadContainer(dir / "plain", {dir / "z"});
    EXPECT_FALSE(fs::exists(dir / "z"));
}

TEST(CommonUtil, ExpandLongFileName) {
    TTempDir dir;
    fs::create_directories(dir.Path() / "sub");
    WriteWholeFile(dir / "sub/Beach Saver.scr", "x");
    const std::string full = (dir.Path() / "sub/Beach Saver.scr").string();
    EXPECT_EQ(ExpandLongFileName(full), full);
    EXPECT_EQ(ExpandLongFileName((dir.Path() / "sub/../sub/./Beach Saver.scr").string()), full);
    EXPECT_EQ(ExpandLongFileName((dir.Path() / "sub/missing.scr").string()), "");
    EXPECT_EQ(ExpandLongFileName((dir.Path() / "sub").string()), "");
    EXPECT_EQ(ExpandLongFileName((dir.Path() / "sub/*.scr").string()), "");
    EXPECT_EQ(ExpandLongFileName((dir.Path() / "sub/Beach?Saver.scr").string()), "");
    EXPECT_EQ(ExpandLongFileName(""), "");

    const fs::path old = fs::current_path();
    fs::current_path(dir.Path());
    EXPECT_EQ(ExpandLongFileName("sub/Beach Saver.scr"), full);
    fs::current_path(old);
}

TEST(CommonUtil, AppTempDirNameIsTheProgramNameCutAtItsFirstDot) {
    EXPECT_EQ(AppTempDirName("/opt/shows/My.Show.scr"), "My");
    EXPECT_EQ(AppTempDirName("OVCSaver"), "OVCSaver");
    EXPECT_EQ(AppTempDirName("./Sea.exe"), "Sea");
    EXPECT_EQ(AppTempDirName("/opt/.hidden"), "OVCreator");
}

TEST(CommonUtil, AppTempDirIsPrivateToTheProcessAndStaysTheSame) {
    TTempDir sandbox(true);
    const std::string dir = GetAppTempDir();
    ASSERT_EQ(dir.back(), '/');
    EXPECT_EQ(dir.rfind(GetTempDir(), 0), 0u) << dir;
    // Named after the program and the process: two copies of one program
    // never share it.
    EXPECT_EQ(ExtractFileName(dir.substr(0, dir.size() - 1)).rfind("common_util_test.~", 0), 0u) << dir;
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(GetAppTempDir(), dir);

    // Files in it keep it; an empty one is removed and made anew on demand.
    WriteWholeFile(dir + "kept", "x");
    RemoveAppTempDir();
    EXPECT_TRUE(DirectoryExists(dir));
    DeleteFile(dir + "kept");
    RemoveAppTempDir();
    EXPECT_FALSE(DirectoryExists(dir));
    EXPECT_TRUE(DirectoryExists(GetAppTempDir()));
}
