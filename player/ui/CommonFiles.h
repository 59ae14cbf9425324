// The common data folder's project folder. Names are spelled "files" in some
// places and "Files" in others; on a file system that tells letter case
// apart, an existing folder of that name in any case is the one meant.
#pragma once

#include <string>

// GetCommonDir() + the name as spelled (or as it exists), ending in "/".
std::string CommonFilesDir(const std::string& spelling);
