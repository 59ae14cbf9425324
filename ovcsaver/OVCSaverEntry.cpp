#include "OVCSaverEntry.h"

#include "AudioSystem.h"
#include "DesignedWindowHost.h"
#include "FOVScrSvr.h"
#include "FileUtil.h"
#include "ForeignWindowPreview.h"
#include "MessageBoxes.h"
#include "OrvaneApplication.h"
#include "PictureLoader.h"
#include "SaverCommandLine.h"
#include "ScreenGraphics.h"
#include "TerminationPipe.h"
#include "TerminationSignals.h"
#include "uCommonUtil.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

constexpr const char* kConfigWindowName = "MainWindow";
// How long "/P" waits for the window it draws into to show.
constexpr int kPreviewWaitMs = 5000;

// Closes every window of the program the normal way: a modal window's run
// returns, the slideshow ends its frame loop first.
void CloseAllWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
}

void ShowError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (QApplication::instance()) MessageDlg(QString::fromStdString(text), TDlgKind::Error);
}

// The slideshow or the settings window over the loaded run.
void ShowSaverWindow(TOVCSaverAction action, TSaverRun& run) {
    if (action == TOVCSaverAction::SlideShow) {
        TSlideShowOptions options;
        options.CarriedMusicOnly = true;
        RunSlideShow(run.Project, options);
    } else {
        ShowConfigWindow(run.Forms, run.Project, kConfigWindowName);
    }
}

int RunWindowMode(int argc, char** argv, TOVCSaverAction action, TTerminationPipe& pipe) {
    TAudioSystem audio;
    TOrvaneApplication app(argc, argv);
    // No name in the task bar.
    app.SetTitle(QStringLiteral(" "));
    InstallEngineMessageHook();
    InstallSystemColors();
    TDesignedWindowHost& host = DesignedWindowHost();
    host.StartedAs = argc > 0 ? argv[0] : ExecutablePath();
    host.FirstArgument = argc > 1 ? argv[1] : "";
    host.PreviewFile = [](TOVCProject& project, const std::string& file) { RunSlideShowOnFile(project, file); };

    // A request to end closes whatever window is open, the message boxes
    // included, so that the run ends the normal way.
    bool ending = false;
    TTerminationSignals termination(pipe.ReadFd(), [&pipe] { return pipe.Drain(); });
    QObject::connect(&termination, &TTerminationSignals::Terminated, &app, [&ending] {
        ending = true;
        CloseAllWindows();
    });
    // Before the event loop runs, the unpacking asks for a request itself.
    const auto endRequested = [&] { return ending = ending || pipe.Drain(); };
    TSaverRun run;
    try {
        run.Load(ExecutablePath(), GetAppTempDir(), endRequested);
        // A request to end that came while unpacking: nothing is shown.
        if (endRequested()) return 0;
        ShowSaverWindow(action, run);
    } catch (const EUnpackStopped&) {
        return 0;  // what was unpacked goes with the run
    } catch (const std::exception& e) {
        if (ending)
            std::fprintf(stderr, "%s\n", e.what());
        else
            ShowError(e.what());
        return 1;
    }
    return 0;
}

int RunPreviewMode(const TSaverCommandLine& command, TTerminationPipe& pipe) {
    uint64_t id = 0;
    // Only X11 windows can be drawn into; anywhere else the preview ends.
    if (!std::getenv("DISPLAY") || !command.WindowId(id)) return 0;
    // No event loop runs here: the unpacking and the wait for the window
    // ask for a request to end themselves.
    bool ending = false;
    const auto endRequested = [&] { return ending = ending || pipe.Drain(); };
    TSaverRun run;
    try {
        DrawPreviewMode(run, ExecutablePath(), GetAppTempDir(), id, kPreviewWaitMs, endRequested);
    } catch (const ENoSlideshow&) {
        return 0;
    } catch (const EUnpackStopped&) {
        return 0;  // what was unpacked goes with the run
    } catch (const std::exception& e) {
        ShowError(e.what());
        return 1;
    }
    return 0;
}

}  // namespace

TOVCSaverAction DispatchOVCSaver(const TSaverCommandLine& command) {
    switch (command.Switch) {
        case TSaverSwitch::Password: return TOVCSaverAction::ChangePassword;
        case TSaverSwitch::Saver: return TOVCSaverAction::SlideShow;
        case TSaverSwitch::None:
        case TSaverSwitch::Configure: return TOVCSaverAction::Configuration;
        case TSaverSwitch::Preview: return TOVCSaverAction::Preview;
        default: return TOVCSaverAction::None;
    }
}

void TSaverRun::Load(const std::string& programFile, const std::string& folder, const std::function<bool()>& stop) {
    UnpackSaverProject(Project, programFile, folder, Unpacked, stop);
    try {
        Forms.LoadFromFile(Project.UISetting.UIFile);
    } catch (const EOrvaneError&) {
        // The reader's own message names lines and list places of a file
        // the user never saw.
        throw EOrvaneError("The slideshow in \"" + ExtractFileName(programFile) +
                           "\" is damaged: its settings windows cannot be read.");
    }
}

void TSaverRun::RemoveTempFiles() {
    if (Unpacked.Folder.empty()) return;
    RemoveSaverTempFiles(Unpacked);
    Unpacked.Folder.clear();
    // The program's temporary folder is gone: forget it.
    RemoveAppTempDir();
}

bool DrawPreviewMode(TSaverRun& run, const std::string& programFile, const std::string& folder, uint64_t windowId,
                     int timeoutMs, const std::function<bool()>& stop) {
    run.Load(programFile, folder, stop);
    const std::string previewPath = run.Project.Setting.PreviewFile;
    if (previewPath.empty()) return false;
    // Read by content: the builder stores JPEG data under the preview
    // file's own name, whatever its extension.
    TBitmap32 picture;
    LoadPictureFile(previewPath, picture);
    if (stop && stop()) throw EUnpackStopped("The preview was stopped.");
    return DrawIntoForeignWindow(windowId, picture, timeoutMs, stop);
}

int RunOVCSaver(int argc, char** argv) {
    const TSaverCommandLine command = ParseSaverCommandLine(argc, argv);
    const TOVCSaverAction action = DispatchOVCSaver(command);
    // The desktop locks the session itself: there is no screensaver
    // password to change.
    if (action == TOVCSaverAction::None || action == TOVCSaverAction::ChangePassword) return 0;
    // From here on a request to end only ends the run the normal way, so
    // that what was unpacked is deleted.
    TTerminationPipe pipe;
    if (action == TOVCSaverAction::Preview) return RunPreviewMode(command, pipe);
    return RunWindowMode(argc, argv, action, pipe);
}
