// Where the creator keeps its files. Beside the program (creatorDir, ending
// in "/"), which may be a folder the user cannot write: the designed
// windows, the help, the default icon, the templates that come with it and
// the defaults of its settings. In the user's folder for the creator: what
// it writes while it runs (the recent-files list, the warnings of a build,
// the files it hands to outside programs, the user's templates). In the
// program's own temporary folder: the installer options of a project that
// has no file yet.
#pragma once

#include "UserFiles.h"

#include <string>

// The user's folder for the creator, where everything the creator writes
// while it runs goes: GetUserCreatorDir(), GetUserDataDir() +
// "Velmora/OVCreatorPro/" (for the creator installed into the user's own
// data folder, its own folder). Ends in "/"; not checked or created.
std::string CreatorUserDir();
// CreatorUserDir(), created when missing. EInOutError when it cannot be.
std::string ForceCreatorUserDir();
// A file of the creator's that the user may have a copy of: the user's in
// CreatorUserDir(), where it is written, and the one in creatorDir, which
// serves as the default.
TUserFile CreatorFile(const std::string& creatorDir, const std::string& name);
// CreatorFile(creatorDir, name).ToRead().
std::string CreatorFileToRead(const std::string& creatorDir, const std::string& name);

// "OVCreator.ini" in CreatorUserDir(): the recent project files. Read from
// CreatorFileToRead(creatorDir, kRecentFilesIni).
inline constexpr char kRecentFilesIni[] = "OVCreator.ini";
std::string RecentFilesIniPath();
// "GUI/CoolBlue.oui": the designed windows of a new project.
std::string DefaultUIFile(const std::string& creatorDir);
// "help/index.html": the first page of the help.
std::string HelpFilePath(const std::string& creatorDir);
// "images/Default.ico": the icon of a screensaver built without one.
std::string DefaultIconFile(const std::string& creatorDir);
// "images/OVCreatorPro.png": the creator's icon on the desktop.
std::string DesktopIconFile(const std::string& creatorDir);

// "OVCreator.ws1" in the program's temporary folder: the installer options
// while the project has no file of its own.
std::string TemporaryInstallerOptionsFile();
// Deletes TemporaryInstallerOptionsFile(); raises nothing (without a
// temporary folder there is no such file).
void DeleteTemporaryInstallerOptions();
// The installer options of a project: beside the project file, its name with
// the extension ".ws1" ("/shows/My.Beach.ovc" -> "/shows/My.Beach.ws1");
// TemporaryInstallerOptionsFile() for a project that has no file yet.
std::string InstallerOptionsFileOf(const std::string& projectFile);

// Files handed to an outside program, which may outlive the creator, lie in
// the folder given (the user's folder for the creator, CreatorUserDir()),
// where nothing removes them when the creator ends:
// the project given to the window designer ("~OUI.ovc"; removed when the
// designer is done), and the installer script with the licence and readme
// it names ("OVinstaller.txt", "OVCEULA.rtf", "OVCReadme.rtf"), which the
// installer compiler reads after it was started. Each creator run has names
// of its own, the run's process tag before the extension
// ("~OUI.~1234-5678.ovc"), and the run holds each file while it starts the
// program it hands it to (TFileHold), so that the file counts as in use as
// long as that program runs.
std::string DesignerProjectFile(const std::string& creatorDir);
std::string InstallerScriptFile(const std::string& creatorDir);
std::string InstallerLicenceFile(const std::string& creatorDir);
std::string InstallerReadmeFile(const std::string& creatorDir);
// Removes what earlier runs handed over, once the run has ended and no
// program it started still holds the file (when the creator starts);
// raises nothing.
void RemoveHandedOverFiles(const std::string& creatorDir);
