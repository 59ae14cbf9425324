#include "uSaverUnpack.h"

#include "FileUtil.h"
#include "TextCase.h"
#include "uCreatorProject.h"
#include "uProjectExtractor.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <unordered_set>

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

// The number of lines SplitLines makes of text.
size_t LineCount(const std::string& text) {
    const size_t breaks = size_t(std::count(text.begin(), text.end(), '\n'));
    return breaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Deletes the files unpacked so far.
void RemoveWritten(TSaverUnpack& unpacked) {
    for (const std::string& path : unpacked.Written) DeleteFile(path);
    unpacked.Written.clear();
}

// A name of its own for a file whose name is taken: the name with "~1",
// "~2" ... before its extension, the first that is not taken; it is then
// taken.
std::string NumberedName(const std::string& name, std::unordered_set<std::string>& taken) {
    const std::string ext = ExtractFileExt(name);
    const std::string stem = name.substr(0, name.size() - ext.size());
    for (int64_t n = 1;; ++n) {
        std::string candidate = stem + "~" + std::to_string(n) + ext;
        if (taken.insert(candidate).second) return candidate;
    }
}

// Notes the targets that are there. The files are written in order: after
// a stop the first target missing ends the list (asking for every target of
// a long list would keep a request to end waiting).
void NoteWritten(const std::vector<std::string>& targets, TSaverUnpack& unpacked, bool stopped) {
    for (const std::string& path : targets) {
        if (path.empty()) continue;
        if (Exists(path))
            unpacked.Written.push_back(path);
        else if (stopped)
            break;
    }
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
                        TSaverUnpack& unpacked, const std::function<bool()>& stop) {
    unpacked.Folder = IncludeTrailingPathDelimiter(folder);
    const std::string& t = unpacked.Folder;
    int64_t offset = 0;
    int32_t count = 0;
    // A payload cut short anywhere is no slideshow either: nothing of it is
    // unpacked.
    if (!FindPayloadMarker(exePath, offset, count) || count < kSaverRecordCount ||
        !PayloadIsWhole(exePath, kSaverRecordCount))
        throw ENoSlideshow(NoSlideshowMessage(exePath));
    // Each copy ends at once on a request to stop.
    // The first file the folder could not take (full, read-only), with the
    // system's reason.
    std::string problem;
    const auto extract = [&](const std::string& from, const std::vector<std::string>& to) {
        const bool whole = ExtractPayloadFiles(from, to, stop, &problem);
        const bool stopped = stop && stop();
        NoteWritten(to, unpacked, stopped);
        if (stopped) throw EUnpackStopped("The unpacking was stopped.");
        return whole;
    };

    std::vector<std::string> records;
    for (const char* name : kSaverRecordNames) records.push_back(t + name);
    if (!extract(exePath, records))
        throw EInOutError("The slideshow in \"" + ExtractFileName(exePath) +
                          "\" could not be unpacked into the temporary folder \"" + t + "\"." +
                          (problem.empty() ? std::string() : "\r\n" + problem));

    if (!project.LoadFromFile(records[0]))
        throw EOrvaneError("The slideshow in \"" + ExtractFileName(exePath) +
                           "\" is damaged: its project cannot be read.");

    // One target per line, in order. A line that names nothing writable
    // gets no file (its record is passed over); a name is written once, by
    // its first line. Later lines of a name taken are passed over too, as
    // nothing could ever find them under another name, except the preview
    // picture: the builder stores it last, and it may share its name with a
    // picture, so the last line of the preview's name gets a name of its
    // own. The folder is this run's own: the names taken are all there is.
    const std::string list = FileExists(records[1]) ? ReadFileToString(records[1]) : std::string();
    // Every name stands for the stored file of its place: a name with no
    // file behind it is damage, and nothing of such a slideshow is kept
    // (an empty file per name would be written otherwise).
    const size_t lines = LineCount(list);
    if (lines > 0 && !PayloadIsWhole(records[2], lines)) {
        RemoveWritten(unpacked);
        throw ENoSlideshow(NoSlideshowMessage(exePath));
    }
    std::vector<std::string> names;
    std::vector<std::string> targets;
    std::unordered_set<std::string> taken(std::begin(kSaverRecordNames), std::end(kSaverRecordNames));
    for (const std::string& line : SplitLines(list)) {
        const std::string name = StoredFileName(line);
        names.push_back(name);
        targets.push_back(!name.empty() && taken.insert(name).second ? t + name : std::string());
    }
    const std::string preview = StoredFileName(project.Setting.PreviewFile);
    size_t previewLine = names.size();
    for (size_t i = names.size(); !preview.empty() && i-- > 0;)
        if (names[i] == preview) {
            previewLine = i;
            if (targets[i].empty()) targets[i] = t + NumberedName(preview, taken);
            break;
        }
    // A stored file that cannot be written is missed when it comes to be
    // shown, as one the builder could not store.
    if (!targets.empty()) extract(records[2], targets);

    for (std::string& entry : project.FileList.Files) {
        const std::string name = StoredFileName(entry);
        entry = name.empty() ? std::string() : t + name;
    }
    if (!project.Setting.PreviewFile.empty())
        project.Setting.PreviewFile =
            previewLine < names.size() ? targets[previewLine] : preview.empty() ? std::string() : t + preview;
    project.UISetting.UIFile = records[3];
}

void RemoveSaverTempFiles(TSaverUnpack& unpacked) {
    if (unpacked.Folder.empty()) {
        RemoveWritten(unpacked);
    } else {
        // The folder is this process's own: it goes with everything in it,
        // in one pass. Links inside are removed themselves, never followed.
        std::error_code ec;
        std::filesystem::remove_all(unpacked.Folder, ec);
    }
    unpacked.Written.clear();
}
