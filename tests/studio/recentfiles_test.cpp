// The recent-projects list "recent.ini": newest first, at most five CR LF
// lines, a path once, compared byte for byte.
#include "uRecentFiles.h"

#include "Errors.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(RecentFiles, AddsNewestFirstKeepsFiveAndMovesAListedPathUp) {
    const struct {
        std::vector<std::string> Added;
        std::string Expected;
    } cases[] = {
        {{"/p/a.ovp"}, "/p/a.ovp\r\n"},
        {{"/p/a.ovp", "/p/b.ovp"}, "/p/b.ovp\r\n/p/a.ovp\r\n"},
        {{"/1", "/2", "/3", "/4", "/5", "/6"}, "/6\r\n/5\r\n/4\r\n/3\r\n/2\r\n"},
        {{"/1", "/2", "/3", "/2"}, "/2\r\n/3\r\n/1\r\n"},                      // moved up, not twice
        {{"/1", "/2", "/3", "/4", "/5", "/1"}, "/1\r\n/5\r\n/4\r\n/3\r\n/2\r\n"},  // the oldest comes back first
        {{"/p/Lake.ovp", "/p/lake.ovp"}, "/p/lake.ovp\r\n/p/Lake.ovp\r\n"},     // two files on Linux
        {{"/1", "/bad\nname", "/bad\rname", ""}, "/1\r\n"},                     // cannot be a line
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const TRecentFiles recent(TUserFile(dir / "recent.ini"));
        for (const std::string& path : c.Added) recent.Add(path);
        EXPECT_EQ(ReadWholeFile(dir / "recent.ini"), c.Expected) << c.Added.back();
    }
}

TEST(RecentFiles, ReadsWhatIsThere) {
    TTempDir dir;
    const TRecentFiles recent(TUserFile(dir / "recent.ini"));
    EXPECT_TRUE(recent.Load().empty());  // no file: an empty list

    // Lines ended by LF alone, blank lines and a last line without an end.
    WriteWholeFile(dir / "recent.ini", "/a.ovp\n\r\n/b c.ovp\r\n/d.ovp");
    EXPECT_EQ(recent.Load(), (std::vector<std::string>{"/a.ovp", "/b c.ovp", "/d.ovp"}));
    recent.Add("/e.ovp");
    EXPECT_EQ(ReadWholeFile(dir / "recent.ini"), "/e.ovp\r\n/a.ovp\r\n/b c.ovp\r\n/d.ovp\r\n");
}

TEST(RecentFiles, AFileThatCannotBeWrittenRaisesAndStays) {
    TTempDir dir;
    WriteWholeFile(dir / "plain", "");
    const TRecentFiles fileInTheWay(TUserFile(dir / "plain/recent.ini"));
    EXPECT_THROW(fileInTheWay.Add("/a.ovp"), EOrvaneError);

    // A folder where the file should be: no list, and it stays a folder.
    std::filesystem::create_directory(dir / "recent.ini");
    const TRecentFiles folderInTheWay(TUserFile(dir / "recent.ini"));
    EXPECT_TRUE(folderInTheWay.Load().empty());
    EXPECT_THROW(folderInTheWay.Add("/b.ovp"), EOrvaneError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "recent.ini"));
}

}  // namespace
