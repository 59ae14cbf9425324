// A creator project: the pictures and projects a slideshow screensaver
// shows, its slideshow settings, the texts and files of the finished
// screensaver, and its designed-window file.
//
// File (".ovc", templates ".ovt"): a container (uCommonUtil.h) of exactly
// three INI texts, in this order: the file list, the settings, the
// user-interface part. A save writes each part to a file of its own in the
// program's temporary folder, which never outlives the save; a load reads
// the parts into memory, each at most kMaxCreatorPartBytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TMemIniFile;
struct TPayloadRecords;

// The largest part a creator project may hold (a file list of a hundred
// thousand long paths fits many times over); a part that declares more is
// refused before it is read.
inline constexpr int64_t kMaxCreatorPartBytes = int64_t(64) << 20;

// The pictures (".JPG", ".BMP", ".GIF") and projects (".ovp") in show order.
// Files and Checked have equal length; a Checked entry is "TRUE" or "FALSE".
//
// INI text: section "FileListHeader" with Header=1, then section "FileList"
// with one key per path, "1" when checked, else "0". Paths are compared
// exactly: two that differ only in letter case are two entries; a path
// listed twice is kept once, at its first place, with the later value.
class TOVCFileList {
public:
    std::vector<std::string> Files;
    std::vector<std::string> Checked;

    void Clear();
    // Appends a path with its check mark.
    void Add(const std::string& path, bool checked);
    bool IsChecked(size_t index) const { return index < Checked.size() && Checked[index] == "TRUE"; }

    // Replaces both lists by the file's; a missing file gives empty lists.
    void LoadFromFile(const std::string& iniPath);
    // The same from an INI store.
    void LoadFromIni(const TMemIniFile& ini);
    // Raises EOrvaneError naming the path when a path cannot be a key of the
    // INI text (it holds "=", CR or LF, begins with ";" or a blank, or ends
    // with a blank): it would not come back whole. Nothing is written then.
    void SaveToFile(const std::string& iniPath) const;
    // The INI text SaveToFile writes.
    std::string GetText() const;

    bool operator==(const TOVCFileList&) const = default;
};

// The slideshow settings and the texts and files of the finished
// screensaver. On reading, a key that is missing or unreadable leaves its
// field as it was.
class TOVCSetting {
public:
    TOVCSetting();

    // Section "General"
    std::string ProductName;  // <ScreensaverName>
    std::string Publisher;    // <CompanyName>
    std::string Website;      // <Website>
    // Section "Default"
    bool Stretch = true;
    bool Proportional = false;
    bool Sound = true;
    bool Music = true;
    bool Animation = true;  // stored only
    bool Random = true;     // the slideshow changes pictures by itself
    int32_t Duration = 30;  // seconds per picture
    bool Transition = true;
    int32_t TransitionTime = 2000;  // milliseconds
    std::string TransitionEffects;  // effect numbers 1..169, comma separated
    bool Zoom = false;              // stored only
    bool LivingZoom = false;        // stored only
    int32_t ZoomDuration = 5;       // stored only
    bool AutoWallpaper = false;     // stored only
    int32_t Speed = 100;            // percent, a value of SpeedTable
    int32_t ShowImageMode = 0;      // 0 random, 1 in order, 2 favourites at random, 3 the selected one
    bool DirectX = true;
    int32_t DirectXQuality = 1;  // 0 highest, 1 normal, 2 low
    // Section "Advance"
    std::string PreviewFile;
    std::string MusicFile;  // tracks, each followed by ";"
    int32_t MusicMode = 0;  // 0 random, 1 in order
    // Section "Build"
    std::string BuildFileName;
    std::string BuildIcon;
    std::string BuildInstall;

    void LoadFromFile(const std::string& iniPath);
    void LoadFromIni(const TMemIniFile& ini);
    // EOrvaneError when a text holds a line break (it cannot be one INI line).
    void SaveToFile(const std::string& iniPath) const;
    std::string GetText() const;

    bool operator==(const TOVCSetting&) const = default;
};

// Section "UI", key "UIFile": the designed-window file (".oui"), empty when
// none is chosen. A missing key reads as empty.
class TUISetting {
public:
    std::string UIFile;

    void LoadFromFile(const std::string& iniPath);
    void LoadFromIni(const TMemIniFile& ini);
    void SaveToFile(const std::string& iniPath) const;
    std::string GetText() const;

    bool operator==(const TUISetting&) const = default;
};

class TOVCProject {
public:
    TOVCFileList FileList;
    TOVCSetting Setting;
    TUISetting UISetting;

    // Every field back at its default.
    void Clear();

    // Reads a project or template into the parts. A file without a
    // container leaves the file list empty, the settings as they were and
    // UIFile empty; a container cut short gives what it holds, and a part
    // larger than kMaxCreatorPartBytes is not read (it and the later parts
    // count as missing). Raises nothing; the file is never changed.
    // True when the file is a whole creator project: a container of exactly
    // three whole records, the first a file list (section "FileListHeader").
    bool LoadFromFile(const std::string& path);
    // The same from the file's bytes.
    bool LoadFromMemory(const std::string& bytes);
    // Writes the three parts into a new container at path; the old file is
    // replaced only when the new one is complete. EOrvaneError (a path or
    // text that cannot be stored) or EInOutError on failure; the project in
    // memory is never changed by a save.
    void SaveToFile(const std::string& path) const;

    // Every field equal, the file list in the same order.
    bool operator==(const TOVCProject&) const = default;

private:
    bool LoadFromRecords(const TPayloadRecords& container);
};
