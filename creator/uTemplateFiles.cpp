/*
 * Finds template files in two folders, the user's and the one beside the creator, and merges them
 * into one sorted list. Names are compared through Qt, so letter case is ignored beyond ASCII as
 * well. Listing swallows file system errors and returns what it could read, while
 * ForceTemplatesDir throws. TemplateFilePath only joins text, so a typed name should go through
 * TemplateNameProblem first.
 */
#include "uTemplateFiles.h"

#include "BitmapImage.h"
#include "Errors.h"
#include "FileUtil.h"
#include "IniText.h"
#include "uCreatorFiles.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr char kExtension[] = ".ovt";
constexpr size_t kExtensionLength = 4;

bool SameName(const std::string& a, const std::string& b) {
    return FromStored(a).compare(FromStored(b), Qt::CaseInsensitive) == 0;
}

// A C0 control, DEL, or a C1 control written as UTF-8 (0xC2 0x80 .. 0xC2 0x9F).
bool HoldsControlCharacter(const std::string& name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // The lead byte alone decides nothing: a pound sign is 0xC2 0xA3 and passes.
        if (c == 0xC2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

// By name without regard to letter case, then as spelt.
bool NameOrder(const TTemplateFile& a, const TTemplateFile& b) {
    const int order = FromStored(a.Name).compare(FromStored(b.Name), Qt::CaseInsensitive);
    // The second comparison gives "clock" and "Clock" a fixed order, whatever order the folder
    // returns them in.
    return order != 0 ? order < 0 : a.Name < b.Name;
}

}  // namespace

std::string TemplatesDir(const std::string& creatorDir) {
    return IncludeTrailingPathDelimiter(creatorDir) + "Templates/";
}

std::string UserTemplatesDir() { return CreatorUserDir() + "Templates/"; }

void ForceTemplatesDir(const std::string& templatesDir) {
    std::error_code ec;
    fs::create_directories(templatesDir, ec);
    if (ec || !DirectoryExists(templatesDir)) {
        // The library reports through ec, so errno is set by hand for the call that raises the
        // error. ENOTDIR covers the case of no error but still no folder.
        errno = ec ? ec.value() : ENOTDIR;
        RaiseLastOSError("Cannot create the folder", templatesDir);
    }
}

std::vector<TTemplateFile> ListTemplateFiles(const std::string& templatesDir) {
    std::vector<TTemplateFile> templates;
    std::error_code ec;
    // increment(ec) is used because ++ would throw; an error ends the loop and keeps the entries
    // found so far.
    for (fs::directory_iterator it(templatesDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string fileName = it->path().filename().string();
        // Skips a file named just ".ovt" and keeps the subtraction below from wrapping round.
        if (fileName.size() <= kExtensionLength) continue;
        const std::string name = fileName.substr(0, fileName.size() - kExtensionLength);
        if (!initext::SameText(fileName.substr(name.size()), kExtension)) continue;
        // A separate error code, so that one unreadable entry is skipped without ending the loop.
        std::error_code statError;
        if (!fs::is_regular_file(it->path(), statError)) continue;
        templates.push_back({name, it->path().string()});
    }
    std::sort(templates.begin(), templates.end(), NameOrder);
    return templates;
}

std::vector<TTemplateFile> ListCreatorTemplates(const std::string& creatorDir) {
    const std::string own = UserTemplatesDir(), shipped = TemplatesDir(creatorDir);
    std::vector<TTemplateFile> templates = ListTemplateFiles(own);
    std::error_code ec;
    // Spares a second reading when both paths lead to the same folder. If the comparison fails,
    // for instance on a missing folder, the merge goes on.
    if (own == shipped || fs::equivalent(own, shipped, ec)) return templates;
    const size_t owned = templates.size();
    for (TTemplateFile& t : ListTemplateFiles(shipped)) {
        // Taken anew for each template, because push_back may move the vector's storage. Only the
        // user's entries are searched, not the shipped ones already added.
        const auto begin = templates.begin(), end = templates.begin() + ptrdiff_t(owned);
        if (std::none_of(begin, end, [&](const TTemplateFile& o) { return SameName(o.Name, t.Name); }))
            templates.push_back(std::move(t));
    }
    std::stable_sort(templates.begin(), templates.end(), NameOrder);
    return templates;
}

std::string TemplateNameProblem(const std::string& name) {
    if (name.empty()) return "Please type a name for the template.";
    if (name[0] == '.') return "A template name cannot begin with a dot.";
    if (name.find_first_of("/\\") != std::string::npos)
        return "A template name cannot hold the characters / or \\.";
    if (HoldsControlCharacter(name)) return "A template name cannot hold tabs, line breaks or other control characters.";
    return {};
}

const TTemplateFile* FindTemplate(const std::vector<TTemplateFile>& templates, const std::string& name,
                                  const TTemplateFile* except) {
    // The exact spelling is tried over the whole list first, so "Clock" is found even when "clock"
    // stands before it. except is compared by address and so has to point into this same vector,
    // as the result does.
    for (const TTemplateFile& t : templates)
        if (&t != except && t.Name == name) return &t;
    for (const TTemplateFile& t : templates)
        if (&t != except && SameName(t.Name, name)) return &t;
    return nullptr;
}

std::string TemplateFilePath(const std::string& templatesDir, const std::string& name) {
    return IncludeTrailingPathDelimiter(templatesDir) + name + kExtension;
}
