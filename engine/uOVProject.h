// The in-memory project: the photo, its thumbnail and region mask, the wave
// settings of the four water regions, the weather, the eight sound slots, the
// overlay objects, title, description and animation speed. It loads and
// saves itself through the project file reader and writer, adds itself to
// the player's playlist and builds standalone screensavers.
#pragma once

#include "TBitmap32.h"
#include "uCommonConst.h"
#include "uObject.h"

#include <array>
#include <string>

class TProject {
public:
    TProject();

    // Parts are reset in place, so references to the bitmaps and records stay
    // valid objects across loads (an engine must still be bound again).
    void CreateParts();
    void FreeParts();

    // True when the whole file was read; false on any error, nothing shown:
    // LoadError then says why.
    bool LoadFromFile(const std::string& path);
    // The message of the error the last LoadFromFile caught ("" after a load
    // that succeeded).
    const std::string& LoadError() const { return FLoadError; }
    // Magic, title, description and thumbnail only; shows its own message
    // through the message hook on failure.
    bool LoadHeader(const std::string& path);
    // Writes to FileName when it is not empty; adds to the playlist when
    // AutoCatalog is set.
    void Save();
    // Writes the project file at path; FileName and Saved unchanged.
    void SaveToFile(const std::string& path);

    TWaveParam& GetWaveParam(int index) { return WaveParams[size_t(index & 3)]; }
    // Adds FileName to the player's playlist and writes the settings file,
    // then tells a running settings window to reload. Throws "Not saved yet".
    void AddToCatalog();
    void SetSpeed(int32_t percent) { Speed = percent; }
    // The used slots: the position of the first empty slot, 8 when none is.
    int32_t GetSoundCount() const;
    // A name with a folder part ("/", "\" or ":") comes back unchanged; a bare
    // name is looked up in the common data folder's "Sounds" folder.
    static std::string GetSoundFilePath(const std::string& name);
    // Copies the screensaver template (by default "GDScr.dat" beside the
    // running program) to target and appends the project file and,
    // optionally, its sounds; the result gets its run bit. A slot whose file
    // is missing or is not a wave sound is named in a message and the
    // screensaver is built without sounds.
    void BuildScreenSaver(const std::string& target, bool includeSounds, const std::string& templatePath = {});
    // The template BuildScreenSaver uses by default.
    static std::string ScreenSaverTemplatePath();
    // Loads a picture file (BMP, JPEG, GIF) into Picture; with withMask the
    // mask becomes an all-black bitmap of the picture's size.
    void LoadPicture(const std::string& fileName, bool withMask);

    bool Loaded = false;
    std::string FileName;
    TBitmap32 Picture;
    TBitmap32 Thumbnail;
    TBitmap32 Mask;
    std::array<TWaveParam, kRegionCount> WaveParams{};
    TWeatherParam WeatherParam{};
    std::string Title;
    std::string Description;
    bool Saved = false;
    bool AutoCatalog = false;
    int32_t Speed = 100;
    std::string LegacySound;
    std::array<TSoundSlot, kSoundSlotCount> Sounds{};
    TAnimObjects Objects;
    std::array<int32_t, kRegionCount> LoadedSpeeds{};

private:
    std::string FLoadError;
};
