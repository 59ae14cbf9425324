// What a program writes while it runs: the user's own folders, the user's
// copy of a file read before the one beside the program, a first write that
// starts from the program's copy, and a program folder that cannot be
// written.
#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "IniFile.h"
#include "ReadOnlyFolder.h"
#include "TestSupport.h"
#include "UserFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(UserFiles, TheUsersFoldersFollowTheDataFolder) {
    TEnvGuard env;
    env.Set("XDG_DATA_HOME", "/data");
    env.Set("ORVANE_PROGRAM_FILES", "/pf");  // programs elsewhere: the user's files stay the user's
    EXPECT_EQ(GetUserCommonDir(), "/data/Velmora/Common/");
    EXPECT_EQ(GetUserPlayerDir(), "/data/Velmora/Orvane/");
    EXPECT_EQ(GetUserStudioDir(), "/data/Velmora/GaldrinStudio/");
    EXPECT_EQ(GetUserCreatorDir(), "/data/Velmora/OVCreatorPro/");
    env.Set("ORVANE_PROGRAM_FILES", nullptr);  // installed into the user's data folder: the same folders
    EXPECT_EQ(GetUserStudioDir(), GetStudioDir());
    EXPECT_EQ(GetUserCommonDir(), GetCommonDir());

    const std::string cwd = fs::current_path().string();
    const struct {
        std::string Folder;
        std::string Expected;
    } savers[] = {
        {"/opt/savers/", "/data/Velmora/Screensavers/opt/savers/"},
        {"/opt/savers", "/data/Velmora/Screensavers/opt/savers/"},
        {"/opt/other/../savers/./", "/data/Velmora/Screensavers/opt/savers/"},
        {"/", "/data/Velmora/Screensavers/"},
        {"mine/", "/data/Velmora/Screensavers" + cwd + "/mine/"},
        {"./", "/data/Velmora/Screensavers" + cwd + "/"},
    };
    for (const auto& c : savers) EXPECT_EQ(GetUserSaverDir(c.Folder), c.Expected) << c.Folder;

    const TUserFile sea = ProgramSettingsFile("/opt/savers/Sea.scr");
    EXPECT_EQ(sea.Own(), "/data/Velmora/Screensavers/opt/savers/Sea.ini");
    EXPECT_EQ(sea.Beside(), "/opt/savers/Sea.ini");
}

TEST(UserFiles, TheUsersCopyIsReadFirstAndStartsFromTheDefault) {
    TTempDir temp;
    const std::string program = temp / "program/", user = temp / "user/deeper/";
    fs::create_directories(program);
    const TUserFile file(user, program, "Sea.ini");
    EXPECT_EQ(file.Own(), user + "Sea.ini");
    EXPECT_EQ(file.Beside(), program + "Sea.ini");

    // Nothing yet: the default is read, and a first write finds no default.
    EXPECT_EQ(file.ToRead(), file.Beside());
    EXPECT_EQ(file.ToWrite(), file.Own());
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_FALSE(fs::exists(file.Own()));

    // A default beside the program: read until the user writes; the first
    // write starts from it byte for byte, and the default stays.
    const std::string shipped = "; shipped\r\n[Config]\r\nSpeed=45\r\nSound=0\r\n";
    WriteWholeFile(file.Beside(), shipped);
    EXPECT_EQ(file.ToRead(), file.Beside());
    TIniFile(file.ToWrite()).WriteString("Config", "Speed", "200");
    EXPECT_EQ(file.ToRead(), file.Own());
    EXPECT_EQ(ReadWholeFile(file.Own()), "; shipped\r\n[Config]\r\nSpeed=200\r\nSound=0\r\n");
    EXPECT_EQ(ReadWholeFile(file.Beside()), shipped);
    // Later writes go on from the user's copy.
    TIniFile(file.ToWrite()).WriteString("Config", "Sound", "1");
    EXPECT_EQ(ReadWholeFile(file.Own()), "; shipped\r\n[Config]\r\nSpeed=200\r\nSound=1\r\n");

    // One file for both (the default install): nothing is copied.
    const TUserFile same(program, program, "Sea.ini");
    EXPECT_EQ(same.ToWrite(), program + "Sea.ini");
    EXPECT_EQ(ReadWholeFile(program + "Sea.ini"), shipped);

    // A folder that cannot be made.
    WriteWholeFile(temp / "plain", "x");
    EXPECT_THROW(TUserFile(temp / "plain/Sea.ini").ToWrite(), EInOutError);
}

TEST(UserFiles, AUsersKeyWinsOverTheProgramsKey) {
    TTempDir temp;
    const TUserFile file(temp / "user/", temp / "program/", "Tools.ini");
    fs::create_directories(temp / "program");
    TIniFile(file.Beside()).WriteString("Tools", "Designer", "shipped");
    TIniFile(file.Beside()).WriteString("Tools", "Compiler", "shipped");
    EXPECT_EQ(file.ForKey("Tools", "Designer"), file.Beside());  // no user's copy
    TIniFile(file.ToWrite()).WriteString("Tools", "Compiler", "mine");
    TIniFile(file.Own()).DeleteKey("Tools", "Designer");
    EXPECT_EQ(file.ForKey("Tools", "Compiler"), file.Own());
    EXPECT_EQ(file.ForKey("Tools", "Designer"), file.Beside());
    EXPECT_EQ(file.ForKey("Links", "HomePage"), file.Beside());
}

// A program folder mounted read-only, which stops root too: the user's copy
// is written, the program's stays as it came.
TEST(UserFiles, AReadOnlyProgramFolderKeepsItsDefault) {
    TTempDir temp;
    const std::string program = temp / "program/";
    fs::create_directories(program);
    WriteWholeFile(program + "Sea.ini", "[Config]\r\nSpeed=45\r\n");
    const TReadOnlyFolder readOnly(program);
    if (!readOnly.Made()) GTEST_SKIP() << readOnly.Why();
    ASSERT_NE(access(program.c_str(), W_OK), 0);

    const TUserFile file(temp / "user/", program, "Sea.ini");
    TIniFile(file.ToWrite()).WriteString("Config", "Speed", "200");
    EXPECT_EQ(TIniFile(file.ToRead()).ReadInteger("Config", "Speed", 0), 200);
    EXPECT_EQ(ReadWholeFile(program + "Sea.ini"), "[Config]\r\nSpeed=45\r\n");
    EXPECT_THROW(TIniFile(file.Beside()).WriteString("Config", "Speed", "1"), EInOutError);
}
