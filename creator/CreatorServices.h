// What the creator's main window and its pages take from outside: the file
// dialogs, the desktop (documents and web pages), the full-screen previews
// and the clock of the transition sample. Tests replace them so that no
// real dialog, browser or full-screen window is involved.
#pragma once

#include "Tick.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QWidget;
class TOVCProject;

// The files the build page's browse buttons ask for.
enum class TBuildFileKind {
    Screensaver,  // the screensaver to build, "*.scr" (saved)
    Icon,         // its icon, "*.ico" (opened)
    Setup,        // the setup program, "*.exe" (saved)
};

struct TCreatorServices {
    // The project file to open or to save as; empty when cancelled.
    std::function<QString(QWidget* parent)> ChooseProjectToOpen;
    std::function<QString(QWidget* parent)> ChooseProjectToSave;
    // Pictures and water projects to add, starting in folder.
    std::function<QStringList(QWidget* parent, const QString& folder)> ChooseImageFiles;
    // Music tracks to add.
    std::function<QStringList(QWidget* parent)> ChooseMusicFiles;
    // A designed-window file (".oui") that exists; empty when cancelled.
    std::function<QString(QWidget* parent)> ChooseUIFile;
    // The still picture of the display-properties preview; empty when cancelled.
    std::function<QString(QWidget* parent)> ChoosePreviewPicture;
    // Opens a local file with the desktop's program for it; false when it
    // could not be handed over.
    std::function<bool(const QString& localFile)> OpenDocument;
    // Opens a web address in the desktop's browser; false when it could not.
    std::function<bool(const std::string& address)> OpenWebPage;
    // Plays one picture or project full screen with the project's display
    // settings, until the user closes it.
    std::function<void(const TOVCProject& project, const std::string& file)> PreviewFile;
    // Plays the project as its screensaver will, full screen, until the user
    // closes it. The creator's previews read no per-user settings and leave
    // the project as it is.
    std::function<void(TOVCProject& project)> RunSlideShow;
    // A file for the build page, starting at current; empty when cancelled.
    std::function<QString(QWidget* parent, TBuildFileKind kind, const QString& current)> ChooseBuildFile;
    TTickSource Clock;
};

// The real dialogs, the desktop, the slideshow window and the tick clock.
TCreatorServices DefaultCreatorServices();
