// The maker's page where the screensaver player can be downloaded, which the
// studio's download prompt opens. Like the player's web pages it is a
// setting: key "PlayerDownloadPage" of section "Links" in the INI file named
// after the studio's executable, beside it ("GaldrinStudio.ini"); a missing
// file or key gives the built-in address.
#pragma once

#include <string>

// iniFile empty: the file beside the running program.
std::string ReadPlayerDownloadPage(const std::string& iniFile = {});
