/*
 * Stores named wave settings in an INI file, one section per preset, with three flags and six
 * numbers under the keys Param1 to Param9. One table links each key to its field and drives both
 * saving and loading, so the two cannot drift apart. Each operation opens the file anew, reading
 * through ToRead and writing through ToWrite; nothing is cached between calls. Failures leave as
 * EOrvaneError, with the preset's name added where a save, load or delete goes wrong.
 */
#include "uWaveSettingManager.h"

#include "Errors.h"
#include "FileUtil.h"
#include "IniFile.h"
#include "IniText.h"

#include <algorithm>
#include <cctype>

namespace {

// The nine keys in the order they are written, each with the field it holds.
enum class TKeyKind { Flag, Number };
// Exactly one of the two member pointers is set, the one that Kind selects; using the other would
// dereference a null member pointer.
struct TPresetKey {
    const char* Name;
    TKeyKind Kind;
    uint8_t TWaveParam::*Flag;
    int32_t TWaveParam::*Number;
};
// Changing a key's name or its field here changes the file format: presets already saved would no
// longer load as they were meant.
constexpr TPresetKey kKeys[] = {
    {"Param1", TKeyKind::Flag, &TWaveParam::Vertical, nullptr},
    {"Param2", TKeyKind::Flag, &TWaveParam::Perspective, nullptr},
    {"Param3", TKeyKind::Flag, &TWaveParam::Horizontal, nullptr},
    {"Param4", TKeyKind::Number, nullptr, &TWaveParam::Ripple},
    {"Param5", TKeyKind::Number, nullptr, &TWaveParam::Speed},
    {"Param6", TKeyKind::Number, nullptr, &TWaveParam::Frequency},
    {"Param7", TKeyKind::Number, nullptr, &TWaveParam::Amplitude},
    {"Param8", TKeyKind::Number, nullptr, &TWaveParam::Direction},
    {"Param9", TKeyKind::Number, nullptr, &TWaveParam::Distortion},
};

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// Any letter case of "true" counts; everything else, such as "1" or an empty text, is false. The
// unsigned char parameter matters because toupper is undefined for negative values.
bool IsTrueText(std::string value) {
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return value == "TRUE";
}

}  // namespace

TWaveSettingManager::TWaveSettingManager(TUserFile file) : FFile(std::move(file)) {}

TUserFile TWaveSettingManager::DefaultFile() {
    return TUserFile(GetUserStudioDir(), ExtractFilePath(ExecutablePath()), "WaveSetting.ini");
}

std::vector<std::string> TWaveSettingManager::GetPresetNames() const { return TIniFile(FFile.ToRead()).ReadSections(); }

// Returns the spelling in the file, not the one asked for: with a section "Lake", asking for
// "LAKE" gives "Lake". The first match in file order wins.
std::optional<std::string> TWaveSettingManager::FindPreset(const std::string& name) const {
    for (const std::string& preset : GetPresetNames())
        if (initext::SameText(preset, name)) return preset;
    return std::nullopt;
}

void TWaveSettingManager::SavePreset(const std::string& name, const TWaveParam& wave) {
    // Thrown outside the try block, so the user reads the plain naming rule without "cannot be
    // saved" in front.
    if (const std::string problem = NameProblem(name); !problem.empty()) throw EOrvaneError(problem);
    try {
        TIniFile ini(FFile.ToWrite());
        for (const TPresetKey& key : kKeys) {
            // A flag of any value but 0 is written as TRUE and so comes back as 1.
            const std::string value = key.Kind == TKeyKind::Flag ? (wave.*key.Flag ? "TRUE" : "FALSE")
                                                                 : std::to_string(wave.*key.Number);
            ini.WriteString(name, key.Name, value);
        }
    } catch (const EOrvaneError& e) {
        throw EOrvaneError("The water setting " + Quoted(name) + " cannot be saved. " + e.what());
    }
}

void TWaveSettingManager::LoadPreset(const std::string& name, TWaveParam& wave) const {
    const TIniFile ini(FFile.ToRead());
    // Without this test a missing preset would be reported as a missing number, for the flags
    // accept an empty value.
    if (!ini.SectionExists(name)) throw EOrvaneError("There is no water setting named " + Quoted(name) + ".");
    // Read into a copy, so that a bad key leaves the region as it was.
    TWaveParam read = wave;
    // Flags and numbers differ when a key is absent: a missing flag reads as 0, but a missing
    // number ends the load. With Param5 set to "fast", the loop throws there, and the values
    // already read are discarded with the copy.
    for (const TPresetKey& key : kKeys) {
        const std::string value = ini.ReadString(name, key.Name, "");
        if (key.Kind == TKeyKind::Flag) {
            read.*key.Flag = IsTrueText(value) ? 1 : 0;
            continue;
        }
        int32_t number = 0;
        if (!TryParseIniInteger(value, number)) {
            const std::string what = value.empty() ? "has no value for \"" + std::string(key.Name) + "\""
                                                   : "has \"" + value + "\" for \"" + key.Name +
                                                         "\", which is not a whole number";
            throw EOrvaneError("The water setting " + Quoted(name) + " cannot be loaded: it " + what + ".");
        }
        read.*key.Number = number;
    }
    // Reached only when all nine keys were accepted. Fields of the record outside the table keep
    // their values, because the copy started from wave.
    wave = read;
}

void TWaveSettingManager::DeletePreset(const std::string& name) {
    try {
        TIniFile(FFile.ToWrite()).EraseSection(name);
    } catch (const EOrvaneError& e) {
        throw EOrvaneError("The water setting " + Quoted(name) + " cannot be deleted. " + e.what());
    }
}

// Sets the same nine fields that a preset holds and leaves any others alone.
void TWaveSettingManager::SetDefaults(TWaveParam& wave) {
    wave.Vertical = 1;
    wave.Perspective = 1;
    wave.Horizontal = 0;
    wave.Ripple = 360;
    wave.Speed = 15;
    wave.Frequency = 17;
    wave.Amplitude = 6;
    wave.Direction = 1;
    wave.Distortion = 0;
}

// An empty result means that the name can be used. The blank test comes first, so a name of spaces
// asks for a name instead of complaining about its ends. The characters refused next have a
// meaning in INI syntax: "Lake [1]" is rejected, while "Lake 1" passes.
std::string TWaveSettingManager::NameProblem(const std::string& name) {
    if (initext::Trim(name).empty()) return "Please type a name for the water setting.";
    if (name.find_first_of("[]=\r\n") != std::string::npos)
        return "The name of a water setting cannot hold \"[\", \"]\", \"=\" or a line break.";
    if (initext::Trim(name) != name) return "The name of a water setting cannot start or end with a space.";
    return {};
}
