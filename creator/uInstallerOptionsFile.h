// The installer options file (".ws1"): a container (uCommonUtil.h) of three
// records, in this order: the options' INI text, the licence (EULA) as RTF
// and the readme as RTF. A save writes each record to a file of its own in
// the program's temporary folder, removed however the save ends; a load
// reads the records into memory, each at most
// kMaxInstallerOptionsRecordBytes.
#pragma once

#include "uInstallerOptions.h"

#include <cstdint>
#include <string>

// The largest record an options file may hold; one that declares more is
// refused before it is read.
inline constexpr int64_t kMaxInstallerOptionsRecordBytes = int64_t(64) << 20;

// Writes the file whole; it replaces the old one only when complete.
// EOrvaneError (EInOutError naming the file) on failure, the old file then
// as it was.
void SaveInstallerOptionsFile(const std::string& path, const TInstallerOptions& options);

// Reads the file over options: a key the INI text lacks keeps its value.
// False, options unchanged, when the file cannot be read or is damaged: no
// container, fewer than three records, a record cut short or too large, or
// a licence or readme that is no rich text. Raises nothing.
bool LoadInstallerOptionsFile(const std::string& path, TInstallerOptions& options);
// The same from the file's bytes.
bool LoadInstallerOptionsFromMemory(const std::string& bytes, TInstallerOptions& options);
