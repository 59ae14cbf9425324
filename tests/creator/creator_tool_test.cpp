// The creator's command-line tool as a user runs it: exit codes, messages,
// and no input that makes it crash.
#include "ContainerBytes.h"
#include "ReadOnlyFolder.h"
#include "SaverBuildFixture.h"
#include "TestSupport.h"
#include "uCreatorProject.h"
#include "uBuildSaver.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the creator's tool as a separate process and checks its exit status, its two output streams
// and the files it writes. A test fills a temporary folder, passes paths in it to RunTool and
// compares the returned TRun with what it expects; the build tests also read the finished
// screensaver back into its parts. Because the tool has its own process, a crash in it fails a
// check and does not end the test program. The checks tell three statuses apart: 0 for done, 1 for
// input or a build that failed, 2 for a command line that is wrong.
struct TRun {
    int ExitCode = -1;  // -1 when it did not exit normally
    std::string Out, Err;
};

// Forks, points the child's output at two files in dir and starts the tool there. No shell is
// involved, so arguments with blanks or quotes arrive exactly as given. The next run in the same
// dir overwrites both files, which is why their contents are copied into the result.
TRun RunTool(const TTempDir& dir, const std::vector<std::string>& args) {
    const std::string tool = BinaryDir() + "/tools/creator_tool";
    const std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        // O_TRUNC empties what an earlier run left, so a test that runs the tool several times
        // never sees old output.
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(o, 1);
        dup2(e, 2);
        // execv wants pointers to non-const char but does not change the strings. The pointers
        // stay valid because tool and args outlive the call.
        std::vector<char*> argv = {const_cast<char*>(tool.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output the
        // child copied from the test program, and 127 matches none of the statuses the tests
        // expect.
        _exit(127);
    }
    int status = 0;
    // The output files are complete only once the child has ended, so this must come before they
    // are read.
    waitpid(pid, &status, 0);
    TRun r;
    // A tool killed by a signal leaves ExitCode at -1, so a crash also fails the tests that expect
    // status 1 or 2.
    if (WIFEXITED(status)) r.ExitCode = WEXITSTATUS(status);
    r.Out = ReadWholeFile(out);
    r.Err = ReadWholeFile(err);
    return r;
}

// A small creator project, saved at path.
TOVCProject SavedShows(const std::string& path) {
    TOVCProject p;
    p.FileList.Add("/shows/a.jpg", true);
    p.Setting.ProductName = "Shows";
    p.UISetting.UIFile = "/gui/x.oui";
    p.SaveToFile(path);
    // Handed back so that a caller can compare the tool's output with the texts of the very
    // project that was saved.
    return p;
}

}  // namespace

TEST(CreatorTool, ResavesAProjectByteForByteAndDumpsItsParts) {
    TTempDir dir(true);
    const TOVCProject p = SavedShows(dir / "in.ovc");

    const TRun resave = RunTool(dir, {"ovc-resave", dir / "in.ovc", dir / "out.ovc"});
    EXPECT_EQ(resave.ExitCode, 0) << resave.Err;
    EXPECT_EQ(ReadWholeFile(dir / "out.ovc"), ReadWholeFile(dir / "in.ovc"));

    const TRun dump = RunTool(dir, {"ovc-dump", dir / "in.ovc"});
    EXPECT_EQ(dump.ExitCode, 0);
    // Compared as a whole: the three parts in this order, each under its heading, and nothing
    // before, between or after them.
    EXPECT_EQ(dump.Out, "; file list\n" + p.FileList.GetText() + "; settings\n" + p.Setting.GetText() +
                            "; user interface\n" + p.UISetting.GetText());
}

TEST(CreatorTool, DumpsTheCoolBlueWindows) {
    TTempDir dir;
    const std::string oui = SourceDir() + "/creator-runtime/GUI/CoolBlue.oui";
    const TRun dump = RunTool(dir, {"oui-dump", oui});
    EXPECT_EQ(dump.ExitCode, 0) << dump.Err;
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the text.
    EXPECT_EQ(dump.Out.rfind("windows: 2\n", 0), 0u);
    EXPECT_NE(dump.Out.find("Picture.Data = binary 3138 bytes, picture 32 x 32"), std::string::npos);
    EXPECT_NE(dump.Out.find("'btnAbout': kind 1 (Show window), 'About', ' ', ' '"), std::string::npos);

    // The blanks and the small letter are deliberate: " about " has to find the window named
    // About.
    const TRun prepare = RunTool(dir, {"oui-prepare", oui, " about "});
    EXPECT_EQ(prepare.ExitCode, 0) << prepare.Err;
    EXPECT_EQ(prepare.Out.rfind("object About: TfmOVConfigWindow\r\n", 0), 0u);
}

TEST(CreatorTool, BadInputEndsWithAPlainMessage) {
    TTempDir dir(true);
    WriteWholeFile(dir / "empty", "");
    WriteWholeFile(dir / "text", "3\r\n1\r\nnot a designed-window file\r\n");
    std::string noise;
    // Gives the same bytes on every run: 0, 138, 25 and so on, repeating after 251. They include
    // NUL, line breaks and values above 127.
    for (int i = 0; i < 4000; ++i) noise += char((i * 7919) % 251);
    WriteWholeFile(dir / "noise", noise);
    WriteWholeFile(dir / "badform.oui", "1\r\n3\r\nobject W: TForm\r\n  Left 5\r\nend\r\n0\r\n0\r\n");
    const struct {
        std::vector<std::string> Args;
        const char* Says;
    } cases[] = {
        {{"ovc-dump", dir / "missing.ovc"}, "does not exist"},
        {{"ovc-dump", dir / "empty"}, "holds no file container"},
        {{"ovc-dump", dir / "noise"}, "holds no file container"},
        {{"ovc-resave", dir / "text", dir / "out.ovc"}, "holds no file container"},
        {{"ovc-resave", dir / "noise", dir / "out.ovc"}, "holds no file container"},
        {{"oui-dump", dir / "missing.oui"}, "Cannot open file"},
        {{"oui-dump", dir / "text"}, "List index out of bounds"},
        {{"oui-dump", dir / "noise"}, "is not a valid integer value"},
        {{"oui-dump", dir / "empty"}, "List index out of bounds (0)"},
        {{"oui-dump", dir / "badform.oui"}, "Line 2: '=' expected"},
        {{"oui-prepare", dir / "badform.oui", "Other"}, "holds no window named \"Other\""},
        {{"oui-prepare", dir / "text", "W"}, "cannot be read"},
    };
    for (const auto& c : cases) {
        const TRun r = RunTool(dir, c.Args);
        EXPECT_EQ(r.ExitCode, 1) << c.Args[0] << " " << c.Args[1];
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    }
    // The noise file was input to a dump and a resave; neither may have changed it.
    EXPECT_EQ(ReadWholeFile(dir / "noise"), noise);
    // A missing argument and an unknown command both give 2, which keeps wrong usage apart from
    // the bad input above.
    EXPECT_EQ(RunTool(dir, {"ovc-dump"}).ExitCode, 2);
    EXPECT_EQ(RunTool(dir, {"no-such-command", "x"}).ExitCode, 2);
}

// A project the reader refuses (the creator refuses it too) is neither
// dumped nor saved: its message, status 1, and the file stays as it was,
// also when it is saved over itself.
TEST(CreatorTool, RefusesADamagedProjectAndWritesNothing) {
    TTempDir dir(true);
    const std::string list = SavedShows(dir / "good.ovc").FileList.GetText();
    const std::string good = ReadWholeFile(dir / "good.ovc");
    // Each case breaks a different thing: a first record that declares 2147483647 bytes with only
    // the list behind it, a file short of its last 40 bytes, a good file whose first 17 bytes are
    // replaced by the marker and a count of 4, and a count of 3 followed by twelve zero bytes.
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"first record declares 2 GB", ShiftedMarker() + Int32Bytes(3) + Int32Bytes(INT32_MAX) + list},
        {"cut in the settings", good.substr(0, good.size() - 40)},
        {"count 4", ShiftedMarker() + Int32Bytes(4) + good.substr(17)},
        {"no file list", ShiftedMarker() + Int32Bytes(3) + std::string(3 * 4, '\0')},
    };
    for (const auto& c : cases) {
        const std::string file = dir / "damaged.ovc";
        WriteWholeFile(file, c.Bytes);
        // Source and target are the same file, so a tool that opened its target for writing before
        // it had accepted the project would destroy the input.
        const TRun resave = RunTool(dir, {"ovc-resave", file, file});
        EXPECT_EQ(resave.ExitCode, 1) << c.Name;
        EXPECT_NE(resave.Err.find("cannot be opened"), std::string::npos) << c.Name << ": " << resave.Err;
        EXPECT_EQ(ReadWholeFile(file), c.Bytes) << c.Name;
        const TRun dump = RunTool(dir, {"ovc-dump", file});
        EXPECT_EQ(dump.ExitCode, 1) << c.Name;
        // Output must be empty even where an early part could still be read, so the tool may print
        // only after the whole project is accepted.
        EXPECT_EQ(dump.Out, "") << c.Name;
    }
}

// A value holding a NUL byte is printed whole.
TEST(CreatorTool, DumpsValuesWithNulBytesWhole) {
    TTempDir dir(true);
    TOVCProject p;
    // The length is needed: 3 letters, the NUL and 5 letters make 9. Without it the string would
    // end at "Sea".
    p.Setting.ProductName = std::string("Sea\0Shore", 9);
    p.SaveToFile(dir / "nul.ovc");
    const TRun dump = RunTool(dir, {"ovc-dump", dir / "nul.ovc"});
    EXPECT_EQ(dump.ExitCode, 0) << dump.Err;
    // 12 characters of "ProductName=" and the 9 of the value make 21.
    EXPECT_NE(dump.Out.find(std::string("ProductName=Sea\0Shore", 21)), std::string::npos);
    EXPECT_NE(dump.Out.find("; user interface"), std::string::npos);
}

// The files left in a folder and every folder below it.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    // The iterator throws when the folder does not exist, so an empty result means a folder that
    // is there and holds no files. Empty subfolders are not reported.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (!entry.is_directory()) files.push_back(entry.path().string());
    return files;
}

TEST(CreatorToolBuild, BuildsASlideshowScreensaver) {
    TSaverBuildFixture f;
    f.Project.SaveToFile(f.Dir / "Sea.ovc");
    const std::string scr = f.Dir / "Sea.scr";
    const TRun run = RunTool(f.Dir, {"build", f.Dir / "Sea.ovc", scr});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "File Sea.scr succesfully created with 0 warnings.\n");

    const TBuiltSaver s = ReadBuiltSaver(scr, f.Dir);
    ASSERT_TRUE(s.HasPayload);
    // The program part must equal the template byte for byte; the build adds the show to it
    // without altering it.
    EXPECT_EQ(s.Program, f.TemplateBytes);
    EXPECT_EQ(s.RecordCount, 4);
    // Bare names only: nothing of this machine's folders travels.
    EXPECT_EQ(s.Names, (std::vector<std::string>{"OVImage0.jpg", "OVImage1.OVP", "OVImage2.bmp", "rain.wav",
                                                  "OVMusic0.mp3", "preview.jpg"}));
    EXPECT_EQ(s.ProjectRecord.find(f.Dir.Path().string()), std::string::npos);
    // Pictures are renamed by their position in the list and keep their extension, so b.OVP, the
    // second, becomes OVImage1.OVP. The contents are stored unchanged.
    EXPECT_EQ(s.Stored.at("OVImage0.jpg"), ReadWholeFile(f.Show("a.jpg")));
    EXPECT_EQ(s.Stored.at("OVImage1.OVP"), ReadWholeFile(f.Show("b.OVP")));
    EXPECT_EQ(s.Stored.at("OVImage2.bmp"), ReadWholeFile(f.Show("c.bmp")));
    EXPECT_EQ(s.Stored.at("rain.wav"), TestWave());
    EXPECT_EQ(s.Stored.at("OVMusic0.mp3"), ReadWholeFile(f.Show("x.mp3")));
    // The preview is decoded and not compared with a source file; what counts is its size in
    // pixels.
    TBitmap32 preview;
    LoadPictureFromMemory(reinterpret_cast<const uint8_t*>(s.Stored.at("preview.jpg").data()),
                          s.Stored.at("preview.jpg").size(), preview);
    EXPECT_EQ(preview.Width(), 152);
    EXPECT_EQ(preview.Height(), 112);
    EXPECT_EQ(s.WindowsRecord, ReadWholeFile(f.CoolBlue));

    const TOVCProject& p = s.Project;
    EXPECT_EQ(p.FileList.Files, (std::vector<std::string>{"OVImage0.jpg", "OVImage1.OVP", "OVImage2.bmp"}));
    // The second picture is unchecked, yet it is stored and listed, and its mark travels with it.
    EXPECT_EQ(p.FileList.Checked, (std::vector<std::string>{"TRUE", "FALSE", "TRUE"}));
    EXPECT_EQ(p.Setting.MusicFile, "OVMusic0.mp3;");
    EXPECT_EQ(p.Setting.PreviewFile, "preview.jpg");
    EXPECT_EQ(p.Setting.ProductName, "Sea");
    EXPECT_EQ(p.Setting.Duration, 12);
    EXPECT_EQ(p.UISetting.UIFile, "");
    // The joined text is empty only if all three settings are, so one check covers them.
    EXPECT_EQ(p.Setting.BuildFileName + p.Setting.BuildIcon + p.Setting.BuildInstall, "");

    EXPECT_FALSE(FileExists(f.CreatorDir + "Warnings.txt"));
    EXPECT_FALSE(FileExists(SaverWarningsPath()));
    struct stat st {};
    ASSERT_EQ(stat(scr.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    // Nothing is left in the temporary folder, and no temporary file beside
    // the screensaver.
    EXPECT_EQ(FilesBelow(f.Dir / "tmp"), std::vector<std::string>{});
    // Looks only at entries directly in the folder, but searches their whole path, so the test
    // folder's own name must not contain ".tmp" either.
    for (const auto& entry : std::filesystem::directory_iterator(f.Dir.Path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// Installed where the user cannot write: a build with a warning still
// builds, ends with status 0, and says the warning; the warnings file goes
// to the user's folder for the creator.
TEST(CreatorToolBuild, AReadOnlyCreatorFolderStillBuilds) {
    TSaverBuildFixture f;
    // The missing preview picture is the one cause of a warning here, hence the count of 1 below.
    f.Project.Setting.PreviewFile = f.Show("gone.jpg");
    f.Project.SaveToFile(f.Dir / "Sea.ovc");
    const std::string scr = f.Dir / "Sea.scr";
    // Has to stay in scope until the tool has run. Where such a folder cannot be made the test is
    // skipped with the reason.
    const TReadOnlyFolder readOnly(f.CreatorDir);
    if (!readOnly.Made()) GTEST_SKIP() << readOnly.Why();
    ASSERT_NE(access((f.CreatorDir + "Warnings.txt").c_str(), F_OK), 0);
    ASSERT_EQ(creat((f.CreatorDir + "probe").c_str(), 0600), -1);  // root cannot write there either
    const TRun run = RunTool(f.Dir, {"build", f.Dir / "Sea.ovc", scr});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    const std::string warning = "Settings-Preview : File '" + f.Show("gone.jpg") + "' not found.";
    EXPECT_EQ(run.Out, warning + "\nFile Sea.scr succesfully created with 1 warnings.\n");
    // Warnings belong to standard output; the error stream stays empty when the build succeeds.
    EXPECT_EQ(run.Err, "");
    EXPECT_TRUE(ReadBuiltSaver(scr, f.Dir).HasPayload);
    // The file ends its line with CR LF, while the same warning on standard output ends with LF
    // alone.
    EXPECT_EQ(ReadWholeFile(SaverWarningsPath()), warning + "\r\n");
}

TEST(CreatorToolBuild, WithoutTheTemplateTheOlderScreensaverStays) {
    TSaverBuildFixture f;
    f.Project.SaveToFile(f.Dir / "Sea.ovc");
    std::filesystem::remove(f.TemplatePath);
    WriteWholeFile(f.Dir / "Sea.scr", "an older screensaver");
    const TRun run = RunTool(f.Dir, {"build", f.Dir / "Sea.ovc", f.Dir / "Sea.scr"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "Build Sea.scr failed.\nFile OVCreatorPro.dat not found.\n");
    EXPECT_EQ(ReadWholeFile(f.Dir / "Sea.scr"), "an older screensaver");
    // The template is still gone, yet the status is 2 and not 1: the missing output argument is
    // noticed before any build is tried.
    EXPECT_EQ(RunTool(f.Dir, {"build", f.Dir / "Sea.ovc"}).ExitCode, 2);
}

TEST(CreatorTool, RendersADesignedWindowAtItsClientSize) {
    TTempDir dir;
    const std::string oui = SourceDir() + "/creator-runtime/GUI/CoolBlue.oui";
    const TRun main = RunTool(dir, {"render-form", oui, "MainWindow", dir / "main.png"});
    ASSERT_EQ(main.ExitCode, 0) << main.Err;
    const QImage shot(QString::fromStdString(dir / "main.png"));
    ASSERT_EQ(shot.size(), QSize(560, 430));
    // One pixel near the top edge shows that the window was really drawn; a blank picture of the
    // right size would pass the check above.
    EXPECT_EQ(shot.pixelColor(300, 5), QColor(0x1C, 0x54, 0xA0));
    const TRun about = RunTool(dir, {"render-form", oui, "about", dir / "about.png"});
    ASSERT_EQ(about.ExitCode, 0) << about.Err;
    EXPECT_EQ(QImage(QString::fromStdString(dir / "about.png")).size(), QSize(360, 200));
}

TEST(CreatorTool, RenderFormFailuresLeaveTheTargetAlone) {
    TTempDir dir;
    const std::string oui = SourceDir() + "/creator-runtime/GUI/CoolBlue.oui";
    WriteWholeFile(dir / "badform.oui", "1\r\n3\r\nobject W: TForm\r\n  Left 5\r\nend\r\n0\r\n0\r\n");
    // 30000 x 30000 is 900 million pixels, about 3.6 GB at four bytes each, so the size has to be
    // refused before a picture is made.
    WriteWholeFile(dir / "huge.oui", "1\r\n4\r\nobject W: TForm\r\n  ClientWidth = 30000\r\n  ClientHeight = 30000\r\nend\r\n0\r\n0\r\n");
    WriteWholeFile(dir / "old.png", "old");
    const struct {
        std::vector<std::string> Args;
        const char* Says;
    } cases[] = {
        {{"render-form", oui, "Settings", dir / "old.png"}, "holds no window named \"Settings\""},
        {{"render-form", dir / "badform.oui", "W", dir / "old.png"}, "cannot be built: Line 2: '=' expected"},
        {{"render-form", dir / "huge.oui", "W", dir / "old.png"}, "30000 x 30000 pixels: larger than a screen can be"},
        {{"render-form", dir / "missing.oui", "W", dir / "old.png"}, "Cannot open file"},
        {{"render-form", oui, "About", dir / "no-folder/x.png"}, "could not be saved"},
    };
    for (const auto& c : cases) {
        const TRun r = RunTool(dir, c.Args);
        EXPECT_EQ(r.ExitCode, 1) << c.Args[2];
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    }
    // Four of the five cases name this file as their target, so one look after the loop covers
    // them all.
    EXPECT_EQ(ReadWholeFile(dir / "old.png"), "old");
    EXPECT_EQ(RunTool(dir, {"render-form", oui, "About"}).ExitCode, 2);
}
