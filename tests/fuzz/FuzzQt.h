// Shared set-up of the fuzz targets over Qt pieces: one application object
// on the offscreen platform for the whole run. The font libraries under Qt
// keep caches for the life of the process, which the leak check would
// otherwise take for leaks of whichever input first asked for a font.
#pragma once

#include <QApplication>
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libfreetype.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

inline void FuzzQtApplication() {
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);  // lives until the run ends
    }();
    (void)app;
}
