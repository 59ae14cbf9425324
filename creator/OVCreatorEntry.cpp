#include "OVCreatorEntry.h"

#include "AudioSystem.h"
#include "DesignedWindowHost.h"
#include "FCreator.h"
#include "OrvaneApplication.h"
#include "ScreenGraphics.h"
#include "TerminationPipe.h"
#include "TerminationSignals.h"
#include "uCommonUtil.h"
#include "uCreatorFiles.h"

namespace {

// The program's own temporary folder holds only this run's own files (the
// installer options of an unsaved project, a build's records): it goes with
// everything in it when the program ends. What outside programs are given
// lies in the user's folder for the creator instead.
struct TTempFolderCleanup {
    ~TTempFolderCleanup() { RemoveAppTempDirWithContent(); }
};

}  // namespace

int RunOVCreatorPro(int argc, char** argv) {
    const TTempFolderCleanup cleanup;
    TAudioSystem audio;
    TOrvaneApplication app(argc, argv);  // routes the engine's messages to message boxes
    // The caption of the program's message boxes; every window keeps its own.
    app.SetTitle(QStringLiteral("Orvane Screensaver Creator Professional"));
    InstallSystemColors();
    // The preview's designed windows write a wallpaper picture into the
    // user's folder, not beside the creator.
    DesignedWindowHost().WallpaperFolder = CreatorUserDir();
    TfmOVCreator window;
    // The session ending (SIGTERM, SIGINT, SIGHUP) closes the window the
    // normal way, without a question, so that the temporary files go.
    TTerminationPipe pipe;
    TTerminationSignals termination(pipe.ReadFd(), [&pipe] { return pipe.Drain(); });
    QObject::connect(&termination, &TTerminationSignals::Terminated, &window, [&window] {
        window.EndSession();
        QApplication::quit();
    });
    window.show();
    return QApplication::exec();
}
