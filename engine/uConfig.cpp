/*
 * Maps the player's settings and its two path lists onto sections of one ini store. Changes made
 * through the setters are lost unless UpdateFile is called afterwards. The playlist and the music
 * list use the file paths themselves as keys, which is why paths pass through CheckListPath before
 * they are written. GetRun draws on both the settings and the playlist.
 */
#include "uConfig.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "TransitionNames.h"

#include <filesystem>
#include <system_error>

namespace {

const char* const kConfig = "CONFIG";
const char* const kCatalog = "CATALOG";
const char* const kMusicList = "MUSICLIST";

// A key ends at its first "=" and a line break would end its line, so such
// a path could never be read back as it was written.
void CheckListPath(const std::string& path, const char* listName) {
    if (path.find_first_of("\r\n") != std::string::npos)
        throw EOrvaneError("The file \"" + path + "\" cannot be added to the " + listName +
                           ": its path contains a line break.");
    // With "=" allowed, "/a=b/c" would come back as the key "/a" with the value "b/c".
    if (path.find('=') != std::string::npos)
        throw EOrvaneError("The file \"" + path + "\" cannot be added to the " + listName +
                           ": its path contains \"=\". Rename it or move it to a folder without \"=\" in its name.");
}

}  // namespace

TConfig::TConfig() : TConfig(GetWindowsDir() + "Orvane.ini") {}

TConfig::TConfig(const std::string& fileName) : FIniFile(fileName) {}

void TConfig::UpdateFile() {
    // The Windows folder always exists where this file was designed; here
    // the settings folder may not have been made yet.
    const std::string folder = ExtractFilePath(FIniFile.FileName());
    // A file name without a folder part gives an empty string here and needs no folder made.
    if (!folder.empty() && !DirectoryExists(folder)) {
        // A failure to make the folder is not raised from here; it shows when the file itself
        // cannot be written just below.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    FIniFile.UpdateFile();
}

// The default of a setting lives in its getter, so changing it also changes what every store
// without that key gives.
bool TConfig::GetAutoWallpaper() const { return FIniFile.ReadBool(kConfig, "AUTOWALLPAPER", false); }
void TConfig::SetAutoWallpaper(bool value) { FIniFile.WriteBool(kConfig, "AUTOWALLPAPER", value); }
// Returns the number as stored. It is not held to kDurationMin and kDurationMax here, so a caller
// that plays by it must do that.
int32_t TConfig::GetDuration() const { return FIniFile.ReadInteger(kConfig, "DURATION", kDurationDefault); }
void TConfig::SetDuration(int32_t value) { FIniFile.WriteInteger(kConfig, "DURATION", value); }
bool TConfig::GetMusic() const { return FIniFile.ReadBool(kConfig, "MUSIC", true); }
void TConfig::SetMusic(bool value) { FIniFile.WriteBool(kConfig, "MUSIC", value); }
bool TConfig::GetMusicRandom() const { return FIniFile.ReadBool(kConfig, "MUSICRANDOM", true); }
void TConfig::SetMusicRandom(bool value) { FIniFile.WriteBool(kConfig, "MUSICRANDOM", value); }
bool TConfig::GetProportional() const { return FIniFile.ReadBool(kConfig, "PROPORTIONAL", false); }
void TConfig::SetProportional(bool value) { FIniFile.WriteBool(kConfig, "PROPORTIONAL", value); }
bool TConfig::GetRandom() const { return FIniFile.ReadBool(kConfig, "RANDOM", true); }
void TConfig::SetRandom(bool value) { FIniFile.WriteBool(kConfig, "RANDOM", value); }
bool TConfig::GetSequential() const { return FIniFile.ReadBool(kConfig, "SEQUENTIAL", false); }
void TConfig::SetSequential(bool value) { FIniFile.WriteBool(kConfig, "SEQUENTIAL", value); }
bool TConfig::GetSound() const { return FIniFile.ReadBool(kConfig, "SOUND", true); }
void TConfig::SetSound(bool value) { FIniFile.WriteBool(kConfig, "SOUND", value); }
int32_t TConfig::GetSpeed() const { return FIniFile.ReadInteger(kConfig, "SPEED", 100); }
void TConfig::SetSpeed(int32_t value) { FIniFile.WriteInteger(kConfig, "SPEED", value); }
bool TConfig::GetStretch() const { return FIniFile.ReadBool(kConfig, "STRETCH", true); }
void TConfig::SetStretch(bool value) { FIniFile.WriteBool(kConfig, "STRETCH", value); }
bool TConfig::GetTransitionEffect() const { return FIniFile.ReadBool(kConfig, "TRANSITION EFFECT", true); }
void TConfig::SetTransitionEffect(bool value) { FIniFile.WriteBool(kConfig, "TRANSITION EFFECT", value); }
bool TConfig::GetDirectX() const { return FIniFile.ReadBool(kConfig, "DIRECTX", false); }
void TConfig::SetDirectX(bool value) { FIniFile.WriteBool(kConfig, "DIRECTX", value); }
int32_t TConfig::GetImageQuality() const { return FIniFile.ReadInteger(kConfig, "IMAGEQUALITY", 1); }
void TConfig::SetImageQuality(int32_t value) { FIniFile.WriteInteger(kConfig, "IMAGEQUALITY", value); }
int32_t TConfig::GetTransitionTime() const { return FIniFile.ReadInteger(kConfig, "TransitionTime", 2000); }
// The setter spells the key "Transitiontime"; keys match without regard to
// case, so it is the same key.
void TConfig::SetTransitionTime(int32_t value) { FIniFile.WriteInteger(kConfig, "Transitiontime", value); }
void TConfig::SetTransitionEffects(const std::string& value) { FIniFile.WriteString(kConfig, "TransitionEffects", value); }
int32_t TConfig::GetSoundVolume() const { return FIniFile.ReadInteger(kConfig, "SoundVolume", 80); }
void TConfig::SetSoundVolume(int32_t value) { FIniFile.WriteInteger(kConfig, "SoundVolume", value); }

std::string TConfig::GetRun() const {
    // An empty playlist decides first: a RUN left over from earlier entries is then not returned.
    const std::vector<std::string> catalog = GetCatalog();
    if (catalog.empty()) return {};
    // A RUN that is present is returned without being compared with the playlist, so it may name a
    // project that is no longer in it.
    if (FIniFile.ValueExists(kConfig, "RUN")) return FIniFile.ReadString(kConfig, "RUN", "");
    const std::string& first = catalog.front();
    // Cuts the entry line at its first "=": "/a/b=1" gives "/a/b". A line without "=" is returned
    // whole, since find then gives npos.
    return first.substr(0, first.find('='));
}

void TConfig::SetRun(const std::string& value) { FIniFile.WriteString(kConfig, "RUN", value); }

std::string TConfig::GetTransitionEffects() const {
    // The default "nil" sends a missing key down the same branch as a stored "nil". The comparison
    // is exact, so "NIL" would be returned as it stands.
    const std::string stored = FIniFile.ReadString(kConfig, "TransitionEffects", "nil");
    return stored != "nil" ? stored : AllTransitionNumbers();
}

void TConfig::AddCatalog(const std::string& path) {
    if (path.empty()) return;
    CheckListPath(path, "playlist");
    // Writing the empty value to an entry already there also enables it again if it was "0".
    FIniFile.WriteString(kCatalog, path, "");
}

void TConfig::SetCatalog(const std::string& path, const std::string& value) {
    CheckListPath(path, "playlist");
    FIniFile.WriteString(kCatalog, path, value);
}

void TConfig::DeleteCatalog(const std::string& path) { FIniFile.DeleteKey(kCatalog, path); }

void TConfig::ClearCatalog() { FIniFile.EraseSection(kCatalog); }

// Gives whole lines with their values, from which GetRun cuts the path; GetMusicList gives the
// keys alone.
std::vector<std::string> TConfig::GetCatalog() const { return FIniFile.ReadSectionValues(kCatalog); }

std::vector<std::string> TConfig::GetMusicList() const { return FIniFile.ReadSection(kMusicList); }

void TConfig::SetMusicList(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) CheckListPath(p, "music list");
    // Erasing comes after the checks, which may throw, and before the writes: a key still present
    // would keep its old place instead of taking the new order.
    FIniFile.EraseSection(kMusicList);
    for (const std::string& p : paths)
        if (!p.empty()) FIniFile.WriteString(kMusicList, p, "");
}
