/*
 * Opens the INI file anew on each call and reads the download page's address from it.
 */
#include "uStudioLinks.h"

#include "FileUtil.h"
#include "IniFile.h"

std::string ReadPlayerDownloadPage(const std::string& iniFile) {
    const TIniFile ini(iniFile.empty() ? IniNameBesideExecutable(ExecutablePath()) : iniFile);
    return ini.ReadString("Links", "PlayerDownloadPage", "https://www.velmora.example/mroi/click.cgi?tx=10");
}
