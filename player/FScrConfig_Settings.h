// The settings window's tables of settings: which control shows which key
// of section "CONFIG", read and written through which settings function.
// LoadSettings and SaveSettings both go through these tables, so a control
// is always saved under the key it was loaded from.
#pragma once

#include <cstdint>
#include <vector>

class TConfig;

// A check box or a radio pair.
struct TCheckSetting {
    const char* Control;  // the box, checked when the setting is on
    const char* Partner;  // the other radio button of a pair, or nullptr
    const char* Key;      // the key, as the settings file spells it
    bool (TConfig::*Get)() const;
    void (TConfig::*Set)(bool);
    bool Inverted;  // the box shows the opposite of the stored value
};

// A number shown by a spin box, a track bar or a drop-down list.
struct TValueSetting {
    const char* Control;
    const char* Property;  // the control's property holding the number
    const char* Key;
    int32_t (TConfig::*Get)() const;
    void (TConfig::*Set)(int32_t);
};

const std::vector<TCheckSetting>& CheckSettings();
const std::vector<TValueSetting>& ValueSettings();

// The track bar position of an animation speed: its place in the speed
// table, or current when the table does not hold it.
int SpeedPosition(int32_t speed, int current);
