// The script that the outside installer compiler turns into a setup
// program, written from the installer builder's settings.
#pragma once

#include "uInstallerOptions.h"

#include <string>

// The files of one installer build; none of them is kept in the options file.
struct TInstallerScriptFiles {
    std::string SaverFile;    // the screensaver the setup installs
    std::string SetupFile;    // the setup program to make (a trailing ".exe" is the compiler's to add)
    std::string LicenseFile;  // the licence saved as RTF (named only when ShowEULA is on)
    std::string ReadmeFile;   // the readme saved as RTF (named only when ShowReadme is on)
};

// The script text, one line per entry, each ended by CR LF. User texts and
// paths are filled in so that they can add nothing to the script: each loses
// its control characters (a line break would start an entry of its own), a
// double quote inside a quoted value is doubled, and "{" becomes "{{" where
// the compiler would read it as the start of one of its constants.
// EOrvaneError, naming the value, when the program group or the name of a
// shortcut written holds "\" or "/" or is made of dots only (".."): the
// group or its shortcuts would land elsewhere in the start menu.
std::string BuildInstallerScript(const TInstallerOptions& options, const TInstallerScriptFiles& files);

// The text without CR, LF and the other control characters.
std::string OneLineValue(const std::string& text);
