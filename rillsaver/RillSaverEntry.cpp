#include "RillSaverEntry.h"

#include "FConfig.h"
#include "FRillSaver.h"
#include "FileUtil.h"
#include "ForeignWindowPreview.h"
#include "OrvaneApplication.h"
#include "PayloadFiles.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "TextCase.h"
#include "uOVProject.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

bool IsSwitch(const std::string& key, char letter) {
    const std::string l(1, letter);
    return key == "/" + l || key == "-" + l || key == l;
}

int RunSaverWindow(int argc, char** argv, const std::string& startedAs) {
    TOrvaneApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromLatin1(kRillSaverTitle));
    TfmRillSaver::TOptions options;
    options.StartedAs = startedAs;
    TfmRillSaver window(options);
    TTerminationSignals termination;
    QObject::connect(&termination, &TTerminationSignals::Terminated, &window, [&window] { window.close(); });
    window.show();
    return app.exec();
}

int RunConfiguration(int argc, char** argv, const std::string& startedAs) {
    TOrvaneApplication app(argc, argv);
    TfmCOnfig::TOptions options;
    options.StartedAs = startedAs;
    TfmCOnfig dialog(options);
    TTerminationSignals termination;
    QObject::connect(&termination, &TTerminationSignals::Terminated, &dialog, [&dialog] { dialog.reject(); });
    QObject::connect(&dialog, &TfmCOnfig::Terminate, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    dialog.show();
    return app.exec();
}

int RunStillPreview(const std::vector<std::string>& args) {
    uint64_t id = 0;
    // Only X11 windows can be drawn into; anywhere else the preview ends.
    if (args.size() < 2 || !std::getenv("DISPLAY") || !ParseWindowId(UpperCase(args[1]).c_str(), id)) return 0;
    DrawStillPreview(ExecutablePath(), id);
    return 0;
}

}  // namespace

TRillSaverAction DispatchCommandLine(const std::vector<std::string>& args, const std::string& startedAs) {
    const std::string key = args.empty() ? std::string() : UpperCase(args[0].substr(0, 2));
    const std::string ext = UpperCase(ExtractFileExt(ExtractFileName(startedAs)));
    if (IsSwitch(key, 'A')) return TRillSaverAction::ChangePassword;
    if (IsSwitch(key, 'P')) return TRillSaverAction::Preview;
    if (IsSwitch(key, 'S') || ext == ".EXE") return TRillSaverAction::SaverWindow;
    if ((key.empty() || IsSwitch(key, 'C')) && ext == ".SCR") return TRillSaverAction::Configuration;
    return TRillSaverAction::None;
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
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const std::string startedAs = argc > 0 && argv[0] ? argv[0] : "";
    const TRillSaverAction action = DispatchCommandLine(args, startedAs);
    // The desktop locks the session itself: there is no screensaver
    // password to change.
    if (action == TRillSaverAction::ChangePassword || action == TRillSaverAction::None) return 0;

    const TSingleInstanceGuard guard(kRillSaverInstanceName);
    if (guard.AlreadyRunning()) return 0;
    switch (action) {
        case TRillSaverAction::Preview: return RunStillPreview(args);
        case TRillSaverAction::SaverWindow: return RunSaverWindow(argc, argv, startedAs);
        case TRillSaverAction::Configuration: return RunConfiguration(argc, argv, startedAs);
        default: return 0;
    }
}
