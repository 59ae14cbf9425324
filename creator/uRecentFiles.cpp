/*
 * Keeps a most-recently-used list as the keys of an INI section: a new path is put first in
 * memory, the section is rebuilt from the list, and the file's whole text is written back.
 */
#include "uRecentFiles.h"

#include "Errors.h"
#include "IniFile.h"
#include "uCommonUtil.h"

#include <algorithm>

namespace {

const char* const kSection = "RecentFiles";

}  // namespace

std::vector<std::string> PushRecentFile(std::vector<std::string> list, const std::string& path) {
    list.insert(list.begin(), path);
    // The search starts after the new entry, which would otherwise find itself.
    const auto later = std::find(list.begin() + 1, list.end(), path);
    if (later != list.end()) list.erase(later);
    if (list.size() > kMaxRecentFiles) list.resize(kMaxRecentFiles);
    return list;
}

std::vector<std::string> ReadRecentFiles(const std::string& iniPath) {
    return ReadIniSnapshot(iniPath).ReadSection(kSection);
}

void AddToRecentFiles(const std::string& iniPath, const std::string& path) {
    TMemIniFile ini = ReadIniSnapshot(iniPath);
    const std::vector<std::string> list = PushRecentFile(ini.ReadSection(kSection), path);
    // Erased first so that the keys are written in list order rather than keeping their old
    // places.
    ini.EraseSection(kSection);
    for (const std::string& entry : list) {
        try {
            ini.WriteString(kSection, entry, "");
        } catch (const EInOutError&) {
            throw;
        } catch (const EOrvaneError&) {
            // A path the file cannot hold as a key stays out of the list.
        }
    }
    TMemIniFile out(iniPath);
    out.SetText(ini.GetText());
    out.UpdateFile();
}
