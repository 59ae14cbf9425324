/*
 * Keeps a user's slideshow choices, the picture index and the unchecked pictures in an INI file
 * found from the path the program was invoked by. Reading uses the path ToRead gives and writing
 * the one ToWrite gives. Nothing is cached: every call goes to the file again. The three kinds of
 * data are written separately, each method setting only its own keys or section.
 */
#include "uUserSettings.h"

#include "Errors.h"
#include "FileUtil.h"
#include "IniFile.h"
#include "IniText.h"
#include "uCommonUtil.h"

#include <algorithm>

namespace {

const char* const kSetting = "Setting";
const char* const kFiles = "Files";

// A key's integer when it is there, a number and inside lo..hi.
void ReadRange(const TMemIniFile& ini, const char* key, int32_t lo, int32_t hi, int32_t& value) {
    int32_t v = 0;
    // The value changes only when every test passes: ImageMode = 7 lies outside 0..3 and leaves
    // the caller's value standing.
    if (TryParseIniInteger(ini.ReadString(kSetting, key, ""), v) && v >= lo && v <= hi) value = v;
}

}  // namespace

TUserFile UserSettingsFileOf(const std::string& invokedPath) { return ProgramSettingsFile(invokedPath); }

bool UserSettingsInUse(const std::string& invokedPath, const std::string& firstArgument) {
    // Either sign is enough, in any letter case: a program name ending in ".SCR" or a first
    // argument "/c".
    return initext::SameText(ExtractFileExt(invokedPath), ".scr") || initext::SameText(firstArgument, "/C");
}

bool TUserSettingsFile::Exists() const { return FileExists(FFile.ToRead()); }

void TUserSettingsFile::Read(TUserSettings& values) const {
    const TMemIniFile ini = ReadIniSnapshot(FFile.ToRead());
    ReadRange(ini, "ImageSize", 0, 2, values.ImageSize);
    ReadRange(ini, "ImageMode", 0, 3, values.ImageMode);
    ReadRange(ini, "Speed", 0, 20, values.Speed);
    values.Sound = ini.ReadBool(kSetting, "Sound", values.Sound);
    values.Music = ini.ReadBool(kSetting, "Music", values.Music);
    values.Transition = ini.ReadBool(kSetting, "Transition", values.Transition);
    // Here a low number is raised, not ignored: 0 and -5 both become 1. There is no upper limit.
    values.Duration = std::max<int32_t>(1, ini.ReadInteger(kSetting, "Duration", values.Duration));
    values.DirectX = ini.ReadBool(kSetting, "DirectX", values.DirectX);
    ReadRange(ini, "DirectXQuality", 0, 2, values.DirectXQuality);
}

void TUserSettingsFile::Write(const TUserSettings& values) const {
    // Values are stored without a range check; Read applies the limits when they come back.
    TMemIniFile ini(FFile.ToWrite());
    ini.WriteInteger(kSetting, "ImageSize", values.ImageSize);
    ini.WriteInteger(kSetting, "ImageMode", values.ImageMode);
    ini.WriteInteger(kSetting, "Speed", values.Speed);
    ini.WriteBool(kSetting, "Sound", values.Sound);
    ini.WriteBool(kSetting, "Music", values.Music);
    ini.WriteBool(kSetting, "Transition", values.Transition);
    ini.WriteInteger(kSetting, "Duration", values.Duration);
    ini.WriteBool(kSetting, "DirectX", values.DirectX);
    ini.WriteInteger(kSetting, "DirectXQuality", values.DirectXQuality);
    ini.UpdateFile();
}

int32_t TUserSettingsFile::ReadIndex(int32_t pictureCount) const {
    int32_t index = 0;
    // With no pictures the upper limit is -1, nothing fits and the index stays 0. An index beyond
    // a list that has become shorter also gives 0.
    ReadRange(ReadIniSnapshot(FFile.ToRead()), "Index", 0, pictureCount - 1, index);
    return index;
}

void TUserSettingsFile::WriteIndex(int32_t index) const {
    TMemIniFile ini(FFile.ToWrite());
    ini.WriteInteger(kSetting, "Index", index);
    ini.UpdateFile();
}

std::vector<int32_t> TUserSettingsFile::ReadUnchecked() const {
    std::vector<int32_t> indexes;
    for (const std::string& key : ReadIniSnapshot(FFile.ToRead()).ReadSection(kFiles)) {
        int32_t v = 0;
        // Only the decimal form written here: "3", not "03" or "$3".
        if (TryParseIniInteger(key, v) && v >= 0 && std::to_string(v) == key) indexes.push_back(v);
    }
    // The number of pictures is not known here, so the result may hold indexes beyond the caller's
    // list.
    return indexes;
}

void TUserSettingsFile::WriteUnchecked(const std::vector<int32_t>& indexes) const {
    TMemIniFile ini(FFile.ToWrite());
    // Old keys go first; otherwise a picture that was checked again would stay listed as
    // unchecked.
    ini.EraseSection(kFiles);
    // The key alone carries the index; ReadUnchecked never looks at the value.
    for (int32_t i : indexes) ini.WriteString(kFiles, std::to_string(i), "");
    ini.UpdateFile();
}
