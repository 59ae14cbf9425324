// The creator's own folder and the outside programs it starts. Programs
// that have no Linux version of their own (the installer compiler, the
// window designer) are named in "OVCreatorPro.ini", section "Tools", one key
// each: a command (a program, optionally followed by its first arguments,
// split like a command line but never given to a shell). A program without
// a folder is looked up on the PATH; a relative one is taken from the
// creator's folder. A key of the user's own "OVCreatorPro.ini" (in the
// user's folder for the creator) wins over the same key beside the creator.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

// The folder of the running creator program, ending in "/".
std::string CreatorDir();

// The user's own "OVCreatorPro.ini", where a user sets the creator's
// settings (its keys win over those beside the creator).
std::string CreatorIniPath();
// The "OVCreatorPro.ini" a setting is read from: the user's when it holds
// the key, else the one in creatorDir.
std::string CreatorSettingFile(const std::string& creatorDir, const std::string& section, const std::string& key);

enum class TToolState {
    Ready,     // Program names an executable file
    NotSet,    // the key is missing or empty
    NotFound,  // the command names no executable file
};

struct TCreatorTool {
    TToolState State = TToolState::NotSet;
    QString Command;          // the setting as written
    QString Program;          // the executable to start (when Ready)
    QStringList Arguments;    // the setting's own arguments, before the caller's
};

// Reads key of section "Tools" of the setting's file and resolves
// its program. Never raises: an unreadable file counts as no setting.
TCreatorTool FindCreatorTool(const std::string& creatorDir, const std::string& key);

// Starts a Ready tool with its own arguments followed by arguments, not
// waited for (QProcess::startDetached). False when it could not be started.
bool StartCreatorTool(const TCreatorTool& tool, const QStringList& arguments);

// A path as a QString for Qt's file and process functions, and back.
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);
