/*
 * Moves the four settings between a record and one INI section. Both directions index the same key
 * table, so reordering that table would silently swap settings such as Stretch and Sound.
 */
#include "RillSaverSettings.h"

#include "IniFile.h"

TRillSaverSettings ReadRillSaverSettings(const TIniFile& ini) {
    // The struct's own initial values serve as the fallbacks, so a default is changed there and
    // not here.
    const TRillSaverSettings defaults;
    TRillSaverSettings s;
    s.Speed = ini.ReadInteger(kRillSaverSection, kRillSaverKeys[0], defaults.Speed);
    s.Stretch = ini.ReadBool(kRillSaverSection, kRillSaverKeys[1], defaults.Stretch);
    s.Proportional = ini.ReadBool(kRillSaverSection, kRillSaverKeys[2], defaults.Proportional);
    s.Sound = ini.ReadBool(kRillSaverSection, kRillSaverKeys[3], defaults.Sound);
    return s;
}

void WriteRillSaverSettings(TIniFile& ini, const TRillSaverSettings& s) {
    ini.WriteInteger(kRillSaverSection, kRillSaverKeys[0], s.Speed);
    ini.WriteBool(kRillSaverSection, kRillSaverKeys[1], s.Stretch);
    ini.WriteBool(kRillSaverSection, kRillSaverKeys[2], s.Proportional);
    ini.WriteBool(kRillSaverSection, kRillSaverKeys[3], s.Sound);
}

TUserFile RillSaverSettingsFile(const std::string& invokedPath) { return ProgramSettingsFile(invokedPath); }
