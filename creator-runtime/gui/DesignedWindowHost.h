// Runs the windows of a designed-window file: builds a window from its form
// text, gives it the frame its options ask for, lays the user's settings
// over the project, and shows it modally (its FormShow and FormClose run
// around the modal run), or renders it off screen into a small picture for
// the creator's user-interface page.
//
// What every designed window of the process shares lives in one
// TDesignedWindowHost: the file and project of the windows now open, where
// thumbnail renderings are placed, how the program was started (which
// decides whether the per-user settings file is in use) and the two outside
// services the actions call (the desktop's opener of web and mail addresses,
// the slideshow that plays one file).
#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <string>

class TOVCProject;
class TOVForms;
class TUserSettingsFile;

struct TDesignedWindowHost {
    // The windows' file and project: set by ShowDesignedWindow while its
    // window lives, and given back to the outer window's when it ends.
    TOVForms* Forms = nullptr;
    TOVCProject* Project = nullptr;

    // Where thumbnail renderings are placed while they are drawn (they are
    // drawn off screen; the panel only owns them then). None by default.
    QPointer<QWidget> ThumbnailParent;

    // The name the program was started under (argv[0]) and its first
    // argument. Until the program sets StartedAs, both come from the
    // application's arguments.
    std::string StartedAs;
    std::string FirstArgument;

    // The folder a picture made the wallpaper is written to, ending in "/"
    // (made when missing); empty: the user's folder for the program
    // (GetUserSaverDir of the program's folder), as the program may be
    // installed where the user cannot write. The creator, whose preview
    // shows designed windows, names its own user's folder.
    std::string WallpaperFolder;

    // Action kind 0: hands a web or mail address to the desktop; false when
    // it could not. Default: the desktop's own opener.
    std::function<bool(const QUrl& address)> OpenAddress;

    // Action kind 4: plays one file of the project full screen (the
    // slideshow's RunSlideShowOnFile). None by default: the action then does
    // nothing.
    std::function<void(TOVCProject& project, const std::string& fileName)> PreviewFile;
};

// The host of this process.
TDesignedWindowHost& DesignedWindowHost();

// The started-under name and first argument in force (the program's, else
// the application's arguments).
std::string HostStartedAs();
std::string HostFirstArgument();
// The per-user settings file is in use when the program was started under
// a ".scr" name (any letter case) or with "/C".
bool UserSettingsFileInUse();
// The per-user settings file of the program (UserSettingsFileOf).
TUserSettingsFile HostUserSettingsFile();
// The program's own name followed by ".bmp", in the user's folder for the
// program or in the host's WallpaperFolder (made when missing): where a
// picture made the wallpaper is written.
std::string WallpaperFileName();

// Shows the named window modally; see ShowDesignedWindow.
void ShowConfigWindow(TOVForms& forms, TOVCProject& project, const std::string& windowName);

// Builds the window of that name (blanks and control characters around the
// name are ignored; letter case too) and shows it modally. With
// thumbnailMode it renders the window off screen instead, reports its
// client size and makes thumbnailImage a smooth reduction of it
// (ThumbnailSize). When the per-user settings file is in use, its values are
// laid over the project's settings first and the application's title becomes
// the product name.
//
// Raises EListError for a name the file does not hold and EOrvaneError for a
// window that cannot be built, both in plain words; no window opens then.
void ShowDesignedWindow(TOVForms& forms, TOVCProject& project, const std::string& windowName, bool thumbnailMode,
                        QImage& thumbnailImage, int& clientWidth, int& clientHeight);

// The size of the thumbnail of a window whose client area is w x h: 160
// high and as wide as its shape asks when it is at most 4:3, else 240 wide
// (rounded halves to even). Empty for an empty window.
QSize ThumbnailSize(int w, int h);
