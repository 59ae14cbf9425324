// The creator's recent project files: the keys of section "RecentFiles" of
// "OVCreator.ini", newest first, at most ten, each with an empty value.
#pragma once

#include <string>
#include <vector>

inline constexpr size_t kMaxRecentFiles = 10;

// The list with path put first: a later entry equal to it (letter case
// included) leaves, and the list is cut to kMaxRecentFiles.
std::vector<std::string> PushRecentFile(std::vector<std::string> list, const std::string& path);

// The paths of the file's section, in file order (none when the file is
// missing or cannot be read).
std::vector<std::string> ReadRecentFiles(const std::string& iniPath);

// Puts path first in the file's list and writes the section anew; the
// file's other sections stay. A path that cannot be an INI key (a line
// break, "=", a leading ";" or blank) is not listed. EInOutError when the
// file cannot be written.
void AddToRecentFiles(const std::string& iniPath, const std::string& path);
