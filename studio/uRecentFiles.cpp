/*
 * Keeps a short list of paths in a text file, with no copy in memory: Add loads the list, changes
 * it and writes it back whole.
 */
#include "uRecentFiles.h"

#include "FileUtil.h"
#include "IniText.h"

#include <algorithm>
#include <exception>

std::vector<std::string> TRecentFiles::Load() const {
    std::vector<std::string> paths;
    const std::string file = FFile.ToRead();
    if (!FileExists(file)) return paths;
    std::string text;
    try {
        text = ReadFileToString(file);
    } catch (const std::exception&) {
        return paths;  // unreadable: as if missing
    }
    for (std::string& line : initext::SplitLines(text).Lines)
        if (!line.empty()) paths.push_back(std::move(line));
    return paths;
}

void TRecentFiles::Add(const std::string& path) const {
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return;
    std::vector<std::string> paths = Load();
    // Removing before inserting keeps the path unique: adding c to a, b, c gives c, a, b. Only a
    // new path can push a full list over the limit, and then the last one goes.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > MaxCount) paths.resize(MaxCount);
    std::string text;
    for (const std::string& p : paths) text += p + "\r\n";
    WriteFileAtomic(FFile.ToWrite(), text);
}
