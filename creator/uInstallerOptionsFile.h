// The installer options file (".ws1"): a container (uCommonUtil.h) of three
// records, in this order: the options' INI text, the licence (EULA) as RTF
// and the readme as RTF. Each record passes through a file of its own in
// the program's temporary folder, removed however the load or save ends.
#pragma once

#include "uInstallerOptions.h"

#include <string>

// Writes the file whole; it replaces the old one only when complete.
// EOrvaneError (EInOutError naming the file) on failure, the old file then
// as it was.
void SaveInstallerOptionsFile(const std::string& path, const TInstallerOptions& options);

// Reads the file over options: a key the INI text lacks keeps its value.
// False, options unchanged, when the file cannot be read or is damaged: no
// container, fewer than three records, a record cut short, or a licence or
// readme that is no rich text. EInOutError only when the program's
// temporary folder cannot be made.
bool LoadInstallerOptionsFile(const std::string& path, TInstallerOptions& options);
