#include "StudioEntry.h"

#include "AudioSystem.h"
#include "FCreateAVI.h"
#include "FCreateGIF.h"
#include "FMain.h"
#include "OrvaneApplication.h"
#include "SaverCommandLine.h"
#include "TempFiles.h"
#include "TerminationPipe.h"
#include "TerminationSignals.h"

namespace {

// The session ending (SIGTERM, SIGHUP) or Ctrl+C (SIGINT), read on the
// event loop: a running export is cancelled as by its Cancel button, the
// program's other temporary files (a preview's project) are removed, and
// the program ends as the signal ends it, asking and writing nothing more.
void EndOnSignal(TfmStudio& window, int signal) {
    for (TfmCreateAVI* dialog : window.findChildren<TfmCreateAVI*>()) dialog->CancelForExit();
    for (TfmCreateGIF* dialog : window.findChildren<TfmCreateGIF*>()) dialog->CancelForExit();
    EndProcessOnSignal(signal);
}

}  // namespace

int RunGaldrinStudio(int argc, char** argv) {
    // The program's sound output (the sound slot dialog plays through it).
    TAudioSystem audio;
    TOrvaneApplication app(argc, argv);
    // The caption of the message boxes and the about box's product name;
    // each window's caption stays its own text.
    app.SetTitle(QStringLiteral("Galdrin Studio"));
    TfmStudio fmStudio(ArgumentsOf(argc, argv));
    TTerminationPipe pipe;
    TTerminationSignals termination(pipe.ReadFd(), [&pipe] { return pipe.Drain(); });
    QObject::connect(&termination, &TTerminationSignals::Terminated, &fmStudio,
                     [&fmStudio](int signal) { EndOnSignal(fmStudio, signal); });
    fmStudio.show();
    return QApplication::exec();
}
