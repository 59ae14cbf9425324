// The creator's command-line tool as a user runs it: exit codes, messages,
// and no input that makes it crash.
#include "TestSupport.h"
#include "uCreatorProject.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TRun {
    int ExitCode = -1;  // -1 when it did not exit normally
    std::string Out, Err;
};

TRun RunTool(const TTempDir& dir, const std::vector<std::string>& args) {
    const std::string tool = BinaryDir() + "/tools/creator_tool";
    const std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv = {const_cast<char*>(tool.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    TRun r;
    if (WIFEXITED(status)) r.ExitCode = WEXITSTATUS(status);
    r.Out = ReadWholeFile(out);
    r.Err = ReadWholeFile(err);
    return r;
}

}  // namespace

TEST(CreatorTool, ResavesAProjectByteForByteAndDumpsItsParts) {
    TTempDir dir(true);
    TOVCProject p;
    p.FileList.Add("/shows/a.jpg", true);
    p.Setting.ProductName = "Shows";
    p.UISetting.UIFile = "/gui/x.oui";
    p.SaveToFile(dir / "in.ovc");

    const TRun resave = RunTool(dir, {"ovc-resave", dir / "in.ovc", dir / "out.ovc"});
    EXPECT_EQ(resave.ExitCode, 0) << resave.Err;
    EXPECT_EQ(ReadWholeFile(dir / "out.ovc"), ReadWholeFile(dir / "in.ovc"));

    const TRun dump = RunTool(dir, {"ovc-dump", dir / "in.ovc"});
    EXPECT_EQ(dump.ExitCode, 0);
    EXPECT_EQ(dump.Out, "; file list\n" + p.FileList.GetText() + "; settings\n" + p.Setting.GetText() +
                            "; user interface\n" + p.UISetting.GetText());
}

TEST(CreatorTool, DumpsTheCoolBlueWindows) {
    TTempDir dir;
    const std::string oui = SourceDir() + "/creator-runtime/GUI/CoolBlue.oui";
    const TRun dump = RunTool(dir, {"oui-dump", oui});
    EXPECT_EQ(dump.ExitCode, 0) << dump.Err;
    EXPECT_EQ(dump.Out.rfind("windows: 2\n", 0), 0u);
    EXPECT_NE(dump.Out.find("Picture.Data = binary 3138 bytes, picture 32 x 32"), std::string::npos);
    EXPECT_NE(dump.Out.find("'btnAbout': kind 1 (Show window), 'About', ' ', ' '"), std::string::npos);

    const TRun prepare = RunTool(dir, {"oui-prepare", oui, " about "});
    EXPECT_EQ(prepare.ExitCode, 0) << prepare.Err;
    EXPECT_EQ(prepare.Out.rfind("object About: TfmOVConfigWindow\r\n", 0), 0u);
}

TEST(CreatorTool, BadInputEndsWithAPlainMessage) {
    TTempDir dir(true);
    WriteWholeFile(dir / "empty", "");
    WriteWholeFile(dir / "text", "3\r\n1\r\nnot a designed-window file\r\n");
    std::string noise;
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
    EXPECT_EQ(ReadWholeFile(dir / "noise"), noise);
    EXPECT_EQ(RunTool(dir, {"ovc-dump"}).ExitCode, 2);
    EXPECT_EQ(RunTool(dir, {"no-such-command", "x"}).ExitCode, 2);
}

TEST(CreatorTool, RendersADesignedWindowAtItsClientSize) {
    TTempDir dir;
    const std::string oui = SourceDir() + "/creator-runtime/GUI/CoolBlue.oui";
    const TRun main = RunTool(dir, {"render-form", oui, "MainWindow", dir / "main.png"});
    ASSERT_EQ(main.ExitCode, 0) << main.Err;
    const QImage shot(QString::fromStdString(dir / "main.png"));
    ASSERT_EQ(shot.size(), QSize(560, 430));
    EXPECT_EQ(shot.pixelColor(300, 5), QColor(0x1C, 0x54, 0xA0));
    const TRun about = RunTool(dir, {"render-form", oui, "about", dir / "about.png"});
    ASSERT_EQ(about.ExitCode, 0) << about.Err;
    EXPECT_EQ(QImage(QString::fromStdString(dir / "about.png")).size(), QSize(360, 200));
}

TEST(CreatorTool, RenderFormFailuresLeaveTheTargetAlone) {
    TTempDir dir;
    const std::string oui = SourceDir() + "/creator-runtime/GUI/CoolBlue.oui";
    WriteWholeFile(dir / "badform.oui", "1\r\n3\r\nobject W: TForm\r\n  Left 5\r\nend\r\n0\r\n0\r\n");
    WriteWholeFile(dir / "huge.oui", "1\r\n4\r\nobject W: TForm\r\n  ClientWidth = 30000\r\n  ClientHeight = 30000\r\nend\r\n0\r\n0\r\n");
    WriteWholeFile(dir / "old.png", "old");
    const struct {
        std::vector<std::string> Args;
        const char* Says;
    } cases[] = {
        {{"render-form", oui, "Settings", dir / "old.png"}, "holds no window named \"Settings\""},
        {{"render-form", dir / "badform.oui", "W", dir / "old.png"}, "cannot be built: Line 2: '=' expected"},
        {{"render-form", dir / "huge.oui", "W", dir / "old.png"}, "too large"},
        {{"render-form", dir / "missing.oui", "W", dir / "old.png"}, "Cannot open file"},
        {{"render-form", oui, "About", dir / "no-folder/x.png"}, "could not be saved"},
    };
    for (const auto& c : cases) {
        const TRun r = RunTool(dir, c.Args);
        EXPECT_EQ(r.ExitCode, 1) << c.Args[2];
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    }
    EXPECT_EQ(ReadWholeFile(dir / "old.png"), "old");
    EXPECT_EQ(RunTool(dir, {"render-form", oui, "About"}).ExitCode, 2);
}
