// The settings of a built standalone screensaver, kept in an INI file named
// after the program ("Sea.scr" -> "Sea.ini", section "Config"): the user's
// copy in the user's folder for the screensaver, the one beside the program
// as the default. The saver window reads them; the configuration dialog
// reads and writes them.
#pragma once

#include "UserFiles.h"

#include <array>
#include <cstdint>
#include <string>

class TIniFile;

struct TRillSaverSettings {
    int32_t Speed = 100;        // "Speed": animation speed in percent
    bool Stretch = true;        // "Stretch": fit the picture to the window
    bool Proportional = false;  // "Proportional": keep the picture's shape when fitting
    bool Sound = true;          // "Sound": play the project's sound slots
};

inline constexpr char kRillSaverSection[] = "Config";
// The keys, in the order the dialog writes them.
inline constexpr std::array<const char*, 4> kRillSaverKeys = {"Speed", "Stretch", "Proportional", "Sound"};

// Missing keys and values that are not numbers give the defaults above;
// Booleans are integers, 0 false and anything else true.
TRillSaverSettings ReadRillSaverSettings(const TIniFile& ini);
// Writes the four keys ("1"/"0" for the Booleans), each through the
// profile-style access, so every other line of the file stays as it was.
// EInOutError when the file cannot be written.
void WriteRillSaverSettings(TIniFile& ini, const TRillSaverSettings& settings);

// The settings file of the program started under invokedPath (argv[0]):
// ProgramSettingsFile, "/opt/savers/Sea.scr" -> the user's "Sea.ini" in
// GetUserSaverDir("/opt/savers/"), "/opt/savers/Sea.ini" as the default.
TUserFile RillSaverSettingsFile(const std::string& invokedPath);
