// The program's entry: the screensaver command line and the name the
// program was started under decide between the password change, the still
// preview into another program's window, the saver window and the
// configuration dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TSaverCommandLine;

enum class TRillSaverAction {
    None,            // the program ends at once
    ChangePassword,  // "/A": the desktop locks the session itself; ends at once
    Preview,         // "/P id": still picture drawn into window id
    SaverWindow,     // "/S", or any start under an ".exe" name
    Configuration,   // empty or "/C" on an ".scr" name
};

// The action for the arguments (without the program's own name) and the
// name the program was started under (argv[0]). Only the first two
// characters of the first argument count, upper-cased ("/s", "/S:123",
// "s" all mean "/S"); the ".EXE" and ".SCR" rules look at the extension of
// the started name, upper-cased. The checks run in this order: "A", "P",
// "S" or ".EXE", then empty or "C" on ".SCR".
TRillSaverAction DispatchCommandLine(const std::vector<std::string>& args, const std::string& startedAs);
TRillSaverAction DispatchCommandLine(const TSaverCommandLine& command);

// Name of the single-instance lock every path but "/A" takes.
inline constexpr char kRillSaverInstanceName[] = "OVRillScreenSaverSemaphore";
// Application title of the saver window.
inline constexpr char kRillSaverTitle[] = "Galdrin Screensaver";
// How long the still preview waits for its window to become visible.
inline constexpr int kPreviewTimeoutMs = 5000;

// The still preview: the payload's project picture stretched over the
// window with the given id (X11). Draws nothing when the program carries no
// readable project, the window never shows within timeoutMs, or there is
// no X11 display. The unpacked project file is deleted before returning.
bool DrawStillPreview(const std::string& programFile, uint64_t windowId, int timeoutMs = kPreviewTimeoutMs);

// The whole program: dispatch, single-instance guard, then the chosen path.
int RunRillSaver(int argc, char** argv);
