/*
 * Reads the web addresses from an INI file, with a built-in default for each key, and hands an
 * address to the desktop to open. ReadWebLinks keeps nothing between calls: each one builds its
 * own TIniFile and returns a fresh TWebLinks.
 */
#include "WebLinks.h"

#include "FileUtil.h"
#include "IniFile.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {

constexpr const char* kSection = "Links";

}  // namespace

TWebLinks ReadWebLinks(const std::string& iniFile) {
    const TIniFile ini(iniFile.empty() ? IniNameBesideExecutable(ExecutablePath()) : iniFile);
    TWebLinks links;
    links.HomePage = ini.ReadString(kSection, "HomePage", "https://www.velmora.example/");
    links.SupportPage = ini.ReadString(kSection, "SupportPage", "https://www.velmora.example/support/");
    links.StudioDownloadPage =
        ini.ReadString(kSection, "StudioDownloadPage", "https://www.velmora.example/galdrinstudio/download/");
    links.GalleryPage = ini.ReadString(kSection, "GalleryPage", "https://www.velmora.example/gallery/");
    links.PlayerDownloadPage =
        ini.ReadString(kSection, "PlayerDownloadPage", "https://www.velmora.example/mroi/click.cgi?tx=10");
    links.TellFriendsPage =
        ini.ReadString(kSection, "TellFriendsPage", "https://www.velmora.example/tellfriends.php?product=GDStudio");
    return links;
}

bool OpenWebPage(const std::string& address) {
    // Strict mode makes a malformed address invalid, where Qt's default mode would try to repair
    // it.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // An address without a scheme still parses as a valid relative URL, so the scheme needs its
    // own test.
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(url);
}
