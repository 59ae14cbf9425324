#include "uSaverUnpack.h"

#include "FileUtil.h"
#include "TextCase.h"
#include "uCreatorProject.h"
#include "uProjectExtractor.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace {

// Anything at path, a link included (never followed).
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The names of this run's files, so that no two stored files share one and
// none overwrites a record.
class TUsedNames {
public:
    TUsedNames() {
        for (const char* record : kSaverRecordNames) FNames.insert(record);
    }
    // name itself when it is free, else name with "~1", "~2" ... before its
    // extension; the result is taken.
    std::string Take(const std::string& folder, const std::string& name) {
        std::string candidate = name;
        const std::string ext = ExtractFileExt(name);
        const std::string stem = name.substr(0, name.size() - ext.size());
        for (int n = 1; FNames.count(candidate) || Exists(folder + candidate); ++n)
            candidate = stem + "~" + std::to_string(n) + ext;
        FNames.insert(candidate);
        return candidate;
    }

private:
    std::set<std::string> FNames;
};

void NoteWritten(const std::vector<std::string>& targets, TSaverUnpack& unpacked) {
    for (const std::string& path : targets)
        if (!path.empty() && Exists(path)) unpacked.Written.push_back(path);
}

}  // namespace

std::string StoredFileName(const std::string& line) {
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const size_t slash = text.find_last_of("/\\");
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return {};
    for (const char* record : kSaverRecordNames)
        if (UpperCase(name) == UpperCase(record)) return {};
    return name;
}

std::string NoSlideshowMessage(const std::string& programFile) {
    return "The file \"" + ExtractFileName(programFile) +
           "\" carries no slideshow: it is not a screensaver built by the creator, or its end was cut off.";
}

void UnpackSaverProject(TOVCProject& project, const std::string& exePath, const std::string& folder,
                        TSaverUnpack& unpacked) {
    unpacked.Folder = IncludeTrailingPathDelimiter(folder);
    const std::string& t = unpacked.Folder;
    int64_t offset = 0;
    int32_t count = 0;
    if (!FindPayloadMarker(exePath, offset, count) || count < kSaverRecordCount)
        throw ENoSlideshow(NoSlideshowMessage(exePath));

    std::vector<std::string> records;
    for (const char* name : kSaverRecordNames) records.push_back(t + name);
    ExtractPayloadFiles(exePath, records);
    NoteWritten(records, unpacked);

    // One target per line, in order: a line that names nothing writable gets
    // no file (its record is passed over), a name taken earlier a new one.
    std::vector<std::string> names;
    std::vector<std::string> targets;
    TUsedNames used;
    const std::string list = FileExists(records[1]) ? ReadFileToString(records[1]) : std::string();
    for (const std::string& line : SplitLines(list)) {
        const std::string name = StoredFileName(line);
        names.push_back(name);
        targets.push_back(name.empty() ? std::string() : t + used.Take(t, name));
    }
    if (!targets.empty()) {
        ExtractPayloadFiles(records[2], targets);
        NoteWritten(targets, unpacked);
    }

    if (!project.LoadFromFile(records[0]))
        throw EOrvaneError("The slideshow in \"" + ExtractFileName(exePath) +
                           "\" is damaged: its project cannot be read.");
    for (std::string& entry : project.FileList.Files) {
        const std::string name = StoredFileName(entry);
        entry = name.empty() ? std::string() : t + name;
    }
    // The builder stores the preview last: the last file of that name.
    if (!project.Setting.PreviewFile.empty()) {
        const std::string name = StoredFileName(project.Setting.PreviewFile);
        std::string path = name.empty() ? std::string() : t + name;
        for (size_t i = names.size(); name.size() && i-- > 0;)
            if (names[i] == name) {
                path = targets[i];
                break;
            }
        project.Setting.PreviewFile = path;
    }
    project.UISetting.UIFile = records[3];
}

void RemoveSaverTempFiles(TSaverUnpack& unpacked) {
    for (const std::string& path : unpacked.Written) DeleteFile(path);
    unpacked.Written.clear();
    if (unpacked.Folder.empty()) return;
    std::error_code ec;
    // Links inside are removed themselves, never followed.
    std::filesystem::remove_all(unpacked.Folder, ec);
}
