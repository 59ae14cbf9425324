// The studio's settings file "GDStudio.ini", section "AVI": defaults, values
// written and read back, numbers in the INI forms, and a refused write.
#include "uGDConfig.h"

#include "Errors.h"
#include "FileUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The settings file in dir, with no other default.
TUserFile SettingsIn(const TTempDir& dir) { return TUserFile(dir / "GDStudio.ini"); }

void ExpectDefaults(const TGDConfig& c) {
    EXPECT_TRUE(c.GetAutoView());
    EXPECT_EQ(c.GetFPS(), 30);
    EXPECT_EQ(c.GetHeight(), 240);
    EXPECT_EQ(c.GetLength(), 10);
    EXPECT_TRUE(c.GetProportional());
    EXPECT_EQ(c.GetSizeIdx(), 0);
    EXPECT_EQ(c.GetWaterSpeed(), 6);
    EXPECT_TRUE(c.GetWeather());
    EXPECT_EQ(c.GetWidth(), 320);
    EXPECT_EQ(c.GetCodec(), "DIB");
}

}  // namespace

// The constructor without arguments uses the file in the user's studio folder, while Beside()
// names the one next to the executable. Only the paths are compared here, so no settings have to
// exist on the machine.
TEST(GDConfig, TheUsersFileWithTheProgramsAsDefault) {
    EXPECT_EQ(TGDConfig().FileName(), GetUserStudioDir() + "GDStudio.ini");
    EXPECT_EQ(TGDConfig::DefaultFile().Beside(), ExtractFilePath(ExecutablePath()) + "GDStudio.ini");
    TTempDir dir;
    EXPECT_EQ(TGDConfig(SettingsIn(dir)).FileName(), dir / "GDStudio.ini");
}

TEST(GDConfig, DefaultsWithoutFileOrKeys) {
    TTempDir dir;
    ExpectDefaults(TGDConfig(SettingsIn(dir)));
    // An FPS of 12 outside "AVI" would come back as 12 if the section were ignored. "AVI" itself
    // is there but empty, so each key must fall back on its own.
    WriteWholeFile(dir / "GDStudio.ini", "[Other]\r\nFPS=12\r\n[AVI]\r\n");
    ExpectDefaults(TGDConfig(SettingsIn(dir)));
}

TEST(GDConfig, WritesEachKeyAtOnce) {
    TTempDir dir;
    // This store stays alive while the second one reads, so a write put off until destruction
    // would fail the test.
    TGDConfig c(SettingsIn(dir));
    c.SetAutoView(false);
    c.SetFPS(15);
    c.SetHeight(360);
    c.SetLength(99999);
    c.SetProportional(false);
    c.SetSizeIdx(2);
    c.SetWaterSpeed(12);
    c.SetWeather(false);
    c.SetWidth(640);
    c.SetCodec("MJPG");

    // A second store over the same file reads what the first wrote.
    const TGDConfig d(SettingsIn(dir));
    EXPECT_FALSE(d.GetAutoView());
    EXPECT_EQ(d.GetFPS(), 15);
    EXPECT_EQ(d.GetHeight(), 360);
    EXPECT_EQ(d.GetLength(), 99999);
    EXPECT_FALSE(d.GetProportional());
    EXPECT_EQ(d.GetSizeIdx(), 2);
    EXPECT_EQ(d.GetWaterSpeed(), 12);
    EXPECT_FALSE(d.GetWeather());
    EXPECT_EQ(d.GetWidth(), 640);
    EXPECT_EQ(d.GetCodec(), "MJPG");
    // The keys stand in the order of the setter calls above, so moving a call means changing this
    // text too.
    EXPECT_EQ(ReadWholeFile(dir / "GDStudio.ini"),
              "[AVI]\r\nAutoView=0\r\nFPS=15\r\nHeight=360\r\nLength=99999\r\nProportional=0\r\nSizeIdx=2\r\n"
              "WaterSpeed=12\r\nWeather=0\r\nWidth=640\r\nCodec=MJPG\r\n");
}

TEST(GDConfig, NumbersInTheIniForms) {
    struct TCase {
        const char* text;
        int32_t fps;   // read as FPS (default 30)
        // A number other than 0 is true, even -3. Unreadable text gives the default, so only "0"
        // reads as false here.
        bool weather;  // read as Weather (default true)
    } cases[] = {
        {"26", 26, true}, {"$1A", 26, true}, {"0x1A", 26, true}, {" 7 ", 7, true}, {"-3", -3, true},
        {"0", 0, false},  {"abc", 30, true}, {"", 30, true},     {"1A", 30, true}, {"$", 30, true},
    };
    TTempDir dir;
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.text);
        // "$1A" and "0x1A" are hexadecimal, 1 * 16 + 10 = 26; "1A" has no prefix and counts as
        // unreadable.
        WriteWholeFile(dir / "GDStudio.ini", std::string("[AVI]\r\nFPS=") + tc.text + "\r\nWeather=" + tc.text + "\r\n");
        const TGDConfig c(SettingsIn(dir));
        EXPECT_EQ(c.GetFPS(), tc.fps);
        EXPECT_EQ(c.GetWeather(), tc.weather);
    }
}

TEST(GDConfig, RefusedWriteSaysWhere) {
    TTempDir dir;
    // Going through a plain file fails for every user, whereas folder permissions would not stop
    // root.
    WriteWholeFile(dir / "plain", "");  // a file where the settings' folder should be
    TGDConfig c(TUserFile(dir / "plain/GDStudio.ini"));
    try {
        c.SetCodec("MJPG");
        FAIL() << "the write did not fail";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + c.FileName());
    }
    // The refused value is not kept in memory either: the getter still gives the default.
    EXPECT_EQ(c.GetCodec(), "DIB");
}
