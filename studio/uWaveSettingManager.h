// Named water settings ("presets") kept in "WaveSetting.ini": the user's
// copy in the user's folder for the studio, the one beside the studio as the
// default (the presets it came with). One section per preset, named after
// it, with nine keys "Param1" to "Param9" for every wave setting of a region
// but Reflection. The file is read and written key by key at the moment of
// each call; nothing is cached, so presets written by another studio show at
// the next GetPresetNames.
#pragma once

#include "UserFiles.h"
#include "uCommonConst.h"

#include <optional>
#include <string>
#include <vector>

class TWaveSettingManager {
public:
    // The file need not exist; the first SavePreset creates it.
    explicit TWaveSettingManager(TUserFile file = DefaultFile());

    // "WaveSetting.ini" in GetUserStudioDir(), beside the running program
    // as the default.
    static TUserFile DefaultFile();
    // The file written: the user's copy.
    const std::string& FileName() const { return FFile.Own(); }

    // The preset names in file order.
    std::vector<std::string> GetPresetNames() const;
    // The stored spelling of the preset whose name equals name without
    // regard to letter case, as the file's sections match.
    std::optional<std::string> FindPreset(const std::string& name) const;

    // Writes the nine keys of the preset from wave, creating the preset or
    // overwriting its values (a name differing only in case writes into the
    // existing preset). EOrvaneError with a plain message when the name is
    // refused (NameProblem) or the file cannot be written; the file then
    // keeps its old content.
    void SavePreset(const std::string& name, const TWaveParam& wave);
    // Reads the nine keys into wave. A Boolean key is true when its value is
    // "TRUE" in any letter case, false otherwise. When the preset is missing
    // or an integer key is missing or not a number, EOrvaneError names the
    // preset and the key, and wave is left as it was.
    void LoadPreset(const std::string& name, TWaveParam& wave) const;
    // Erases the preset; EOrvaneError when the file cannot be written.
    void DeletePreset(const std::string& name);

    // The settings every region starts with. Reflection is left as it is.
    static void SetDefaults(TWaveParam& wave);

    // Why a name cannot name a preset, in plain words; empty when it can. A
    // name must hold something besides blanks, no "[", "]", "=" or line
    // break, and start and end with neither a space nor a control character.
    static std::string NameProblem(const std::string& name);

private:
    TUserFile FFile;
};
