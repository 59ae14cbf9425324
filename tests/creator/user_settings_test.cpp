/*
 * Checks the per-user settings of a screensaver: where their file lies, when it is used, and how
 * it is read and written. Paths are tested as plain strings, while the other tests work on a real
 * Sea.ini in a temporary folder. There, values read from the file are laid over those the caller
 * already holds, so the starting values matter as much as the file's text. The picture index and
 * the list of unchecked pictures share that file but have their own calls.
 */
#include "FileUtil.h"
#include "Folders.h"
#include "TestSupport.h"
#include "uUserSettings.h"

#include <gtest/gtest.h>

TEST(UserSettings, FileNameAndWhenItIsUsed) {
    // The own file repeats the program's whole absolute path below this folder, so programs of one
    // name in different folders keep separate settings.
    const std::string user = GetUserDataDir() + "Velmora/Screensavers";
    const struct {
        const char* Program;
        const char* Beside;
    } names[] = {
        {"/opt/shows/My.Beach.scr", "/opt/shows/My.Beach.ini"},
        {"/opt/shows/Beach Saver.scr", "/opt/shows/Beach Saver.ini"},
        {"/opt/shows.d/OVCSaver", "/opt/shows.d/OVCSaver.ini"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(UserSettingsFileOf(n.Program).Beside(), n.Beside);
        EXPECT_EQ(UserSettingsFileOf(n.Program).Own(), user + n.Beside);
    }
    // The extension .scr is enough in either letter case; for Sea.exe it takes the argument "/c",
    // and "/C:123" does not count.
    const struct {
        const char* Name;
        const char* Arg;
        bool InUse;
    } cases[] = {
        {"/x/Sea.scr", "", true},  {"/x/Sea.SCR", "/S", true}, {"/x/Sea.exe", "/c", true},
        {"/x/Sea.exe", "", false}, {"/x/Sea", "/S", false},    {"/x/Sea.scr.exe", "/C:123", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UserSettingsInUse(c.Name, c.Arg), c.InUse) << c.Name << " " << c.Arg;
}

TEST(UserSettings, KeysOverlayTheProjectsValuesAndBadOnesAreIgnored) {
    TTempDir dir;
    const TUserSettingsFile file(TUserFile(dir / "Sea.ini"));
    TUserSettings values;
    values.Speed = 7;
    values.Duration = 45;
    file.Read(values);  // no file: every value stays
    EXPECT_EQ(values.Speed, 7);
    EXPECT_FALSE(file.Exists());

    WriteWholeFile(dir / "Sea.ini",
                   "[Setting]\r\nImageSize=3\r\nImageMode=-1\r\nSpeed=25\r\nSound=0\r\nMusic=2\r\nTransition=x\r\n"
                   "Duration=0\r\nDirectX=0\r\nDirectXQuality=9\r\n");
    // Starts afresh with Speed 7 and Transition off, so a refused key shows as the caller's value
    // kept: Speed=25 leaves 7, Transition=x leaves false.
    values = TUserSettings();
    values.ImageSize = 1;
    values.Speed = 7;
    values.Transition = false;
    file.Read(values);
    EXPECT_EQ(values.ImageSize, 1);
    EXPECT_EQ(values.ImageMode, 0);
    EXPECT_EQ(values.Speed, 7);
    EXPECT_FALSE(values.Sound);
    EXPECT_TRUE(values.Music);
    EXPECT_FALSE(values.Transition);
    EXPECT_EQ(values.Duration, 1);
    EXPECT_FALSE(values.DirectX);
    EXPECT_EQ(values.DirectXQuality, 1);

    // A file of favourites only changes nothing else.
    WriteWholeFile(dir / "Sea.ini", "[Files]\r\n1=\r\n4=\r\n04=\r\nx=\r\n-2=\r\n");
    const TUserSettings before = values;
    file.Read(values);
    EXPECT_EQ(values.Speed, before.Speed);
    EXPECT_EQ(values.Duration, before.Duration);
    // Of the five keys only 1 and 4 come back: "04" adds no second 4, and "x" and "-2" are
    // dropped.
    EXPECT_EQ(file.ReadUnchecked(), (std::vector<int32_t>{1, 4}));
}

TEST(UserSettings, IndexOutsideThePicturesCountsAsZero) {
    TTempDir dir;
    const TUserSettingsFile file(TUserFile(dir / "Sea.ini"));
    EXPECT_EQ(file.ReadIndex(5), 0);
    // With 5 pictures the valid indexes are 0 to 4, so a stored 5 or -1 reads as 0.
    for (const auto& [stored, expected] : {std::pair{3, 3}, std::pair{4, 4}, std::pair{5, 0}, std::pair{-1, 0}}) {
        file.WriteIndex(stored);
        EXPECT_EQ(file.ReadIndex(5), expected) << stored;
    }
    file.WriteIndex(2);
    EXPECT_EQ(file.ReadIndex(0), 0);
}

TEST(UserSettings, WritesKeysInOrderAndKeepsOtherSections) {
    TTempDir dir;
    WriteWholeFile(dir / "Sea.ini", "[Other]\r\nKeep=yes\r\n[Files]\r\n7=\r\n");
    const TUserSettingsFile file(TUserFile(dir / "Sea.ini"));
    TUserSettings v;
    v.ImageSize = 2;
    v.ImageMode = 3;
    v.Speed = 12;
    v.Music = false;
    v.Duration = 60;
    file.Write(v);
    file.WriteIndex(4);
    // Replaces the whole section: the old 7 goes, and [Files] moves behind [Setting].
    file.WriteUnchecked({1, 4});
    EXPECT_EQ(ReadWholeFile(dir / "Sea.ini"),
              "[Other]\r\nKeep=yes\r\n\r\n"
              "[Setting]\r\nImageSize=2\r\nImageMode=3\r\nSpeed=12\r\nSound=1\r\nMusic=0\r\nTransition=1\r\n"
              "Duration=60\r\nDirectX=1\r\nDirectXQuality=1\r\nIndex=4\r\n\r\n"
              "[Files]\r\n1=\r\n4=\r\n\r\n");
    TUserSettings back;
    file.Read(back);
    EXPECT_EQ(back.ImageMode, 3);
    EXPECT_FALSE(back.Music);
    file.WriteUnchecked({});
    EXPECT_TRUE(file.ReadUnchecked().empty());
}
