// The per-user settings file of a built creator screensaver: what its user
// changed afterwards (display, speed, sound, music, transitions, duration,
// DirectX, the current picture and the unchecked pictures), in an INI file
// named after the screensaver: the user's copy in the user's folder for the
// screensaver, the one beside the screensaver as the default. The
// designed-window host reads and writes it, the slideshow reads it and lays
// it over the project's settings.
//
// Section "Setting": ImageSize, ImageMode, Speed, Sound, Music, Transition,
// Duration, DirectX, DirectXQuality (written in this order), and Index.
// Section "Files": one key per picture the user unchecked, its index in the
// project's file list in decimal, with an empty value ("3=").
#pragma once

#include "UserFiles.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The file of a program started under invokedPath (argv[0]), named after
// it: its file name cut at its last dot (a dot-less name whole) plus ".ini"
// ("My.Beach.scr" -> "My.Beach.ini"), the user's copy in GetUserSaverDir()
// of the program's folder, the one beside the program as the default
// (ProgramSettingsFile).
TUserFile UserSettingsFileOf(const std::string& invokedPath);

// The designed-window host uses the file only for a screensaver: a program
// whose name ends in ".scr" (any letter case) or whose first argument is
// "/C" (any letter case); the creator's own previews never touch it.
bool UserSettingsInUse(const std::string& invokedPath, const std::string& firstArgument);

// The values of section "Setting" but Index. The defaults are the
// project's own settings: the caller fills them in before reading.
struct TUserSettings {
    int32_t ImageSize = 0;  // 0 original size, 1 stretched, 2 stretched keeping the aspect ratio
    int32_t ImageMode = 0;  // 0 all at random, 1 all in order, 2 favourites at random, 3 the selected one
    int32_t Speed = 10;     // index into SpeedTable, 0..20
    bool Sound = true;
    bool Music = true;
    bool Transition = true;
    int32_t Duration = 30;  // seconds per picture
    bool DirectX = true;
    int32_t DirectXQuality = 1;  // 0 highest, 1 normal, 2 low
};

// Every read reads the file anew (the user's copy, else the default) and
// every write changes the user's copy at once (through a temporary file
// renamed over it; a first write starts from the default); nothing is kept
// in between. Keys of other programs and sections stay.
class TUserSettingsFile {
public:
    explicit TUserSettingsFile(TUserFile file) : FFile(std::move(file)) {}
    // The file written: the user's copy.
    const std::string& FileName() const { return FFile.Own(); }
    // The user's copy or the default exists.
    bool Exists() const;

    // Overlays the keys the file holds on values. A key that is missing or
    // not a number leaves its value; so do an ImageSize outside 0..2, an
    // ImageMode outside 0..3, a Speed outside 0..20 and a DirectXQuality
    // outside 0..2. A Duration below 1 counts as 1.
    void Read(TUserSettings& values) const;
    // Writes the nine keys in their order. EInOutError when the file cannot
    // be written (it then stays as it was).
    void Write(const TUserSettings& values) const;

    // The current picture: "Index", 0 when it is missing or outside
    // 0 .. pictureCount - 1.
    int32_t ReadIndex(int32_t pictureCount) const;
    void WriteIndex(int32_t index) const;

    // The unchecked pictures' indexes, in file order: the keys of "Files"
    // that are decimal numbers; other keys are ignored.
    std::vector<int32_t> ReadUnchecked() const;
    // Replaces section "Files" by one key per index.
    void WriteUnchecked(const std::vector<int32_t>& indexes) const;

private:
    TUserFile FFile;
};
