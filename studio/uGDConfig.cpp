/*
 * Maps each setting to one key and caches no value, so a getter or setter opens the ini file for
 * that single call. Number and switch getters share ReadInteger and ReadBool, while the setters
 * all end in WriteString, the one place where a write failure is reworded. Values pass through
 * without a range check, so callers must keep to the ranges themselves.
 */
#include "uGDConfig.h"

#include "Errors.h"
#include "FileUtil.h"
#include "IniFile.h"

#include <utility>

namespace {

const char* const kSection = "AVI";
const char* const kFileName = "GDStudio.ini";

}  // namespace

TGDConfig::TGDConfig(TUserFile file) : FFile(std::move(file)) {}

TUserFile TGDConfig::DefaultFile() {
    // The default's folder comes from the running program's path, not the current directory, so it
    // does not depend on where the studio was started from.
    return TUserFile(GetUserStudioDir(), ExtractFilePath(ExecutablePath()), kFileName);
}

int32_t TGDConfig::ReadInteger(const char* key, int32_t def) const {
    return TIniFile(FFile.ToRead()).ReadInteger(kSection, key, def);
}

bool TGDConfig::ReadBool(const char* key, bool def) const { return TIniFile(FFile.ToRead()).ReadBool(kSection, key, def); }

void TGDConfig::WriteString(const char* key, const std::string& value) {
    try {
        // Both the choice of file and the write stand inside the try, so an EInOutError from
        // either gets the same message; other exceptions pass unchanged.
        TIniFile(FFile.ToWrite()).WriteString(kSection, key, value);
    } catch (const EInOutError&) {
        throw EInOutError("Unable to write to " + FileName());
    }
}

// Going through decimal text gives numbers the same error handling as strings.
void TGDConfig::WriteInteger(const char* key, int32_t value) { WriteString(key, std::to_string(value)); }

void TGDConfig::WriteBool(const char* key, bool value) { WriteString(key, value ? "1" : "0"); }

bool TGDConfig::GetAutoView() const { return ReadBool("AutoView", true); }
void TGDConfig::SetAutoView(bool value) { WriteBool("AutoView", value); }
int32_t TGDConfig::GetFPS() const { return ReadInteger("FPS", 30); }
void TGDConfig::SetFPS(int32_t value) { WriteInteger("FPS", value); }
int32_t TGDConfig::GetHeight() const { return ReadInteger("Height", 240); }
void TGDConfig::SetHeight(int32_t value) { WriteInteger("Height", value); }
int32_t TGDConfig::GetLength() const { return ReadInteger("Length", 10); }
void TGDConfig::SetLength(int32_t value) { WriteInteger("Length", value); }
bool TGDConfig::GetProportional() const { return ReadBool("Proportional", true); }
void TGDConfig::SetProportional(bool value) { WriteBool("Proportional", value); }
// The stored index is returned as it stands: a hand-edited 7 comes back as 7.
int32_t TGDConfig::GetSizeIdx() const { return ReadInteger("SizeIdx", 0); }
void TGDConfig::SetSizeIdx(int32_t value) { WriteInteger("SizeIdx", value); }
int32_t TGDConfig::GetWaterSpeed() const { return ReadInteger("WaterSpeed", 6); }
void TGDConfig::SetWaterSpeed(int32_t value) { WriteInteger("WaterSpeed", value); }
bool TGDConfig::GetWeather() const { return ReadBool("Weather", true); }
void TGDConfig::SetWeather(bool value) { WriteBool("Weather", value); }
int32_t TGDConfig::GetWidth() const { return ReadInteger("Width", 320); }
void TGDConfig::SetWidth(int32_t value) { WriteInteger("Width", value); }
std::string TGDConfig::GetCodec() const { return TIniFile(FFile.ToRead()).ReadString(kSection, "Codec", "DIB"); }
void TGDConfig::SetCodec(const std::string& value) { WriteString("Codec", value); }
