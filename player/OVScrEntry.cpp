#include "OVScrEntry.h"

#include "AudioSystem.h"
#include "BitmapImage.h"
#include "ExitDeadline.h"
#include "FAbout.h"
#include "FInstallProject.h"
#include "FScrConfig.h"
#include "FScrSvr.h"
#include "FileUtil.h"
#include "Folders.h"
#include "ForeignWindowPreview.h"
#include "IniFile.h"
#include "OrvaneApplication.h"
#include "SaverCommandLine.h"
#include "SingleInstance.h"
#include "uConfig.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* kGuardName = "OVScreenSaverSemaphore";
constexpr int kPreviewWaitMs = 5000;

// "/P id": the about box's still picture stretched over the host window,
// drawn once. Only on X11; the wait for the window is limited.
int RunStillPreview(int argc, char** argv, const TSaverCommandLine& command) {
    uint64_t windowId = 0;
    if (!command.WindowId(windowId)) return 0;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return 0;
    TOrvaneApplication app(argc, argv);
    TBitmap32 picture;
    {
        TfmAbout about;
        ImageToBitmap(about.PreviewImage(), picture);
    }
    DrawIntoForeignWindow(windowId, picture, kPreviewWaitMs);
    return 0;
}

}  // namespace

TOVScrAction DecideOVScrAction(const TSaverCommandLine& command) {
    if (command.First == "/INSTALL") return TOVScrAction::FirstRunSetup;
    if (ExtractFileExt(command.First) == ".OVI") return TOVScrAction::InstallPackage;
    switch (command.Switch) {
        case TSaverSwitch::Password: return TOVScrAction::ChangePassword;
        case TSaverSwitch::Preview: return TOVScrAction::StillPreview;
        case TSaverSwitch::Saver: return TOVScrAction::ScreenSaver;
        case TSaverSwitch::None:
        case TSaverSwitch::Configure: return TOVScrAction::Settings;
        case TSaverSwitch::Other: break;
    }
    return command.StartedAsExe() ? TOVScrAction::Settings : TOVScrAction::End;
}

TOVScrAction DecideOVScrAction(const std::vector<std::string>& args, const std::string& invokedName) {
    return DecideOVScrAction(ParseSaverCommandLine(args, invokedName));
}

const char* OVScrApplicationTitle(TOVScrAction action) {
    switch (action) {
        case TOVScrAction::InstallPackage: return "Orvane Screen Saver";
        case TOVScrAction::StillPreview:
        case TOVScrAction::ScreenSaver:
        case TOVScrAction::Settings: return "Orvane Screensaver";
        default: return "";
    }
}

const std::vector<std::string>& SampleProjectNames() {
    static const std::vector<std::string> names = {
        "sunsetlake.ovp",    "cascadingwaterfall.ovp", "whitesandybeach.ovp", "snowymountainlake.ovp",
        "waterfallpond.ovp", "winterlake.ovp",         "tranquilgarden.ovp",
    };
    return names;
}

void RunFirstRunSetup() {
    // The music entry is written key by key, straight to the file.
    std::error_code ec;
    std::filesystem::create_directories(GetWindowsDir(), ec);
    TIniFile ini(GetWindowsDir() + "Orvane.ini");
    if (ini.ReadSection("MUSICLIST").empty()) ini.WriteString("MUSICLIST", GetCommonDir() + "music.mp3", "");

    // The store reads the file as it is now, music entry included.
    TConfig config;
    for (const std::string& name : SampleProjectNames())
        config.AddCatalog(ResolveStoredName(GetCommonDir(), "files/" + name));
    config.UpdateFile();
}

int RunOVScr(int argc, char** argv) {
    const TSaverCommandLine command = ParseSaverCommandLine(argc, argv);
    const TOVScrAction action = DecideOVScrAction(command);
    // Made first, so that they go last: the deadline watches the whole
    // teardown of a closed screensaver, and the lock is held until the
    // process has ended, so a copy started meanwhile still ends at once.
    TExitDeadline deadline;
    std::optional<TSingleInstanceGuard> guard;
    // The program's sound output, for as long as the program runs.
    TAudioSystem audio;

    switch (action) {
        case TOVScrAction::FirstRunSetup:
            try {
                RunFirstRunSetup();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "OVScr: first-run setup failed: %s\n", e.what());
                return 1;
            }
            return 0;
        case TOVScrAction::InstallPackage: {
            TOrvaneApplication app(argc, argv);
            app.SetTitle(QString::fromUtf8(OVScrApplicationTitle(action)));
            TfmProjectInstall form(ArgumentsOf(argc, argv).front());
            // The form is the main window: however it closes, the program ends.
            QObject::connect(&form, &QDialog::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
            form.show();
            return QApplication::exec();
        }
        case TOVScrAction::ChangePassword:
        case TOVScrAction::End:
            return 0;
        default:
            break;
    }

    // One running copy: a second start ends without a word.
    guard.emplace(kGuardName);
    if (guard->AlreadyRunning()) return 0;

    if (action == TOVScrAction::StillPreview) return RunStillPreview(argc, argv, command);

    TOrvaneApplication app(argc, argv);
    app.SetTitle(QString::fromUtf8(OVScrApplicationTitle(action)));
    if (action == TOVScrAction::ScreenSaver) return RunScreenSaverWindow(&deadline);
    return RunSettingsWindow();
}
