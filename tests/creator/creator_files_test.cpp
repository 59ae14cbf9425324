// Where the creator's files are read and written: the user's folder for the
// creator below the user's data folder, a user's copy of a file read before
// the one beside the creator, a user's setting before the creator's, key by
// key.
#include "FileUtil.h"
#include "Folders.h"
#include "IniFile.h"
#include "TestSupport.h"
#include "uCreatorFiles.h"
#include "uCreatorTools.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(CreatorFiles, TheUsersCopiesComeFirst) {
    TTempDir temp(true);
    const std::string program = temp / "program/";
    fs::create_directories(program);
    EXPECT_EQ(CreatorUserDir(), temp / "userdata/Velmora/OVCreatorPro/");
    EXPECT_FALSE(fs::exists(CreatorUserDir()));
    EXPECT_EQ(ForceCreatorUserDir(), CreatorUserDir());
    EXPECT_TRUE(fs::is_directory(CreatorUserDir()));

    // A whole file: the user's copy when there is one.
    EXPECT_EQ(CreatorFileToRead(program, kRecentFilesIni), program + kRecentFilesIni);
    WriteWholeFile(RecentFilesIniPath(), "[RecentFiles]\r\n");
    EXPECT_EQ(CreatorFileToRead(program, kRecentFilesIni), RecentFilesIniPath());

    // A setting: the user's file when it holds the key.
    TIniFile(program + "OVCreatorPro.ini").WriteString("Links", "HomePage", "https://example.org/");
    TIniFile(program + "OVCreatorPro.ini").WriteString("Tools", "Designer", "shipped-designer");
    TIniFile(CreatorIniPath()).WriteString("Tools", "InstallerCompiler", "true");
    struct TCase {
        const char* Section;
        const char* Key;
        std::string File;
    };
    for (const TCase& c : {TCase{"Links", "HomePage", program + "OVCreatorPro.ini"},
                           TCase{"Tools", "Designer", program + "OVCreatorPro.ini"},
                           TCase{"Tools", "InstallerCompiler", CreatorIniPath()}})
        EXPECT_EQ(CreatorSettingFile(program, c.Section, c.Key), c.File) << c.Key;
    EXPECT_EQ(FindCreatorTool(program, "InstallerCompiler").State, TToolState::Ready);
    EXPECT_EQ(FindCreatorTool(program, "Designer").Command, "shipped-designer");

    // The data folder of a program installed into it is the program's own.
    TEnvGuard env;
    env.Set("XDG_DATA_HOME", (temp / "programfiles").c_str());
    EXPECT_EQ(CreatorUserDir(), GetCreatorDir());
}
