// The studio's recent-projects list, "recent.ini": the user's copy in the
// user's folder for the studio, the one beside the studio as the default.
// Despite its name a plain text file: one full project path per line, lines
// ended by CR LF, the most recently used first, at most five, no path twice.
// Paths compare byte for byte (two names that differ in letter case are two
// files here). A missing file is an empty list.
#pragma once

#include "UserFiles.h"

#include <string>
#include <utility>
#include <vector>

class TRecentFiles {
public:
    static constexpr size_t MaxCount = 5;

    explicit TRecentFiles(TUserFile file) : FFile(std::move(file)) {}
    // The file written: the user's copy.
    const std::string& FileName() const { return FFile.Own(); }

    // The paths in the file, newest first; empty lines are no entries. A
    // file that cannot be read counts as empty.
    std::vector<std::string> Load() const;
    // Puts path first (removing it further down), keeps the first five and
    // writes the file through a temporary file: EInOutError when it cannot.
    // A path holding a line break cannot be a line of the list and is left
    // out (the file is not touched).
    void Add(const std::string& path) const;

private:
    TUserFile FFile;
};
