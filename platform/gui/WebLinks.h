// The maker's web pages that the about box and the download prompt open.
// They are settings of the program, read key by key from section "Links" of
// the INI file named after the executable, beside it ("OVScr.ini"); a
// missing file or key gives the built-in address.
#pragma once

#include <string>

struct TWebLinks {
    std::string HomePage;            // key "HomePage"
    std::string SupportPage;         // key "SupportPage"
    std::string StudioDownloadPage;  // key "StudioDownloadPage"
    std::string GalleryPage;         // key "GalleryPage": the picture gallery
};

// iniFile empty: the file beside the running program.
TWebLinks ReadWebLinks(const std::string& iniFile = {});

// Opens a web address in the desktop's browser (no shell is involved).
// False when the desktop could not open it.
bool OpenWebPage(const std::string& address);
