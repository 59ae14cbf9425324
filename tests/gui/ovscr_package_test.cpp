// Project packages: the name line, the copy of the project part, and the
// installer form that writes the project, adds it to the playlist and tells
// a running settings window.
#include "FInstallProject.h"
#include "Folders.h"
#include "ProjectPackage.h"
#include "ReloadMessage.h"
#include "TestSupport.h"
#include "GuiTestKit.h"
#include "uConfig.h"
#include "uOVProject.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A real project file's bytes.
std::string ProjectBytes(const TTempDir& dir) {
    // Builds a small picture of one colour with a mask of the same size, saves it and reads the
    // bytes back. The title is what the install test looks for after loading the installed copy.
    // The file "made.ovp" stays behind in dir, which matters to a test that lists that folder.
    TProject project;
    project.Picture.SetSize(16, 12);
    project.Picture.Clear(Color32(30, 90, 160));
    project.Mask.SetSize(16, 12);
    project.Title = "Lake";
    const std::string path = dir / "made.ovp";
    project.SaveToFile(path);
    return ReadWholeFile(path);
}

// A package is nothing but the name line followed directly by the project's bytes. The caller
// passes the line end as part of nameLine, so leaving it out makes a package that was cut inside
// its first line.
std::string MakePackage(const TTempDir& dir, const std::string& fileName, const std::string& nameLine,
                        const std::string& project) {
    const std::string path = dir / fileName;
    WriteWholeFile(path, nameLine + project);
    return path;
}

// Files in a folder other than the ones named.
struct TInstallFixture : ::testing::Test {
    TInstallFixture() {
        EnsureApplication();
        // Kept with its trailing slash, so tests can append a file name directly. It is a folder
        // of its own below dir, apart from the packages and "made.ovp", so it starts empty and a
        // listing shows just what an installation left there.
        Target = (dir / "chosen") + "/";
        fs::create_directories(Target);
        Project = ProjectBytes(dir);
        // Replaces the folder dialog for every form, as the chooser is static. It answers with
        // Target at once and records the caption it was given.
        TfmProjectInstall::SetFolderChooser(
            [this](QWidget*, const QString& title, const QString&) {
                ChooserTitle = title;
                return QString::fromStdString(Target);
            });
    }
    // The chooser captured this fixture, so it has to be taken out before the fixture is gone; a
    // later form would otherwise call into a destroyed object.
    ~TInstallFixture() override { TfmProjectInstall::SetFolderChooser(nullptr); }

    // Shows the form, chooses the folder with "&Change" and returns it.
    std::unique_ptr<TfmProjectInstall> ShowForm(const std::string& package) {
        // The returned form still holds the folder it proposes by itself; a test that wants Target
        // clicks Button3 afterwards. A package that cannot be read is already reported by the time
        // this returns.
        auto form = std::make_unique<TfmProjectInstall>(package);
        form->show();
        QApplication::processEvents();
        return form;
    }
    static QLineEdit* Edit(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(name); }
    static void Click(QWidget* form, const char* name) {
        form->findChild<QPushButton*>(name)->click();
        QApplication::processEvents();
    }

    TTempDir dir{true};
    std::string Target;
    std::string Project;
    QString ChooserTitle;
    // Tests read here what the form reported, and fill Answers before the click that makes the
    // form ask a question.
    TMessageRecorder messages;
};

}  // namespace

TEST(ProjectPackage, ProposedNames) {
    // The name is what follows the last "/" or "\", without control characters and with its last
    // extension replaced by ".ovp". So "Lake.v2.dat" loses only ".dat", and "/etc/passwd" becomes
    // "passwd.ovp". If no name is left, as with ".." or "folder/", the result is empty and no
    // extension is added.
    const std::pair<const char*, const char*> cases[] = {
        {"Lake.ovp", "Lake.ovp"},
        {"Lake.OVP", "Lake.ovp"},
        {"Lake.ovi", "Lake.ovp"},
        {"Lake.v2.dat", "Lake.v2.ovp"},
        {"NoDot", "NoDot.ovp"},
        {"My Lake.ovp", "My Lake.ovp"},
        {"../evil.ovp", "evil.ovp"},
        {"..\\..\\Windows\\evil.ovp", "evil.ovp"},
        {"/etc/passwd", "passwd.ovp"},
        {"C:\\Files\\lake.ovp", "lake.ovp"},
        {"bad\x01name.ovp", "badname.ovp"},
        {"..", ""},
        {"folder/", ""},
        {"", ""},
    };
    for (const auto& [line, proposed] : cases) EXPECT_EQ(ProposedProjectFileName(line), proposed) << line;
}

TEST(ProjectPackage, NameLineAndProjectPart) {
    TTempDir dir;
    const std::string project = ProjectBytes(dir);
    const std::string pkg = MakePackage(dir, "a.ovi", "Sunset Lake.ovp\r\n", project);
    EXPECT_EQ(ReadPackageNameLine(pkg), "Sunset Lake.ovp");
    CopyPackageProject(pkg, dir / "out.ovp");
    EXPECT_EQ(ReadWholeFile(dir / "out.ovp"), project);  // starts right after the line feed

    const std::string lf = MakePackage(dir, "b.ovi", "x.ovp\n", project);
    EXPECT_EQ(ReadPackageNameLine(lf), "x.ovp");
    // 4096 characters is the longest name line that is accepted; the next test has one of 4097
    // refused.
    const std::string longest = MakePackage(dir, "c.ovi", std::string(4096, 'n') + "\n", project);
    EXPECT_EQ(ReadPackageNameLine(longest), std::string(4096, 'n'));
}

// What is no package, or holds no project that loads, is refused with its
// reason; nothing is written and the name line is never read on for ever.
TEST(ProjectPackage, WhatHoldsNoLoadableProjectIsRefused) {
    TTempDir dir{true};
    const std::string project = ProjectBytes(dir);
    // Two sources on which a plain read would not end: a pipe that nobody writes to keeps its
    // reader waiting, and /dev/zero goes on for ever without a line feed. Both must be refused
    // promptly, or this test hangs.
    ASSERT_EQ(mkfifo((dir / "pipe.ovi").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.ovi");
    struct Row {
        const char* name;
        std::string bytes;    // written unless the file was made above
        bool nameLineReads;   // the name line alone is fine
    };
    // Holds a zero byte in the middle, so the string made from it below is given its length. The -
    // 1 leaves out the terminating zero.
    static const char kGarbage[] = "\x13\x37random bytes\xff\x00 of no project";
    const Row rows[] = {
        {"garbage.ovi", "garbage.ovp\n" + std::string(kGarbage, sizeof kGarbage - 1), true},
        {"empty.ovi", "empty.ovp\n", true},
        {"cut.ovi", "cut.ovp\n" + project.substr(0, 100), true},
        {"long.ovi", std::string(4097, 'n') + "\n" + project, false},
        {"pipe.ovi", "", false},
        {"zero.ovi", "", false},
    };
    const std::string target = dir / "keep.ovp";
    // The target exists beforehand with known text, so a refused package that had already emptied
    // or replaced it would be noticed.
    WriteWholeFile(target, "OLD PROJECT");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string pkg = dir / r.name;
        // Empty bytes mark the pipe and the link made above. Writing to the pipe would wait for a
        // reader, so those rows are left as they are.
        if (!r.bytes.empty()) WriteWholeFile(pkg, r.bytes);
        if (r.nameLineReads) EXPECT_NO_THROW(ReadPackageNameLine(pkg));
        else EXPECT_THROW(ReadPackageNameLine(pkg), EOrvaneError);
        // Caught by hand instead of with EXPECT_THROW because the text counts too: the message
        // must name the package, so the user knows which file was refused.
        try {
            CopyPackageProject(pkg, target);
            ADD_FAILURE() << "installed";
        } catch (const EOrvaneError& e) {
            EXPECT_NE(std::string(e.what()).find(pkg), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadWholeFile(target), "OLD PROJECT");
    }
    EXPECT_TRUE(FolderEntries(GetTempDir()).empty()) << "nothing staged is left";
}

TEST(ProjectPackage, ACutPackageOrAFailedReadLeavesTheTargetAlone) {
    TTempDir dir;
    const std::string target = dir / "keep.ovp";
    WriteWholeFile(target, "OLD PROJECT");
    // No line feed follows the name, so the name line never ends and there is no project part.
    // Reading the name and copying the project both fail with the package error, while a file that
    // does not exist gives the input/output error instead.
    const std::string cut = MakePackage(dir, "cut.ovi", "Lake.ovp", "");
    EXPECT_THROW(ReadPackageNameLine(cut), EPackageError);
    EXPECT_THROW(CopyPackageProject(cut, target), EPackageError);
    EXPECT_THROW(CopyPackageProject(dir / "missing.ovi", target), EInOutError);
    // A folder cannot be read as a file.
    fs::create_directories(dir / "dir.ovi");
    EXPECT_THROW(CopyPackageProject(dir / "dir.ovi", target), EOrvaneError);
    EXPECT_EQ(ReadWholeFile(target), "OLD PROJECT");
    // The whole folder is compared, so a leftover under any name would show. The packages here are
    // made without ProjectBytes, which would have added its "made.ovp" to the list.
    EXPECT_EQ(FolderEntries(dir.Path().string()),
              (std::vector<std::string>{"cut.ovi", "dir.ovi", "keep.ovp"}));  // no temporary file left
}

TEST_F(TInstallFixture, InstallsIntoTheChosenFolderAndTellsTheSettingsWindow) {
    const std::string pkg = MakePackage(dir, "Sunset.OVI", "Sunset Lake.ovp\r\n", Project);
    // Set up before the installation, so that the reload message has a settings window to reach.
    TAppMessageListener listener(kSettingsWindowClass);
    auto form = ShowForm(pkg);
    EXPECT_EQ(form->windowTitle(), "Orvane Screen Saver");
    EXPECT_EQ(Edit(form.get(), "txtFileName")->text(), "Sunset Lake.ovp");
    // Until the user changes it, the form proposes the sample folder below the common folder.
    EXPECT_EQ(Edit(form.get(), "txtFolder")->text().toStdString(), GetCommonDir() + "files/");
    Click(form.get(), "Button3");
    EXPECT_EQ(ChooserTitle, "Select folder");
    EXPECT_EQ(Edit(form.get(), "txtFolder")->text().toStdString(), Target);
    // A folder typed without its trailing separator works too.
    Edit(form.get(), "txtFolder")->setText(QString::fromStdString(Target).chopped(1));

    Click(form.get(), "Button1");
    // Exactly one message: Target holds no file of this name yet, so the overwrite question must
    // not come up before the success message.
    ASSERT_EQ(messages.Messages.size(), 1u) << messages.Last().toStdString();
    EXPECT_EQ(messages.Last(), "Add picture successful.");
    EXPECT_EQ(messages.LastKind(), TDlgKind::Plain);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());

    const std::string installed = Target + "Sunset Lake.ovp";
    EXPECT_EQ(ReadWholeFile(installed), Project);
    TProject loaded;
    EXPECT_TRUE(loaded.LoadFromFile(installed));
    EXPECT_EQ(loaded.Title, "Lake");
    // Read through a new TConfig, so the entry must have reached the file. It has the empty value
    // of an enabled project.
    EXPECT_EQ(TConfig().GetCatalog(), std::vector<std::string>{installed + "="});

    EXPECT_TRUE(ReceiveReloadMessage(listener));
}

TEST_F(TInstallFixture, ANameLineNeverLeavesTheFolder) {
    const std::string pkg = MakePackage(dir, "evil.ovi", "../../escape.ovp\n", Project);
    auto form = ShowForm(pkg);
    EXPECT_EQ(Edit(form.get(), "txtFileName")->text(), "escape.ovp");
    Click(form.get(), "Button3");
    // Folder parts typed into the name box are dropped as well.
    Edit(form.get(), "txtFileName")->setText("../..\\escape.ovp");
    Click(form.get(), "Button1");
    EXPECT_EQ(messages.Last(), "Add picture successful.");
    EXPECT_EQ(ReadWholeFile(Target + "escape.ovp"), Project);
    // Target lies directly in dir, so one step up would land in dir and two steps in its parent.
    // Neither may have received the file.
    EXPECT_FALSE(fs::exists(dir / "escape.ovp"));
    EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "escape.ovp"));
}

TEST_F(TInstallFixture, OverwriteIsAskedAndNoKeepsTheProject) {
    const std::string pkg = MakePackage(dir, "lake.ovi", "lake.ovp\n", Project);
    WriteWholeFile(Target + "lake.ovp", "OLD");
    // Puts the project into the playlist as switched off, value "0". UpdateFile writes that to
    // disk, where the installation has to find it.
    TConfig config;
    config.AddCatalog(Target + "lake.ovp");
    config.SetCatalog(Target + "lake.ovp", "0");
    config.UpdateFile();

    auto form = ShowForm(pkg);
    Click(form.get(), "Button3");
    // "No" must cancel just this attempt: the old file stays and so does the form, which the
    // second attempt below uses again without choosing the folder anew.
    messages.Answers = {QMessageBox::No};
    Click(form.get(), "Button1");
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Last().toStdString(),
              "File " + Target + "lake.ovp already exists.\r\nDo you want to overwrite ?");
    EXPECT_EQ(messages.LastKind(), TDlgKind::Confirmation);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ReadWholeFile(Target + "lake.ovp"), "OLD");

    messages.Answers = {QMessageBox::Yes};
    Click(form.get(), "Button1");
    EXPECT_EQ(messages.Last(), "Add picture successful.");
    EXPECT_EQ(ReadWholeFile(Target + "lake.ovp"), Project);
    // Still a single entry: installing over a project that is already listed switches it on again
    // and does not list it twice.
    EXPECT_EQ(TConfig().GetCatalog(), std::vector<std::string>{Target + "lake.ovp="});  // enabled again
}

TEST_F(TInstallFixture, TheAddToPlaylistBoxIsHonoured) {
    const std::string pkg = MakePackage(dir, "lake.ovi", "lake.ovp\n", Project);
    TAppMessageListener listener(kSettingsWindowClass);
    auto form = ShowForm(pkg);
    Click(form.get(), "Button3");
    form->findChild<QCheckBox*>("CheckBox1")->setChecked(false);
    Click(form.get(), "Button1");
    EXPECT_EQ(messages.Last(), "Add picture successful.");
    EXPECT_EQ(ReadWholeFile(Target + "lake.ovp"), Project);
    // The settings file does not exist before the installation, so its absence shows that the
    // playlist was left alone entirely.
    EXPECT_FALSE(fs::exists(GetWindowsDir() + "Orvane.ini"));
    // That no message was sent can only be shown by waiting a little and finding that the listener
    // has nothing to read.
    EXPECT_FALSE(WaitReadable(listener.Fd(), 100));
}

TEST_F(TInstallFixture, AMissingFolderOrNameKeepsTheFormOpen) {
    const std::string pkg = MakePackage(dir, "lake.ovi", "lake.ovp\n", Project);
    auto form = ShowForm(pkg);  // the proposed common folder does not exist here
    // The folder is checked first here. Once it is valid, the second click gets as far as the
    // name, where ".." leaves nothing that could be a file name.
    Click(form.get(), "Button1");
    EXPECT_EQ(messages.Last(), "Directory doesn't exist.");
    EXPECT_EQ(messages.LastKind(), TDlgKind::Error);
    Click(form.get(), "Button3");
    Edit(form.get(), "txtFileName")->setText("..");
    Click(form.get(), "Button1");
    EXPECT_EQ(messages.Last(), "File name is empty or not valid.");
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(FolderEntries(Target).empty());
    EXPECT_FALSE(fs::exists(GetWindowsDir() + "Orvane.ini"));
}

TEST_F(TInstallFixture, APackageCutShortChangesNothing) {
    WriteWholeFile(Target + "Lake.ovp", "OLD");
    const std::string cut = MakePackage(dir, "cut.ovi", "Lake.ovp", "");
    auto form = ShowForm(cut);
    QApplication::processEvents();
    // The error comes up without any click: a package whose name line cannot be read is reported
    // as the form opens, and the form then closes by itself.
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.LastKind(), TDlgKind::Error);
    EXPECT_TRUE(messages.Last().contains("cut.ovi"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ReadWholeFile(Target + "Lake.ovp"), "OLD");
    // The folder is listed as well as the file read, so a partly written copy under another name
    // would be found.
    EXPECT_EQ(FolderEntries(Target), std::vector<std::string>{"Lake.ovp"});
    EXPECT_FALSE(fs::exists(GetWindowsDir() + "Orvane.ini"));
}

TEST_F(TInstallFixture, CancelWritesNothing) {
    const std::string pkg = MakePackage(dir, "lake.ovi", "lake.ovp\n", Project);
    auto form = ShowForm(pkg);
    // A folder is chosen first, so that cancelling has a complete choice to discard and not just
    // an untouched form.
    Click(form.get(), "Button3");
    Click(form.get(), "Button2");
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_TRUE(FolderEntries(Target).empty());
    EXPECT_FALSE(fs::exists(GetWindowsDir() + "Orvane.ini"));
}

TEST_F(TInstallFixture, APackageWhoseProjectDoesNotLoadInstallsNothing) {
    // Unlike the cut package, this one has a proper name line, so the form opens as usual and
    // proposes the name. Whether the project loads is found out only at Button1, so the error
    // comes then and the form stays open.
    const std::string pkg = MakePackage(dir, "garbage.ovi", "garbage.ovp\n", "random bytes, no project at all");
    auto form = ShowForm(pkg);
    EXPECT_EQ(Edit(form.get(), "txtFileName")->text(), "garbage.ovp");
    Click(form.get(), "Button3");
    Click(form.get(), "Button1");
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.LastKind(), TDlgKind::Error);
    EXPECT_TRUE(messages.Last().contains("holds no project that can be installed")) << messages.Last().toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(FolderEntries(Target).empty());
    EXPECT_FALSE(fs::exists(GetWindowsDir() + "Orvane.ini"));
}
