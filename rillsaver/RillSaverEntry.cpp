#include "RillSaverEntry.h"

#include "AudioSystem.h"
#include "CloseWatch.h"
#include "ExitDeadline.h"
#include "FConfig.h"
#include "FRillSaver.h"
#include "FileUtil.h"
#include "ForeignWindowPreview.h"
#include "OrvaneApplication.h"
#include "PayloadFiles.h"
#include "RillSaverOptions.h"
#include "SaverCommandLine.h"
#include "SingleInstance.h"
#include "TerminationPipe.h"
#include "TerminationSignals.h"
#include "uOVProject.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

int RunSaverWindow(int argc, char** argv, const TSaverCommandLine& command, TExitDeadline& deadline) {
    TOrvaneApplication app(argc, argv);
    app.SetTitle(QString::fromLatin1(kRillSaverTitle));
    TRillSaverOptions options;
    options.StartedAs = command.StartedAs;
    TfmRillSaver window(options);
    // A request to end from the session or a screensaver daemon closes the
    // window the normal way, so its unpacked files are deleted.
    TTerminationPipe pipe;
    TTerminationSignals termination(pipe.ReadFd(), [&pipe] { return pipe.Drain(); });
    QObject::connect(&termination, &TTerminationSignals::Terminated, &window, [&window] { window.close(); });
    // Once closing, the process ends within a short while, whatever the
    // teardown after the window's own close would wait for.
    WhenClosing(&window, [&deadline] { deadline.Arm(kClosedSaverEndMs, 0); });
    window.show();
    return app.exec();
}

int RunConfiguration(int argc, char** argv, const TSaverCommandLine& command) {
    TOrvaneApplication app(argc, argv);
    TRillSaverOptions options;
    options.StartedAs = command.StartedAs;
    TfmCOnfig dialog(options);
    TTerminationPipe pipe;
    TTerminationSignals termination(pipe.ReadFd(), [&pipe] { return pipe.Drain(); });
    QObject::connect(&termination, &TTerminationSignals::Terminated, &dialog, [&dialog] { dialog.reject(); });
    QObject::connect(&dialog, &TfmCOnfig::Terminate, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    dialog.show();
    return app.exec();
}

int RunStillPreview(const TSaverCommandLine& command) {
    uint64_t id = 0;
    // Only X11 windows can be drawn into; anywhere else the preview ends.
    if (!std::getenv("DISPLAY") || !command.WindowId(id)) return 0;
    DrawStillPreview(ExecutablePath(), id);
    return 0;
}

}  // namespace

TRillSaverAction DispatchCommandLine(const TSaverCommandLine& command) {
    switch (command.Switch) {
        case TSaverSwitch::Password: return TRillSaverAction::ChangePassword;
        case TSaverSwitch::Preview: return TRillSaverAction::Preview;
        case TSaverSwitch::Saver: return TRillSaverAction::SaverWindow;
        default: break;
    }
    if (command.StartedAsExe()) return TRillSaverAction::SaverWindow;
    const bool configure = command.Switch == TSaverSwitch::None || command.Switch == TSaverSwitch::Configure;
    if (configure && command.StartedAsScr()) return TRillSaverAction::Configuration;
    return TRillSaverAction::None;
}

TRillSaverAction DispatchCommandLine(const std::vector<std::string>& args, const std::string& startedAs) {
    return DispatchCommandLine(ParseSaverCommandLine(args, startedAs));
}

bool DrawStillPreview(const std::string& programFile, uint64_t windowId, int timeoutMs) {
    TProject project;
    try {
        TPayloadFiles payload;
        payload.Find(programFile);
        payload.Extract({{"~OVTemp", ".OVP"}});
        const std::string file = payload.PathOf(0);
        if (file.empty() || !project.LoadFromFile(file)) return false;
        // payload deletes the unpacked file here.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "RillSaver preview: %s\n", e.what());
        return false;
    }
    if (project.Picture.Empty()) return false;
    return DrawIntoForeignWindow(windowId, project.Picture, timeoutMs);
}

int RunRillSaver(int argc, char** argv) {
    const TSaverCommandLine command = ParseSaverCommandLine(argc, argv);
    const TRillSaverAction action = DispatchCommandLine(command);
    // The desktop locks the session itself: there is no screensaver
    // password to change.
    if (action == TRillSaverAction::ChangePassword || action == TRillSaverAction::None) return 0;

    // Made first, so that they go last: the deadline watches the whole
    // teardown, and the lock is held until the process has ended, so a copy
    // started meanwhile still ends at once.
    TExitDeadline deadline;
    const TSingleInstanceGuard guard(kRillSaverInstanceName);
    if (guard.AlreadyRunning()) return 0;
    // The program's sound output, for as long as the program runs.
    TAudioSystem audio;
    switch (action) {
        case TRillSaverAction::Preview: return RunStillPreview(command);
        case TRillSaverAction::SaverWindow: return RunSaverWindow(argc, argv, command, deadline);
        case TRillSaverAction::Configuration: return RunConfiguration(argc, argv, command);
        default: return 0;
    }
}
