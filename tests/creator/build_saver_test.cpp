// Building a slideshow screensaver: which files go in under which names, the
// warnings for those that cannot, and what a failed build leaves behind.
#include "SaverBuildFixture.h"
#include "uBuildSaver.h"
#include "uCreatorFiles.h"
#include "uCommonUtil.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(BuildSaver, MissingFilesGiveWarningsInTheOrderFound) {
    TSaverBuildFixture f;
    WriteProjectWithSounds(f.Show("b2.OVP"), {"nowhere.wav"});
    f.Project.FileList.Clear();
    for (const char* name : {"a.jpg", "missing.jpg", "b2.OVP", "c.bmp"}) f.Project.FileList.Add(f.Show(name), true);
    // The last track needs no ";"; an empty piece is no track.
    f.Project.Setting.MusicFile = f.Show("x.mp3") + ";;" + f.Show("gone.mp3");
    f.Project.Setting.PreviewFile = f.Show("nopreview.jpg");
    fs::create_directories(CreatorUserDir());
    WriteWholeFile(SaverWarningsPath(), "an old warning\r\n");

    const std::string scr = f.Dir / "Sea.scr";
    const TSaverBuildReport report = BuildSaverFile({}, scr, "", f.Project);

    // In the user's folder for the creator, not beside the creator.
    EXPECT_EQ(report.WarningsFile, SaverWarningsPath());
    EXPECT_EQ(report.WarningsError, "");
    EXPECT_FALSE(FileExists(f.CreatorDir + "Warnings.txt"));
    EXPECT_EQ(ReadWholeFile(SaverWarningsPath()),
              "Images : File '" + f.Show("missing.jpg") + "' not found.\r\n" +
                  "Sound : File '" + f.CreatorDir + "sounds/default.wav' that is used by '" + f.Show("b2.OVP") +
                  "' not found.\r\n" + "Music : File '" + f.Show("gone.mp3") + "' not found.\r\n" +
                  "Settings-Preview : File '" + f.Show("nopreview.jpg") + "' not found.\r\n");
    EXPECT_EQ(report.Warnings.size(), 4u);

    const TBuiltSaver s = ReadBuiltSaver(scr, f.Dir);
    EXPECT_EQ(s.Names, (std::vector<std::string>{"OVImage0.jpg", "OVImage1.OVP", "OVImage2.bmp", "OVMusic0.mp3"}));
    EXPECT_EQ(s.Stored.at("OVImage1.OVP"), ReadWholeFile(f.Show("b2.OVP")));
    EXPECT_EQ(s.Project.FileList.Files, (std::vector<std::string>{"OVImage0.jpg", "OVImage1.OVP", "OVImage2.bmp"}));
    EXPECT_EQ(s.Project.Setting.MusicFile, "OVMusic0.mp3;");
    EXPECT_EQ(s.Project.Setting.PreviewFile, "");
}

TEST(BuildSaver, SoundsAreStoredOnceAndOnlyWhenTheyAreWaveFiles) {
    TSaverBuildFixture f;
    const std::string common = GetCommonDir() + "Sounds/rain.wav";
    WriteWholeFile(f.CreatorDir + "chimes.wav", TestWave());
    WriteWholeFile(f.Show("notes.txt"), "RIFF but not a wave");
    ASSERT_EQ(mkfifo(f.Show("fifo.wav").c_str(), 0600), 0);
    fs::create_directories(f.Show("other"));
    WriteWholeFile(f.Show("other/rain.wav"), TestWave() + "louder");
    // A bare name not in the common folder is looked for in the creator's.
    WriteProjectWithSounds(f.Show("p1.OVP"), {"rain.wav", "chimes.wav"});
    WriteProjectWithSounds(f.Show("p2.OVP"), {common, f.Show("notes.txt"), f.Show("fifo.wav")});
    WriteProjectWithSounds(f.Show("p3.OVP"), {f.Show("other/rain.wav")});
    f.Project.FileList.Clear();
    for (const char* name : {"p1.OVP", "p2.OVP", "p3.OVP"}) f.Project.FileList.Add(f.Show(name), true);
    f.Project.Setting.MusicFile.clear();
    f.Project.Setting.PreviewFile.clear();

    const std::string scr = f.Dir / "Sea.scr";
    TSaverBuildReport report = BuildSaverFile({}, scr, "", f.Project);
    TBuiltSaver s = ReadBuiltSaver(scr, f.Dir);
    EXPECT_EQ(s.Names, (std::vector<std::string>{"OVImage0.OVP", "OVImage1.OVP", "OVImage2.OVP", "rain.wav",
                                                  "chimes.wav"}));
    EXPECT_EQ(s.Stored.at("rain.wav"), TestWave());
    // A file that is there but no wave sound is named; a special file counts
    // as missing.
    const std::string notWave =
        "Sound : File '" + f.Show("notes.txt") + "' that is used by '" + f.Show("p2.OVP") + "' is not a wave sound.";
    const std::string notFound = "Sound : File '" + f.CreatorDir + "sounds/default.wav' that is used by '" +
                                 f.Show("p2.OVP") + "' not found.";
    EXPECT_EQ(report.Warnings, (std::vector<std::string>{
                                       notWave,
                                       notFound,
                                       "Sound : File '" + f.Show("other/rain.wav") + "' that is used by '" +
                                           f.Show("p3.OVP") + "' has the same name as '" + common + "'.",
                                   }));

    // With the creator's default sound, a sound found nowhere plays that;
    // the file that is no wave sound is still named, nothing in its place.
    fs::create_directories(f.CreatorDir + "sounds");
    WriteWholeFile(f.CreatorDir + "sounds/default.wav", TestWave());
    f.Project.FileList.Clear();
    f.Project.FileList.Add(f.Show("p2.OVP"), true);
    report = BuildSaverFile({}, scr, "", f.Project);
    s = ReadBuiltSaver(scr, f.Dir);
    EXPECT_EQ(s.Names, (std::vector<std::string>{"OVImage0.OVP", "rain.wav", "default.wav"}));
    EXPECT_EQ(report.Warnings, std::vector<std::string>{notWave});
}

// A project made elsewhere may name any file of the user's as a picture,
// as music or as its designed windows: only what reads as such travels
// with the screensaver; anything else is left out and named in a warning.
TEST(BuildSaver, FilesThatAreNotOfTheirKindStayOut) {
    TSaverBuildFixture f;
    const std::string secret = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n";
    const std::string key = f.Dir / "id_rsa";
    WriteWholeFile(key, secret);
    WriteWholeFile(f.Show("notes.bmp"), "BM is how these notes begin, " + secret);
    WriteWholeFile(f.Show("key.OVP"), secret);
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                      2, 2, 0x44, 1, 0, 0x3B};
    WriteWholeFile(f.Show("d.gif"), std::string(gif.begin(), gif.end()));
    WriteWholeFile(f.Show("y.wma"), std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16));
    f.Project.FileList.Clear();
    for (const std::string& entry : {f.Show("a.jpg"), key, f.Show("notes.bmp"), f.Show("key.OVP"), f.Show("d.gif")})
        f.Project.FileList.Add(entry, true);
    f.Project.Setting.MusicFile = key + ";" + f.Show("x.mp3") + ";" + f.Show("y.wma") + ";" + f.Show("notes.bmp") + ";";
    f.Project.Setting.PreviewFile.clear();
    f.Project.UISetting.UIFile = key;

    const std::string scr = f.Dir / "Sea.scr";
    const TSaverBuildReport report = BuildSaverFile({}, scr, "", f.Project);
    EXPECT_EQ(report.Warnings, (std::vector<std::string>{
                                       "Images : File '" + key + "' is neither a picture nor a project.",
                                       "Images : File '" + f.Show("notes.bmp") + "' is neither a picture nor a project.",
                                       "Images : File '" + f.Show("key.OVP") + "' is neither a picture nor a project.",
                                       "Music : File '" + key + "' is not a music file.",
                                       "Music : File '" + f.Show("notes.bmp") + "' is not a music file.",
                                       "User Interface : File '" + key + "' is not a designed-window file.",
                                   }));
    const TBuiltSaver s = ReadBuiltSaver(scr, f.Dir);
    EXPECT_EQ(s.Names, (std::vector<std::string>{"OVImage0.jpg", "OVImage1.gif", "OVMusic0.mp3", "OVMusic1.wma"}));
    EXPECT_EQ(s.WindowsRecord, "0\r\n");
    EXPECT_EQ(ReadWholeFile(scr).find("b3BlbnNzaC1rZXktdjEAAAAA"), std::string::npos);
}

TEST(BuildSaver, ADesignedWindowFileWithoutFolderComesFromTheCreatorsGuiFolder) {
    TSaverBuildFixture f;
    fs::create_directories(f.CreatorDir + "GUI");
    WriteWholeFile(f.CreatorDir + "GUI/Blue.oui", ReadWholeFile(f.CoolBlue));
    f.Project.UISetting.UIFile = "Blue.oui";
    int steps = 0;
    BuildSaverFile([&] { ++steps; }, f.Dir / "Sea.scr", "", f.Project);
    EXPECT_EQ(ReadBuiltSaver(f.Dir / "Sea.scr", f.Dir).WindowsRecord, ReadWholeFile(f.CoolBlue));
    EXPECT_EQ(steps, BuildSaverStepCount(3));
    EXPECT_EQ(steps, 15);
}

TEST(BuildSaver, AFailedBuildKeepsTheOlderScreensaverAndLeavesNoTemporaryFile) {
    TSaverBuildFixture f;
    WriteWholeFile(f.Show("fake.jpg"), "not a picture");
    // A build that went through would warn about it.
    f.Project.FileList.Add(f.Show("missing.jpg"), true);
    const struct {
        const char* Case;
        std::function<void(TOVCProject&)> Change;
        std::string Target;
        std::string Says;
    } cases[] = {
        {"designed windows missing", [&](TOVCProject& p) { p.UISetting.UIFile = f.Show("none.oui"); },
         f.Dir / "Sea.scr", f.Show("none.oui")},
        {"no designed windows", [](TOVCProject& p) { p.UISetting.UIFile.clear(); }, f.Dir / "Sea.scr",
         "You have not selected a GUI file."},
        {"preview no picture", [&](TOVCProject& p) { p.Setting.PreviewFile = f.Show("fake.jpg"); },
         f.Dir / "Sea.scr", "The preview picture '" + f.Show("fake.jpg") + "' cannot be read"},
        {"no target folder", [](TOVCProject&) {}, f.Dir / "none/Sea.scr", f.Dir / "none/Sea.scr"},
    };
    fs::create_directories(CreatorUserDir());
    for (const auto& c : cases) {
        WriteWholeFile(f.Dir / "Sea.scr", "an older screensaver");
        WriteWholeFile(SaverWarningsPath(), "old\r\n");
        TOVCProject project = f.Project;
        c.Change(project);
        try {
            BuildSaverFile({}, c.Target, "", project);
            ADD_FAILURE() << c.Case << ": no error";
        } catch (const EOrvaneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << c.Case << ": " << e.what();
        }
        EXPECT_EQ(ReadWholeFile(f.Dir / "Sea.scr"), "an older screensaver") << c.Case;
        EXPECT_EQ(FilesIn(GetAppTempDir()), std::vector<std::string>{}) << c.Case;
        EXPECT_EQ(FilesIn(f.Dir.Path().string()), (std::vector<std::string>{"Sea.scr", "programfiles", "run",
                                                                            "shows", "tmp", "userdata", "windows"}))
            << c.Case;
        // The warnings of a failed build are not written.
        EXPECT_EQ(ReadWholeFile(SaverWarningsPath()).find("missing.jpg"), std::string::npos) << c.Case;
    }
}

// A temporary folder without room for the copy of the program template (a
// file-size limit stands in for a full disk): the message names the copy
// that could not be written and why, not the template.
TEST(BuildSaver, NoRoomForTheTemplatesCopyIsSaidAsSuch) {
    TSaverBuildFixture f;
    WriteWholeFile(f.TemplatePath, std::string(300000, 'p'));
    WriteWholeFile(f.Dir / "Sea.scr", "an older screensaver");
    std::string said;
    {
        const TFileSizeLimit full(100000);
        ASSERT_TRUE(full.Set());
        try {
            BuildSaverFile({}, f.Dir / "Sea.scr", "", f.Project);
        } catch (const EOrvaneError& e) {
            said = e.what();
        }
    }
    EXPECT_EQ(said, "Cannot write file \"" + GetAppTempDir() + "OVCreator.tmp\": File too large");
    EXPECT_EQ(ReadWholeFile(f.Dir / "Sea.scr"), "an older screensaver");
    EXPECT_EQ(FilesIn(GetAppTempDir()), std::vector<std::string>{});
}

// Where the warnings go never decides the build: a user's folder that
// cannot be made (a file stands in its way, which stops root too) costs
// only the warnings file; the screensaver is built and the warnings come
// back with the reason they were not written.
TEST(BuildSaver, WarningsThatCannotBeWrittenDoNotFailTheBuild) {
    TSaverBuildFixture f;
    f.Project.Setting.PreviewFile = f.Show("nopreview.jpg");
    WriteWholeFile(f.Dir / "blocked", "a file where the user's data folder would be");
    TEnvGuard env;
    env.Set("XDG_DATA_HOME", (f.Dir / "blocked").c_str());
    const std::string scr = f.Dir / "Sea.scr";
    const TSaverBuildReport report = BuildSaverFile({}, scr, "", f.Project);
    EXPECT_EQ(report.Warnings,
              std::vector<std::string>{"Settings-Preview : File '" + f.Show("nopreview.jpg") + "' not found."});
    EXPECT_EQ(report.WarningsFile, "");
    EXPECT_NE(report.WarningsError.find(CreatorUserDir()), std::string::npos) << report.WarningsError;
    EXPECT_TRUE(ReadBuiltSaver(scr, f.Dir).HasPayload);
    EXPECT_FALSE(FileExists(f.CreatorDir + "Warnings.txt"));
}

TEST(BuildSaver, TheProjectGivenIsNotChanged) {
    TSaverBuildFixture f;
    f.Project.Setting.PreviewFile = f.Show("nopreview.jpg");
    const std::string before = f.Project.FileList.GetText() + f.Project.Setting.GetText() + f.Project.UISetting.GetText();
    BuildSaverFile({}, f.Dir / "Sea.scr", "", f.Project);
    EXPECT_EQ(f.Project.FileList.GetText() + f.Project.Setting.GetText() + f.Project.UISetting.GetText(), before);
}

}  // namespace
