// The installer builder's "Build" and "Test Run": the script and the
// outside programs, and the build page's way of opening the window.
#include "FInstaller.h"

#include "BitmapImage.h"
#include "Errors.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "TempFiles.h"
#include "uCreatorFiles.h"
#include "uInstallerScript.h"
#include "ui_FInstaller.h"

#include <QFileInfo>

namespace {

// FindCreatorTool looks the command up under these names and ReportTool quotes them in its
// messages, so the key the user is told to set is the key that is searched.
const char kCompilerKey[] = "InstallerCompiler";
const char kTestRunKey[] = "InstallerTestRun";

}  // namespace

std::string TfmBuildInstaller::ScriptPath() const { return InstallerScriptFile(CreatorUserDir()); }

// The options are checked first (the script refuses a group or shortcut
// name that would land elsewhere) and the script and its texts written;
// only then does the older setup program go, so that a build that cannot
// start costs nothing, and the compiler is started.
bool TfmBuildInstaller::WriteInstallerScript(const std::string& setupFile) {
    // One snapshot of the tabs serves the script and both text files, so they cannot disagree with
    // each other.
    const TInstallerOptions options = Options();
    TInstallerScriptFiles files;
    files.SaverFile = SaverFile();
    files.SetupFile = setupFile;
    // A text that is switched off leaves its path empty. The same two flags decide below which
    // files are written, so the script is never given the path of a text that this build did not
    // write.
    if (options.ShowEULA) files.LicenseFile = InstallerLicenceFile(CreatorUserDir());
    if (options.ShowReadme) files.ReadmeFile = InstallerReadmeFile(CreatorUserDir());
    const std::string script = ScriptPath();
    try {
        // The text is built in memory before anything is written: options refused here leave the
        // earlier script, its texts and the older setup program as they were.
        const std::string text = BuildInstallerScript(options, files);
        ForceCreatorUserDir();
        // The licence and readme go first and the script last, so a failure in either text leaves
        // the former script in place.
        if (options.ShowEULA) WriteFileAtomic(files.LicenseFile, options.EulaRtf);
        if (options.ShowReadme) WriteFileAtomic(files.ReadmeFile, options.ReadmeRtf);
        WriteFileAtomic(script, text);
    } catch (const EOrvaneError& e) {
        MessageDlg(QStringLiteral("The installer script could not be written.\n") + FromStored(e.what()),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return false;
    }
    // This stops short of the compiler, because a setup program left over from an earlier build
    // could be mistaken for the new one. The script just written stays on disk.
    if (!DeleteFile(setupFile)) {
        MessageDlg(QStringLiteral("The older setup program \"%1\" cannot be deleted.").arg(PathToQt(setupFile)),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return false;
    }

    // The compiler shares the holds on what it reads: no creator started
    // meanwhile removes them while the compiler runs.
    const TFileHold holds[] = {TFileHold(script), TFileHold(files.LicenseFile), TFileHold(files.ReadmeFile)};
    const TCreatorTool compiler = FindCreatorTool(FCreatorDir, kCompilerKey);
    // A compiler that is missing or does not start is reported, but does not turn the result into
    // a failure.
    if (!StartCreatorTool(compiler, {PathToQt(script)}))
        ReportTool(compiler, kCompilerKey, QStringLiteral("installer compiler"),
                   QStringLiteral("The setup program was not built. The installer script was written to:\n") +
                       PathToQt(script));
    // True means that the script is written and the older setup program is out of the way, not
    // that a new one exists: the compiler may still be running or may never have started.
    return true;
}

// Builds one message from three parts: what went wrong with the tool, what that means for the user
// (after, which may be empty) and where the command is set. Callers come here either with a tool
// that is not ready or after StartCreatorTool returned false.
void TfmBuildInstaller::ReportTool(const TCreatorTool& tool, const std::string& key, const QString& what,
                                   const QString& after) {
    QString text;
    switch (tool.State) {
        case TToolState::NotSet:
            text = QStringLiteral("No %1 is set up.").arg(what);
            break;
        case TToolState::NotFound:
            // Both values go into one arg() call, which fills the places in a single pass: a "%1"
            // inside the command is shown as it is and not filled in.
            text = QStringLiteral("The %1 \"%2\" was not found.").arg(what, tool.Command);
            break;
        // Ready only says that the command was found, so reaching this case means that the start
        // itself failed.
        case TToolState::Ready:
            text = QStringLiteral("The %1 \"%2\" could not be started.").arg(what, tool.Command);
            break;
    }
    if (!after.isEmpty()) text += QStringLiteral("\n") + after;
    // arg() works on this literal alone. The text gathered so far may hold a path with a percent
    // sign and must not pass through arg() again.
    text += QStringLiteral("\n\nThe %1's command is the value \"%2\" in section [Tools] of\n%3")
                .arg(what, QString::fromStdString(key), PathToQt(CreatorIniPath()));
    MessageDlg(text, TDlgKind::Information, QMessageBox::Ok, this);
}

// "Test Run" is enabled after either outcome, since Button2Click makes its own checks before it
// starts anything.
void TfmBuildInstaller::Button1Click() {
    WriteInstallerScript(SetupFile());
    ui->Button2->setEnabled(true);
}

void TfmBuildInstaller::Button2Click() {
    const std::string setup = SetupFile();
    const TCreatorTool runner = FindCreatorTool(FCreatorDir, kTestRunKey);
    // The runner is checked before the setup program, so when both are lacking the user hears
    // about the runner first.
    if (runner.State != TToolState::Ready) {
        ReportTool(runner, kTestRunKey, QStringLiteral("program for test runs of setup programs"),
                   QStringLiteral("The setup program was not started."));
        return;
    }
    // Build does not wait for the compiler, so the file can be absent for a while after a build
    // that goes well.
    if (!FileExists(setup)) {
        MessageDlg(QStringLiteral("The setup program \"%1\" does not exist (yet).\n"
                                  "It is there once the installer compiler has built it.")
                       .arg(PathToQt(setup)),
                   TDlgKind::Information, QMessageBox::Ok, this);
        return;
    }
    // An absolute path: nothing the path holds can read as an option.
    if (!StartCreatorTool(runner, {QFileInfo(PathToQt(setup)).absoluteFilePath()}))
        ReportTool(runner, kTestRunKey, QStringLiteral("program for test runs of setup programs"),
                   QStringLiteral("The setup program was not started."));
}

void ShowInstallerBuilder(const TInstallerBuilderPresets& presets, const std::string& optionsFile,
                          QWidget* parent, const std::string& creatorDir) {
    TfmBuildInstaller builder(parent, creatorDir);
    builder.SetSaverFile(presets.SaverFile);
    // This must follow SetSaverFile, which proposes a setup path of its own that would otherwise
    // replace the page's.
    builder.SetSetupFile(presets.SetupFile);
    // Starting from the builder's own options keeps the values of all settings that the presets do
    // not cover.
    TInstallerOptions options = builder.Options();
    const std::string& name = presets.ProgName;
    options.ProgName = name;
    options.ProgGroup = name;
    // With the name "Lake" the shortcuts read "Run Lake", "Configure Lake" and, further down,
    // "Uninstall Lake".
    options.RunScreensaverText = "Run " + name;
    options.ConfigureScreensaverText = "Configure " + name;
    if (!presets.Publisher.empty()) options.VisitWebsiteText = "Visit " + presets.Publisher + "'s website";
    if (!presets.Website.empty()) options.WebsiteURL = presets.Website;
    options.UninstallText = "Uninstall " + name;
    builder.SetOptions(options);
    // The stored options are read after the presets and so win over them. A setting that the file
    // lacks keeps its preset, and a file that cannot be read leaves all of them standing.
    if (FileExists(optionsFile)) builder.LoadInstallerOptions(optionsFile);
    builder.exec();
    builder.SaveInstallerOptions(optionsFile);
}
