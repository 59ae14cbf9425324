// The entry of OVCSaver, the program every slideshow screensaver of the
// creator is a copy of: it reads the screensaver command line, unpacks the
// slideshow it carries into its own temporary folder, runs one window (the
// slideshow, the designed settings window "MainWindow" or the still preview
// in another program's window) and deletes what it unpacked on every way
// out, a request to end from the session (SIGTERM, SIGINT, SIGHUP)
// included.
#pragma once

#include "uCreatorProject.h"
#include "uOVForms.h"
#include "uSaverUnpack.h"

#include <cstdint>
#include <functional>
#include <string>

struct TSaverCommandLine;

enum class TOVCSaverAction {
    None,            // anything else: ends at once
    ChangePassword,  // "/A": the desktop locks the session itself; ends at once
    SlideShow,       // "/S"
    Configuration,   // "/C" or no argument, whatever the program's name
    Preview,         // "/P id"
};

// The action of the command line (its first argument's first two
// characters, upper-cased).
TOVCSaverAction DispatchOVCSaver(const TSaverCommandLine& command);

// One run's slideshow: the creator project, its designed windows and the
// files unpacked for them, deleted with the folder when the run ends.
struct TSaverRun {
    TOVCProject Project;
    TOVForms Forms;
    TSaverUnpack Unpacked;

    TSaverRun() = default;
    ~TSaverRun() { RemoveTempFiles(); }
    TSaverRun(const TSaverRun&) = delete;
    TSaverRun& operator=(const TSaverRun&) = delete;

    // Unpacks programFile's slideshow into folder and loads the project and
    // the designed windows. ENoSlideshow, EUnpackStopped, EOrvaneError as
    // UnpackSaverProject (stop as there); EOrvaneError in plain words when
    // the designed windows cannot be read.
    void Load(const std::string& programFile, const std::string& folder, const std::function<bool()>& stop = {});
    // Deletes what was unpacked and the folder.
    void RemoveTempFiles();
};

// The still preview: the project's preview picture stretched over the X11
// window windowId (waiting at most timeoutMs for it to show). False when
// the slideshow names no preview picture or it could not be drawn; errors
// of the payload or the picture are raised. stop, when given, is asked
// while unpacking (EUnpackStopped, as TSaverRun::Load), before the drawing
// (EUnpackStopped too) and while waiting for the window (false).
bool DrawPreviewMode(TSaverRun& run, const std::string& programFile, const std::string& folder, uint64_t windowId,
                     int timeoutMs = 5000, const std::function<bool()>& stop = {});

// The whole program; the exit status (1 after an error that was shown).
int RunOVCSaver(int argc, char** argv);
