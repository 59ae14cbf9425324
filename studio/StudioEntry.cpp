#include "StudioEntry.h"

#include "AudioSystem.h"
#include "FMain.h"
#include "OrvaneApplication.h"
#include "SaverCommandLine.h"

int RunGaldrinStudio(int argc, char** argv) {
    // The program's sound output (the sound slot dialog plays through it).
    TAudioSystem audio;
    TOrvaneApplication app(argc, argv);
    // The caption of the message boxes and the about box's product name;
    // each window's caption stays its own text.
    app.SetTitle(QStringLiteral("Galdrin Studio"));
    TfmStudio fmStudio(ArgumentsOf(argc, argv));
    fmStudio.show();
    return QApplication::exec();
}
