/*
 * Builds the paths of the creator's files from three bases: the folder passed in as creatorDir,
 * the user's folder and the program's temporary folder. Paths are put together anew on each call;
 * nothing is kept between calls. The names of files handed to outside programs come from one
 * table, used both to make the names and to recognise them again at clean-up, so a new kind of
 * file needs a row there before either side knows it.
 */
#include "uCreatorFiles.h"

#include "FileUtil.h"
#include "uCommonUtil.h"

#include <exception>

namespace {

std::string Beside(const std::string& creatorDir, const char* name) {
    // The delimiter is added when missing, so creatorDir may come with or without its final "/".
    return IncludeTrailingPathDelimiter(creatorDir) + name;
}

}  // namespace

std::string CreatorUserDir() { return GetUserCreatorDir(); }

std::string ForceCreatorUserDir() { return ForceDirectories(CreatorUserDir()); }

TUserFile CreatorFile(const std::string& creatorDir, const std::string& name) {
    return TUserFile(CreatorUserDir(), creatorDir, name);
}

std::string CreatorFileToRead(const std::string& creatorDir, const std::string& name) {
    return CreatorFile(creatorDir, name).ToRead();
}

std::string RecentFilesIniPath() { return CreatorUserDir() + kRecentFilesIni; }

std::string DefaultUIFile(const std::string& creatorDir) {
    return Beside(creatorDir, "GUI/CoolBlue.oui");
}

std::string HelpFilePath(const std::string& creatorDir) {
    return Beside(creatorDir, "help/index.html");
}

std::string DefaultIconFile(const std::string& creatorDir) {
    return Beside(creatorDir, "images/Default.ico");
}

std::string DesktopIconFile(const std::string& creatorDir) {
    return Beside(creatorDir, "images/OVCreatorPro.png");
}

std::string TemporaryInstallerOptionsFile() { return GetAppTempDir() + "OVCreator.ws1"; }

void DeleteTemporaryInstallerOptions() {
    try {
        // The path is worked out inside the try because finding the temporary folder can itself
        // raise.
        DeleteFile(TemporaryInstallerOptionsFile());
    } catch (const std::exception&) {
        // No temporary folder: no options file either.
    }
}

std::string InstallerOptionsFileOf(const std::string& projectFile) {
    return projectFile.empty() ? TemporaryInstallerOptionsFile() : ChangeFileExt(projectFile, ".ws1");
}

namespace {

// The names of what the creator hands over, without their run's tag.
const char* const kHandedOver[][2] = {
    {"~OUI", ".ovc"}, {"OVinstaller", ".txt"}, {"OVCEULA", ".rtf"}, {"OVCReadme", ".rtf"}};

// This run's name of a file it hands over.
std::string OfThisRun(size_t which) {
    // The index is a row of kHandedOver and is not checked: the functions below pass 0 to 3, so
    // reordering the rows changes which file each of them names.
    return TaggedName(kHandedOver[which][0], kHandedOver[which][1], 255, true);
}

}  // namespace

std::string DesignerProjectFile(const std::string& creatorDir) {
    return Beside(creatorDir, OfThisRun(0).c_str());
}

std::string InstallerScriptFile(const std::string& creatorDir) {
    return Beside(creatorDir, OfThisRun(1).c_str());
}

std::string InstallerLicenceFile(const std::string& creatorDir) {
    return Beside(creatorDir, OfThisRun(2).c_str());
}

std::string InstallerReadmeFile(const std::string& creatorDir) {
    return Beside(creatorDir, OfThisRun(3).c_str());
}

void RemoveHandedOverFiles(const std::string& creatorDir) {
    // Base and extension must match in the same row: "OVCEULA" with ".rtf" is taken, "OVCEULA"
    // with ".txt" is not. A name with a Unique part is left alone.
    const auto handedOver = [](const TTaggedName& name) {
        for (const auto& [base, extension] : kHandedOver)
            if (name.Unique.empty() && name.Base == base && name.Extension == extension) return true;
        return false;
    };
    RemoveLeftovers(creatorDir, {handedOver, false});
}
