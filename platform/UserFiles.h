// Where a program keeps what it writes while it runs. A program may lie
// where its user cannot write (a system-wide install, one the user does not
// own), so whatever it writes goes to the user's own folder for it. A copy
// of the same file beside the program (one it came with, or one an earlier
// version wrote there) serves as the default while the user has no copy of
// their own. For a program installed into the user's own data folder (the
// default install) both are the same folder.
#pragma once

#include <string>

// The user's own folders for the suite's programs, below GetUserDataDir()
// as the programs lie below GetProgramFilesDir(). Each ends in "/"; none is
// checked or made.
std::string GetUserCommonDir();   // GetUserDataDir() + "Velmora/Common/"
std::string GetUserPlayerDir();   // GetUserDataDir() + "Velmora/Orvane/"
std::string GetUserStudioDir();   // GetUserDataDir() + "Velmora/GaldrinStudio/"
std::string GetUserCreatorDir();  // GetUserDataDir() + "Velmora/OVCreatorPro/"

// The user's own folder for a program that lies in programFolder, which may
// be any folder (a screensaver, named and placed by whoever installed it):
// GetUserDataDir() + "Velmora/Screensavers" + the folder's absolute path
// ("/opt/savers/" -> ".../Velmora/Screensavers/opt/savers/"), so that two
// screensavers of one name in two folders keep apart. A relative folder is
// taken from the current folder; "." and ".." are resolved as written
// (links are not followed). Ends in "/"; not made.
std::string GetUserSaverDir(const std::string& programFolder);

// Makes folder and the folders above it when missing and returns it.
// EInOutError with the system's reason when it cannot be made.
std::string ForceDirectories(const std::string& folder);

// One file a program reads and writes: the user's own copy, where every
// write goes, and the file of the same name beside the program, read as the
// default while the user's copy does not exist.
class TUserFile {
public:
    // A file of the user's own with no default beside a program.
    explicit TUserFile(std::string own);
    TUserFile(std::string own, std::string beside);
    // The file name in userFolder and in programFolder (both ending in "/").
    TUserFile(const std::string& userFolder, const std::string& programFolder, const std::string& name);

    const std::string& Own() const { return FOwn; }
    const std::string& Beside() const { return FBeside; }

    // The file to read: the user's copy when it exists, else the one beside
    // the program (which need not exist either).
    std::string ToRead() const;
    // The file to write, Own(): its folder is made when missing, and a
    // user's copy that does not exist yet starts as a copy of the default,
    // so a file written key by key keeps the default's other keys.
    // EInOutError when the folder cannot be made or the copy not written.
    std::string ToWrite() const;
    // For a settings file the program never writes, read key by key: the
    // user's copy when it holds that key, else the one beside the program;
    // so a user's key wins over the program's and the rest stay the
    // program's.
    std::string ForKey(const std::string& section, const std::string& key) const;

private:
    std::string FOwn;
    std::string FBeside;
};

// The settings file named after a program that may lie anywhere (the name
// it was started under, invokedPath, cut before its last dot, plus ".ini";
// see IniNameBesideExecutable): beside the program as the default, the
// user's copy in GetUserSaverDir() of the program's folder.
// "/opt/savers/Sea.scr" -> ".../Velmora/Screensavers/opt/savers/Sea.ini"
// and "/opt/savers/Sea.ini".
TUserFile ProgramSettingsFile(const std::string& invokedPath);
