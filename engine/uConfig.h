// The player's shared settings file "Orvane.ini" in the Windows folder: its
// display settings (section "CONFIG"), the playlist ("CATALOG": one key per
// project path, value "1" or empty enabled, "0" disabled, in play order) and
// the music list ("MUSICLIST": one key per music path, empty values).
//
// The whole file is read when the store is created; setters change only the
// memory copy, and UpdateFile writes the whole copy back. Of two stores of
// the same file, the last to write wins.
#pragma once

#include "IniFile.h"

#include <cstdint>
#include <string>
#include <vector>

// "DURATION", the seconds each playlist picture plays: the value of a
// missing key, and the range the settings window offers and the player
// plays (a stored value outside it plays as the nearest bound).
inline constexpr int32_t kDurationDefault = 60;
inline constexpr int32_t kDurationMin = 1;
inline constexpr int32_t kDurationMax = 999999;

class TConfig {
public:
    // GetWindowsDir() + "Orvane.ini"; a missing file gives an empty store.
    TConfig();
    // The same over another file (tests, tools).
    explicit TConfig(const std::string& fileName);

    const std::string& FileName() const { return FIniFile.FileName(); }

    // Writes the whole store to the file, replacing it (EInOutError when it
    // cannot; the old file then stays as it was). The file's folder is made
    // when it is missing.
    void UpdateFile();

    bool GetAutoWallpaper() const;
    void SetAutoWallpaper(bool value);
    int32_t GetDuration() const;  // seconds
    void SetDuration(int32_t value);
    // Empty when the playlist is empty; else RUN, or the first playlist
    // entry's path when RUN is missing.
    std::string GetRun() const;
    void SetRun(const std::string& value);
    bool GetMusic() const;
    void SetMusic(bool value);
    bool GetMusicRandom() const;
    void SetMusicRandom(bool value);
    bool GetProportional() const;
    void SetProportional(bool value);
    bool GetRandom() const;
    void SetRandom(bool value);
    bool GetSequential() const;
    void SetSequential(bool value);
    bool GetSound() const;
    void SetSound(bool value);
    int32_t GetSpeed() const;  // percent
    void SetSpeed(int32_t value);
    bool GetStretch() const;
    void SetStretch(bool value);
    bool GetTransitionEffect() const;
    void SetTransitionEffect(bool value);
    bool GetDirectX() const;
    void SetDirectX(bool value);
    int32_t GetImageQuality() const;  // 0..2
    void SetImageQuality(int32_t value);
    int32_t GetTransitionTime() const;  // milliseconds
    void SetTransitionTime(int32_t value);
    // Effect numbers separated by commas; a missing key or the text "nil"
    // gives every number from 1 to 169.
    std::string GetTransitionEffects() const;
    void SetTransitionEffects(const std::string& value);
    int32_t GetSoundVolume() const;  // 0..100
    void SetSoundVolume(int32_t value);

    // Adds path to the playlist, enabled (empty value). A path already there
    // (compared without regard to case) is replaced in its place; a new one
    // goes to the end; an empty path does nothing. A path containing "=" can
    // be no playlist key: EOrvaneError.
    void AddCatalog(const std::string& path);
    // Sets the playlist entry's value ("1" or "0").
    void SetCatalog(const std::string& path, const std::string& value);
    void DeleteCatalog(const std::string& path);
    void ClearCatalog();
    // One line per playlist entry in file order: the path, "=", the value.
    std::vector<std::string> GetCatalog() const;

    // The music paths in play order.
    std::vector<std::string> GetMusicList() const;
    // Replaces the music list by the paths, in their order (an empty list
    // removes the section). A path containing "=" is refused with
    // EOrvaneError before anything changes.
    void SetMusicList(const std::vector<std::string>& paths);

private:
    TMemIniFile FIniFile;
};
