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

// The private temporary folder: $TMPDIR/orvane-<uid> (else /tmp/orvane-<uid>),
// created with mode 0700 when missing. Throws EInOutError when it is a link,
// not a folder, or owned by another user.
std::string GetTempDir();

// The user's runtime folder for sockets and lock files: $XDG_RUNTIME_DIR,
// else the private temporary folder.
std::string GetRuntimeDir();
