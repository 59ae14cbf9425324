// The maker's web pages that the about boxes, the download prompts and the
// studio's Help menu open. They are settings of the program, read key by key
// from section "Links" of the INI file named after the executable, beside it
// ("OVScr.ini", "GaldrinStudio.ini"); a missing file or key gives the
// built-in address.
#pragma once

#include <string>

struct TWebLinks {
    std::string HomePage;            // key "HomePage"
    std::string SupportPage;         // key "SupportPage"
    std::string StudioDownloadPage;  // key "StudioDownloadPage"
    std::string GalleryPage;         // key "GalleryPage": the picture gallery
    std::string PlayerDownloadPage;  // key "PlayerDownloadPage": where the player is downloaded
    std::string TellFriendsPage;     // key "TellFriendsPage": the studio's "Share ... with Friends"
};

// iniFile empty: the file beside the running program.
TWebLinks ReadWebLinks(const std::string& iniFile = {});

// Opens a web address in the desktop's browser (no shell is involved).
// False when the desktop could not open it.
bool OpenWebPage(const std::string& address);
