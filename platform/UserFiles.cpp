/*
 * Chooses between a user's copy of a file and the one beside the program. Reading only tests which
 * exists, while asking for the path to write can create folders and seed the user's copy. The
 * choice is made afresh on each call, so a copy made by a write is found by the next read.
 */
#include "UserFiles.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "IniFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

std::string GetUserCommonDir() { return GetUserDataDir() + "Velmora/Common/"; }
std::string GetUserPlayerDir() { return GetUserDataDir() + "Velmora/Orvane/"; }
std::string GetUserStudioDir() { return GetUserDataDir() + "Velmora/GaldrinStudio/"; }
std::string GetUserCreatorDir() { return GetUserDataDir() + "Velmora/OVCreatorPro/"; }

std::string GetUserSaverDir(const std::string& programFolder) {
    std::error_code ec;
    fs::path folder = fs::absolute(programFolder.empty() ? std::string(".") : programFolder, ec);
    // The path is then treated as if it began at the root, so a folder name still results.
    if (ec) folder = "/" + programFolder;  // no current folder to start from
    std::string path = folder.lexically_normal().string();
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    return IncludeTrailingPathDelimiter(GetUserDataDir() + "Velmora/Screensavers" + path);
}

std::string ForceDirectories(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An error matters only if the folder is still absent afterwards.
    if (ec && !DirectoryExists(folder))
        throw EInOutError("Cannot create the folder \"" + folder + "\": " + ec.message(), ec.value());
    return folder;
}

// FOwn is declared first and so initialised first; it must copy, because FBeside then empties the
// parameter.
TUserFile::TUserFile(std::string own) : FOwn(own), FBeside(std::move(own)) {}

TUserFile::TUserFile(std::string own, std::string beside) : FOwn(std::move(own)), FBeside(std::move(beside)) {}

TUserFile::TUserFile(const std::string& userFolder, const std::string& programFolder, const std::string& name)
    : FOwn(IncludeTrailingPathDelimiter(userFolder) + name),
      FBeside(IncludeTrailingPathDelimiter(programFolder) + name) {}

std::string TUserFile::ToRead() const { return FileExists(FOwn) ? FOwn : FBeside; }

std::string TUserFile::ToWrite() const {
    const std::string folder = ExtractFilePath(FOwn);
    if (!folder.empty()) ForceDirectories(folder);
    // An existing user's copy is never overwritten, and equal paths leave nothing to copy.
    if (FOwn != FBeside && !FileExists(FOwn) && FileExists(FBeside)) {
        std::string bytes;
        try {
            bytes = ReadFileToString(FBeside);
        } catch (const EInOutError&) {
            return FOwn;  // a default that cannot be read is no default: the user's starts empty
        }
        WriteFileAtomic(FOwn, bytes);
    }
    return FOwn;
}

std::string TUserFile::ForKey(const std::string& section, const std::string& key) const {
    // The user's file is opened anew for each key asked, so later changes to it count.
    return FileExists(FOwn) && TIniFile(FOwn).ValueExists(section, key) ? FOwn : FBeside;
}

TUserFile ProgramSettingsFile(const std::string& invokedPath) {
    const std::string beside = IniNameBesideExecutable(invokedPath);
    return TUserFile(GetUserSaverDir(ExtractFilePath(beside)), ExtractFilePath(beside), ExtractFileName(beside));
}
