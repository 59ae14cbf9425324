// The creator's build page driven as a user drives it: its checks and
// messages, a build from the page with its progress and result windows, a
// build without the program template, the installer proposed for the
// screensaver file, the icon, the browse buttons and the installer builder.
#include "CreatorWindowFixture.h"
#include "ProgramRecorder.h"
#include "ReadOnlyFolder.h"
#include "SaverBuildFixture.h"

#include "FBuild.h"
#include "FBuildDone.h"
#include "FBuildProgress.h"
#include "FInstaller.h"
#include "IcoFile.h"
#include "TempFiles.h"
#include "uBuildSaver.h"
#include "uCreatorFiles.h"
#include "uRecentFiles.h"
#include "uTemplateFiles.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

using namespace creatortest;

namespace {

// Counts the paints of the progress bars of build progress windows.
class TProgressPaints : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<QProgressBar*>(watched) &&
            qobject_cast<TfmBuildProgress*>(watched->parent()))
            ++Paints;
        return false;
    }
};

class CreatorBuildPageTest : public CreatorWindowTest {
protected:
    void OpenOnPage6() {
        Open();
        GoToPage(6);
        ASSERT_EQ(Window->CurrentPage(), Window->Build());
    }
    std::string& UIFile() { return Window->Project().UISetting.UIFile; }
    QString Text(const char* name) { return W<QLineEdit>(name)->text(); }

    // A stand-in for the screensaver program: any executable serves.
    void WriteTemplate() {
        fs::create_directories(GetCreatorDir());
        WriteWholeFile(SaverTemplatePath(), kTemplate);
        fs::permissions(SaverTemplatePath(), fs::perms::owner_all);
    }

    struct TResult {
        bool Shown = false;
        QString Text;
        bool Warnings = false;
        bool CommandsDisabled = false;
        QPoint At;
    };
    // Clicks "Build Screensaver" and reads the result window, closed by OK.
    TResult Build() {
        TResult r;
        const TAwaitedDialog done = WhenModal<TfmBuildDone>([&](TfmBuildDone* done) {
            r.Text = done->lblInfo()->text();
            r.Warnings = done->btnWarnings()->isVisible();
            r.CommandsDisabled = !W<QPushButton>("BitBtn2")->isEnabled() && !W<QPushButton>("BitBtn1")->isEnabled() &&
                                 !W<QToolButton>("SpeedButton1")->isEnabled();
            r.At = done->pos();
            QTest::mouseClick(done->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        Click("BitBtn2");
        ProcessPendingEvents();
        r.Shown = done.Shown();
        return r;
    }
    // The project's file list and settings as text.
    std::string ProjectText() const {
        return Window->Project().FileList.GetText() + Window->Project().Setting.GetText();
    }

    const std::string kTemplate = "#!/bin/sh\n# stands in for the screensaver program\nexit 0\n";
};

// Without a file name the build stops before any window opens or any file
// is made (the designed-window file's checks: creator_gui_file_check_test).
TEST_F(CreatorBuildPageTest, ABuildWithoutAFileNameStops) {
    OpenOnPage6();
    WriteTemplate();
    Type("txtFileName", "");
    Click("BitBtn2");
    ProcessPendingEvents();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Last(), "You have not specified the file name");
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Information);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Window->findChild<TfmBuildProgress*>(), nullptr);
    EXPECT_TRUE(W<QPushButton>("BitBtn2")->isEnabled());
}

// Without "OVCreatorPro.dat" the result window says so in two lines; a
// designed-window file named without a folder passed the check in the
// creator's "GUI" folder. The project stays as it was and the copy of it
// is gone.
TEST_F(CreatorBuildPageTest, AMissingTemplateFailsTheBuildInTwoLines) {
    OpenOnPage6();
    Type("txtFileName", QString::fromStdString(Path("Sea.scr")));
    UIFile() = "CoolBlue.oui";
    Window->StorePages();
    const std::string before = ProjectText();
    const TResult r = Build();
    ASSERT_TRUE(r.Shown);
    EXPECT_EQ(r.Text, QStringLiteral("Build Sea.scr failed.\nFile OVCreatorPro.dat not found."));
    EXPECT_FALSE(r.Warnings);
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_FALSE(fs::exists(Path("Sea.scr")));
    EXPECT_FALSE(fs::exists(TfmBuild::TempProjectFile()));
    Window->StorePages();
    EXPECT_EQ(ProjectText(), before);
    EXPECT_TRUE(W<QPushButton>("BitBtn2")->isEnabled());
    EXPECT_FALSE(Window->Build()->Building());
}

// A build from the page: the screensaver file holds the program and the
// four records; the progress window is painted at every step while no other
// handler runs; the commands are disabled until the result window closes.
TEST_F(CreatorBuildPageTest, ABuildFromThePageWritesTheScreensaver) {
    WriteTemplate();
    const std::string a = Jpeg("a.jpg"), b = Bmp("b.bmp");
    OpenOnPage6();
    GoToPage(2);
    ImageAnswers.push_back(QPaths({a, b}));
    Click("MyButton21");
    GoToPage(6);
    const std::string target = Path("Sea.scr");
    Type("txtFileName", QString::fromStdString(target));

    // A timer that would run between the build's steps if events were
    // handled there: it notes every time it runs while the bar has moved.
    int ranDuringSteps = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto* p = Window->findChild<TfmBuildProgress*>(); p && p->isVisible() && p->Progress()->value() > 0)
            ++ranDuringSteps;
    });
    probe.start();
    TProgressPaints paints;
    qApp->installEventFilter(&paints);
    const TResult r = Build();
    qApp->removeEventFilter(&paints);
    probe.stop();

    ASSERT_TRUE(r.Shown);
    EXPECT_EQ(r.Text, QStringLiteral("File %1 succesfully created with 0 warnings.").arg(QString::fromStdString(target)));
    EXPECT_FALSE(r.Warnings);
    EXPECT_TRUE(r.CommandsDisabled);
    EXPECT_EQ(r.At, Window->Build()->mapToGlobal(QPoint(63, 134)));
    EXPECT_EQ(ranDuringSteps, 0);
    EXPECT_GE(paints.Paints, 14);  // a paint for each of 12 fixed steps and one per entry
    EXPECT_TRUE(W<QPushButton>("BitBtn2")->isEnabled());
    EXPECT_TRUE(W<QToolButton>("SpeedButton1")->isEnabled());
    EXPECT_FALSE(fs::exists(TfmBuild::TempProjectFile()));

    const TBuiltSaver saver = ReadBuiltSaver(target, Temp);
    ASSERT_TRUE(saver.HasPayload);
    EXPECT_EQ(saver.RecordCount, 4);
    EXPECT_EQ(saver.Program, kTemplate);
    EXPECT_TRUE((fs::status(target).permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_EQ(saver.Names, (std::vector<std::string>{"OVImage0.jpg", "OVImage1.bmp"}));
    EXPECT_EQ(saver.Stored.at("OVImage0.jpg"), ReadWholeFile(a));
    EXPECT_EQ(saver.Stored.at("OVImage1.bmp"), ReadWholeFile(b));
    EXPECT_EQ(saver.WindowsRecord, ReadWholeFile(CreatorDir() + "GUI/CoolBlue.oui"));
    EXPECT_EQ(saver.Project.FileList.Files, (std::vector<std::string>{"OVImage0.jpg", "OVImage1.bmp"}));
    // The creator's own project still names the pictures where they are.
    EXPECT_EQ(Window->Project().FileList.Files, (std::vector<std::string>{a, b}));
}

// A screensaver named without a folder is built in the project's folder, in
// the user's home while the project has no file, never in the folder the
// creator was started in; the result names the whole path, and the
// installer builder gets the file built and a setup program beside it.
TEST_F(CreatorBuildPageTest, ABareNameIsBuiltInTheProjectsFolder) {
    WriteTemplate();
    TEnvGuard env;
    env.Set("HOME", Path("home").c_str());
    fs::create_directories(Path("home"));
    fs::create_directories(Path("shows"));
    // Started in another folder, which gets nothing.
    const struct TStartedIn {
        fs::path Before = fs::current_path();
        ~TStartedIn() { fs::current_path(Before); }
    } startedIn;
    fs::current_path(Path("files"));
    OpenOnPage6();
    struct TCase {
        std::string ProjectFile;  // empty: a new project
        QString Typed;
        std::string Built;
    };
    const TCase cases[] = {{"", "Plain.scr", Path("home/Plain.scr")},
                           {Path("shows/Show.ovc"), "Plain.scr", Path("shows/Plain.scr")},
                           {Path("shows/Show.ovc"), "../Other.scr", Path("shows/../Other.scr")},
                           {Path("shows/Show.ovc"), QString::fromStdString(Path("Abs.scr")), Path("Abs.scr")}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Built);
        if (!c.ProjectFile.empty() && Window->ProjectFileName() != c.ProjectFile) {
            SaveAnswers.push_back(QString::fromStdString(c.ProjectFile));
            Menu("SaveProjectAs");
        }
        Type("txtFileName", c.Typed);
        const TResult r = Build();
        ASSERT_TRUE(r.Shown);
        EXPECT_EQ(r.Text.toStdString(), "File " + c.Built + " succesfully created with 0 warnings.");
        EXPECT_TRUE(FileExists(c.Built));
        EXPECT_FALSE(FileExists(Path("files/") + ExtractFileName(c.Built)));
    }
    // "Build Installer" finds the file built and hands over whole paths.
    Type("txtFileName", "Plain.scr");
    TInstallerBuilderPresets presets;
    const TAwaitedDialog builder = WhenModal<TfmBuildInstaller>([&](TfmBuildInstaller* b) {
        presets.SaverFile = b->SaverFile();
        presets.SetupFile = b->SetupFile();
        b->reject();
    });
    Click("BitBtn1");
    ProcessPendingEvents();
    ASSERT_TRUE(builder.Shown());
    EXPECT_EQ(presets.SaverFile, Path("shows/Plain.scr"));
    EXPECT_EQ(presets.SetupFile, Path("shows/setup/Plain.exe"));
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Last().toStdString();
}

// Installed where the user cannot write (the creator's folder and its
// program template's folder mounted read-only): a project whose preview
// picture is missing opens, saves, builds with its warning, and the
// installer builder writes its script and starts the compiler named in the
// creator's settings; a template is saved. All of it goes to the user's
// folder for the creator.
TEST_F(CreatorBuildPageTest, AReadOnlyInstallBuildsAndHandsOver) {
    WriteTemplate();
    const std::string record = Path("iscc.args");
    WriteRecorder(Path("iscc"), record);
    WriteWholeFile(CreatorDir() + "OVCreatorPro.ini", "[Tools]\r\nInstallerCompiler=" + Path("iscc") + "\r\n");
    TOVCProject show;
    show.FileList.Add(Jpeg("a.jpg"), true);
    show.Setting.PreviewFile = Path("files/gone.jpg");
    show.UISetting.UIFile = CreatorDir() + "GUI/CoolBlue.oui";
    show.SaveToFile(Path("Sea.ovc"));
    const TReadOnlyFolder program(CreatorDir()), saver(GetCreatorDir());
    if (!program.Made() || !saver.Made()) GTEST_SKIP() << program.Why() << saver.Why();

    Open();
    OpenAnswers.push_back(QString::fromStdString(Path("Sea.ovc")));
    Menu("OpenProject");
    Menu("SaveProject");
    EXPECT_EQ(ReadRecentFiles(RecentFilesIniPath()), std::vector<std::string>{Path("Sea.ovc")});
    WhenModal<QDialog>([](QDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("Edit1"), "Mine");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    });
    Menu("SaveCurrentSettingsasaTemplate1");
    EXPECT_TRUE(FileExists(UserTemplatesDir() + "Mine.ovt"));

    GoToPage(6);
    Type("txtFileName", QString::fromStdString(Path("Sea.scr")));
    const TResult r = Build();
    ASSERT_TRUE(r.Shown);
    EXPECT_EQ(r.Text.toStdString(), "File " + Path("Sea.scr") + " succesfully created with 1 warnings.");
    EXPECT_TRUE(r.Warnings);
    EXPECT_EQ(ReadWholeFile(SaverWarningsPath()),
              "Settings-Preview : File '" + Path("files/gone.jpg") + "' not found.\r\n");
    EXPECT_TRUE(ReadBuiltSaver(Path("Sea.scr"), Temp).HasPayload);

    const TAwaitedDialog builder = WhenModal<TfmBuildInstaller>([](TfmBuildInstaller* b) {
        QTest::mouseClick(b->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        b->reject();
    });
    Click("BitBtn1");
    ASSERT_TRUE(builder.Shown());
    const std::string script = CreatorUserDir() + TaggedName("OVinstaller", ".txt", 255, true);  // the creator run's own
    EXPECT_EQ(RecordedArguments(record), std::vector<std::string>{script});
    EXPECT_NE(ReadWholeFile(script).find("Source: \"" + Path("Sea.scr") + "\""), std::string::npos);
    EXPECT_TRUE(Messages.Messages.empty()) << Messages.Last().toStdString();
}

TEST_F(CreatorBuildPageTest, TheScreensaverFileProposesTheInstaller) {
    OpenOnPage6();
    const struct {
        QString FileName, Install;
    } cases[] = {
        {"/x/My.Saver.scr", "/x/setup/My.Saver.exe"},
        {"/out/Sea.scr", "/out/setup/Sea.exe"},
        {"/out/Sea", "/out/setup/Sea.exe"},
        {"/out/.scr", "/out/setup/.scr.exe"},  // a name that is all extension stays whole
        {"Sea.scr", "setup/Sea.exe"},
        {"/out/", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        Type("txtFileName", c.FileName);
        EXPECT_EQ(Text("txtInstall"), c.Install) << c.FileName.toStdString();
    }
}

// A new project without a stored icon names the creator's default icon;
// the picture beside it shows exactly when the file can be read.
TEST_F(CreatorBuildPageTest, TheIconShowsWhenItsFileReads) {
    OpenOnPage6();
    EXPECT_EQ(Text("txtIco").toStdString(), CreatorDir() + "images/Default.ico");
    auto* image = W<QLabel>("ImgIco");
    EXPECT_FALSE(image->isVisible());  // the fixture's creator folder has none

    const TBitmap32 large = SolidBitmap(48, 48, Color32(200, 30, 30));
    const TBitmap32 small = SolidBitmap(32, 32, Color32(30, 30, 200));
    SaveIcoFile({&large, &small}, Path("files/Sea.ico"));
    WriteWholeFile(Path("files/Damaged.ico"), std::string("\0\0\1\0\1\0", 6) + "not an icon");
    const struct {
        std::string File;
        bool Shown;
    } cases[] = {{Path("files/Sea.ico"), true},   {Path("files/Damaged.ico"), false}, {Path("files/Sea.ico"), true},
                 {Path("files/None.ico"), false}, {"", false}};
    for (const auto& c : cases) {
        Type("txtIco", QString::fromStdString(c.File));
        EXPECT_EQ(image->isVisible(), c.Shown) << c.File;
    }
    Type("txtIco", QString::fromStdString(Path("files/Sea.ico")));
    const QImage shown = image->pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(32, 32));
    EXPECT_TRUE(ColorNear(shown.pixelColor(16, 16), QColor(30, 30, 200), 0));  // the 32 x 32 picture
}

TEST_F(CreatorBuildPageTest, BrowseButtonsFillTheirFields) {
    OpenOnPage6();
    Type("txtFileName", "/old/Old.scr");
    const struct {
        const char* Button;
        const char* Field;
        TBuildFileKind Kind;
        QString Chosen;
    } cases[] = {
        {"SpeedButton1", "txtFileName", TBuildFileKind::Screensaver, "/shows/Sea.scr"},
        {"SpeedButton5", "txtIco", TBuildFileKind::Icon, "/icons/Sea.ico"},
        {"SpeedButton3", "txtInstall", TBuildFileKind::Setup, "/setups/Sea Setup.exe"},
    };
    for (const auto& c : cases) {
        const QString before = Text(c.Field);
        BuildFileAsked.clear();
        BuildFileAnswers.push_back(QString());  // cancelled: nothing changes
        Click(c.Button);
        EXPECT_EQ(Text(c.Field), before) << c.Button;
        BuildFileAnswers.push_back(c.Chosen);
        Click(c.Button);
        EXPECT_EQ(Text(c.Field), c.Chosen) << c.Button;
        ASSERT_EQ(BuildFileAsked.size(), 2u);
        EXPECT_EQ(BuildFileAsked[1].first, c.Kind);
        EXPECT_EQ(BuildFileAsked[1].second, before);
    }
    // The chosen screensaver proposed its installer before the installer
    // was chosen.
    EXPECT_EQ(Text("txtInstall"), QStringLiteral("/setups/Sea Setup.exe"));
}

TEST_F(CreatorBuildPageTest, BuildInstallerNeedsTheScreensaverFile) {
    OpenOnPage6();
    Type("txtFileName", QString::fromStdString(Path("Sea.scr")));
    // Should the builder open, this closes it so that the test goes on.
    bool opened = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* b = qobject_cast<TfmBuildInstaller*>(QApplication::activeModalWidget())) {
            opened = true;
            b->reject();
        }
    });
    guard.start(500);
    Click("BitBtn1");
    ProcessPendingEvents();
    EXPECT_FALSE(opened);
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Last(), QStringLiteral("Screensaver File not found.\rYou need to build the screensaver first!"));
    EXPECT_EQ(Messages.LastKind(), TDlgKind::Information);
}

// The real message box, answered by a click on its OK button: the lone CR
// of the message breaks its line.
TEST_F(CreatorBuildPageTest, TheRealMessageBoxBreaksTheLineAtTheCR) {
    OpenOnPage6();
    Type("txtFileName", QString::fromStdString(Path("Sea.scr")));
    TMessageBoxHandler recorder = SetMessageBoxHandler({});
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        icon = box->icon();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    Click("BitBtn1");
    SetMessageBoxHandler(std::move(recorder));
    EXPECT_EQ(text, QStringLiteral("Screensaver File not found.\nYou need to build the screensaver first!"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

class CreatorInstallerFromBuildPageTest : public CreatorBuildPageTest {
protected:
    // Opens the installer builder from the page and reads it, then closes
    // it with Cancel.
    struct TBuilder {
        bool Shown = false;
        std::string SaverFile, SetupFile;
        TInstallerOptions Options;
    };
    TBuilder OpenBuilder() {
        TBuilder r;
        const TAwaitedDialog builder = WhenModal<TfmBuildInstaller>([&](TfmBuildInstaller* b) {
            r.SaverFile = b->SaverFile();
            r.SetupFile = b->SetupFile();
            r.Options = b->Options();
            b->reject();
        });
        Click("BitBtn1");
        r.Shown = builder.Shown();
        return r;
    }
};

// Without a product name the program is named after the screensaver file up
// to its first dot; the options go to the temporary folder while the project
// has no file.
TEST_F(CreatorInstallerFromBuildPageTest, ANewProjectNamesTheProgramAfterTheFile) {
    OpenOnPage6();
    const std::string saver = Path("My.Saver.scr");
    WriteWholeFile(saver, "built");
    Type("txtFileName", QString::fromStdString(saver));
    DeleteTemporaryInstallerOptions();
    const TBuilder b = OpenBuilder();
    ASSERT_TRUE(b.Shown);
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_EQ(b.SaverFile, saver);
    EXPECT_EQ(b.SetupFile, Path("setup/My.Saver.exe"));
    EXPECT_EQ(b.Options.ProgName, "My");
    EXPECT_EQ(b.Options.ProgGroup, "My");
    EXPECT_EQ(b.Options.RunScreensaverText, "Run My");
    EXPECT_EQ(b.Options.ConfigureScreensaverText, "Configure My");
    EXPECT_EQ(b.Options.UninstallText, "Uninstall My");
    EXPECT_EQ(b.Options.VisitWebsiteText, "Visit Website");  // no publisher
    EXPECT_TRUE(FileExists(TemporaryInstallerOptionsFile()));
}

// The product details name the program; a saved project keeps its options
// beside it, named up to the last dot of its file name.
TEST_F(CreatorInstallerFromBuildPageTest, TheProductAndTheProjectFileNameTheOptions) {
    Open();
    Type("txtProductName", "Seaside Dreams");
    Type("txtPublisher", "Velmora");
    Type("txtWebsite", "https://velmora.example/");
    fs::create_directories(Path("shows"));
    SaveAnswers.push_back(QString::fromStdString(Path("shows/My.Beach.ovc")));
    Menu("SaveProjectAs");
    ASSERT_EQ(Window->ProjectFileName(), Path("shows/My.Beach.ovc"));
    GoToPage(6);
    const std::string saver = Path("Sea.scr");
    WriteWholeFile(saver, "built");
    Type("txtFileName", QString::fromStdString(saver));
    const TBuilder b = OpenBuilder();
    ASSERT_TRUE(b.Shown);
    EXPECT_EQ(b.Options.ProgName, "Seaside Dreams");
    EXPECT_EQ(b.Options.RunScreensaverText, "Run Seaside Dreams");
    EXPECT_EQ(b.Options.VisitWebsiteText, "Visit Velmora's website");
    EXPECT_EQ(b.Options.WebsiteURL, "https://velmora.example/");
    EXPECT_TRUE(FileExists(Path("shows/My.Beach.ws1")));
    EXPECT_FALSE(FileExists(Path("shows/My.ws1")));
}

}  // namespace
