// The player program's entry: what its command line asks for, the
// first-run setup, and running the chosen window.
#pragma once

#include <string>
#include <vector>

struct TSaverCommandLine;

enum class TOVScrAction {
    FirstRunSetup,   // "/INSTALL": music entry and sample playlist, no window
    InstallPackage,  // a ".ovi" path: the package installer
    ChangePassword,  // "/A": ends at once (the desktop locks the session itself)
    StillPreview,    // "/P id": the still picture drawn into window id
    ScreenSaver,     // "/S": the full-screen player
    Settings,        // "/C", no argument, or any argument under an ".exe" name
    End,             // anything else: end silently
};

// Only the first argument decides (compared in upper case). "/INSTALL" must
// be the whole argument; a ".ovi" extension in any case installs a package;
// otherwise the first two characters count ("/S", "-S" and "S" are one).
// Started under a name with the extension ".exe", every argument that is not
// an "A", "P" or "S" form opens the settings window. args are the arguments
// after the program name; invokedName is the name the program was started
// under (argv[0]).
TOVScrAction DecideOVScrAction(const std::vector<std::string>& args, const std::string& invokedName);
TOVScrAction DecideOVScrAction(const TSaverCommandLine& command);

// The application title of an action's windows (empty: no window).
const char* OVScrApplicationTitle(TOVScrAction action);

// The sample projects the first-run setup puts in the playlist, in order.
const std::vector<std::string>& SampleProjectNames();

// First-run setup: writes the default music entry into the shared settings
// file when its music list is empty, then adds the sample projects to the
// playlist (enabled) and writes the file. EOrvaneError when it cannot.
void RunFirstRunSetup();

// The whole program: decides, takes the single-instance guard
// ("OVScreenSaverSemaphore") where the action needs it, and runs.
int RunOVScr(int argc, char** argv);
