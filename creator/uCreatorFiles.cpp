#include "uCreatorFiles.h"

#include "FileUtil.h"
#include "uCommonUtil.h"

#include <exception>

namespace {

std::string Beside(const std::string& creatorDir, const char* name) {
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
        DeleteFile(TemporaryInstallerOptionsFile());
    } catch (const std::exception&) {
        // No temporary folder: no options file either.
    }
}

std::string InstallerOptionsFileOf(const std::string& projectFile) {
    return projectFile.empty() ? TemporaryInstallerOptionsFile() : ChangeFileExt(projectFile, ".ws1");
}

std::string DesignerProjectFile(const std::string& creatorDir) {
    return Beside(creatorDir, "~OUI.ovc");
}

std::string InstallerScriptFile(const std::string& creatorDir) {
    return Beside(creatorDir, "OVinstaller.txt");
}

std::string InstallerLicenceFile(const std::string& creatorDir) {
    return Beside(creatorDir, "OVCEULA.rtf");
}

std::string InstallerReadmeFile(const std::string& creatorDir) {
    return Beside(creatorDir, "OVCReadme.rtf");
}

void RemoveHandedOverFiles(const std::string& creatorDir) {
    for (const std::string& file : {DesignerProjectFile(creatorDir), InstallerScriptFile(creatorDir),
                                    InstallerLicenceFile(creatorDir), InstallerReadmeFile(creatorDir)})
        DeleteFile(file);
}
