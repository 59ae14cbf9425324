// The system's folders. Each maps to a directory that an environment
// variable can override, so that tests and several installs run side by
// side. Every folder path returned ends in "/"; none is checked or created
// unless said.
#pragma once

#include <string>

// The folder of the shared settings file "Orvane.ini" and of the installed
// player: $ORVANE_WINDOWS_DIR, else $XDG_CONFIG_HOME/orvane, else
// ~/.config/orvane.
std::string GetWindowsDir();

// $ORVANE_PROGRAM_FILES, else $XDG_DATA_HOME, else ~/.local/share.
std::string GetProgramFilesDir();
std::string GetCommonDir();  // GetProgramFilesDir() + "Velmora/Common/"
std::string GetPlayerDir();  // GetProgramFilesDir() + "Velmora/Orvane/"
std::string GetStudioDir();  // GetProgramFilesDir() + "Velmora/GaldrinStudio/"
std::string GetCreatorDir();  // GetProgramFilesDir() + "Velmora/OVCreatorPro/"

// The user's own data folder: $XDG_DATA_HOME, else ~/.local/share. A
// program installed where the user cannot write keeps what it writes while
// it runs in a folder of its own below it. For a program installed into it
// (no ORVANE_PROGRAM_FILES) that is the program's folder itself.
std::string GetUserDataDir();

// The private temporary folder: orvane-<uid> in $TMPDIR when it is set,
// else in $XDG_RUNTIME_DIR, else in /tmp; created with mode 0700 when
// missing. When that name is refused (a link, not a folder, owned by another
// user) the process uses a folder of a name no one can guess beside it
// (orvane-<uid>-XXXXXX, mkdtemp) and says so on standard error; EInOutError
// when no folder can be had. The first call of a process removes what
// programs that no longer run left in the folder.
std::string GetTempDir();
// Removes what programs that no longer run left in the private temporary
// folder when it is there (nothing is made); as GetTempDir's first call.
void RemoveTempLeftovers();

// The user's runtime folder for sockets and lock files: $XDG_RUNTIME_DIR,
// else the private temporary folder.
std::string GetRuntimeDir();
