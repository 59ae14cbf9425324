/*
 * Converts the installer options to INI text and back, and holds the colour presets of the
 * background. One table ties each section and key to a member of TInstallerOptions; writing and
 * reading both walk it, so a row added there is saved and loaded without further code. The readme
 * and licence texts have no row and do not pass through the INI text.
 */
#include "uInstallerOptions.h"

#include "IniFile.h"
#include "uInstallerScript.h"

namespace {

// One key of the options file and the setting it holds. Exactly one of the
// three members points into the options.
struct TKey {
    const char* Section;
    const char* Name;
    std::string TInstallerOptions::*Text = nullptr;
    bool TInstallerOptions::*Flag = nullptr;
    // The loops below test Text, then Flag, and take whatever is left as a colour, so a row with
    // all three null would go through a null member pointer.
    TColorRef TInstallerOptions::*Color = nullptr;
};

// These three helpers set one member pointer and null the others, which keeps the rule of TKey for
// every row built with them.
TKey Text(const char* s, const char* n, std::string TInstallerOptions::*m) { return {s, n, m, nullptr, nullptr}; }
TKey Flag(const char* s, const char* n, bool TInstallerOptions::*m) { return {s, n, nullptr, m, nullptr}; }
TKey Color(const char* s, const char* n, TColorRef TInstallerOptions::*m) { return {s, n, nullptr, nullptr, m}; }

// The keys in the order they are written.
const std::vector<TKey>& Keys() {
    using O = TInstallerOptions;
    // Built once, on the first call. The section and key strings are the file's format: after
    // renaming one, files written earlier no longer supply that setting, and the reader keeps the
    // value it was given.
    static const std::vector<TKey> keys = {
        Text("General", "ProgName", &O::ProgName),
        Text("General", "ProgVer", &O::ProgVer),
        Text("General", "ProgGroup", &O::ProgGroup),
        Flag("General", "CreateShortcut", &O::CreateShortcut),
        Flag("General", "ShowEULA", &O::ShowEULA),
        Flag("General", "ShowReadme", &O::ShowReadme),
        Flag("General", "SetDefault", &O::SetDefault),
        Flag("Appearance", "FullScreen", &O::FullScreen),
        Color("Appearance", "TopColor", &O::TopColor),
        Color("Appearance", "BottomColor", &O::BottomColor),
        Text("Appearance", "Image", &O::Image),
        Text("Appearance", "SmallImage", &O::SmallImage),
        Flag("Shortcuts", "RunScreensaver", &O::RunScreensaver),
        Text("Shortcuts", "RunScreensaverText", &O::RunScreensaverText),
        Flag("Shortcuts", "ConfigureScreensaver", &O::ConfigureScreensaver),
        Text("Shortcuts", "ConfigureScreensaverText", &O::ConfigureScreensaverText),
        Flag("Shortcuts", "VisitWebsite", &O::VisitWebsite),
        Text("Shortcuts", "VisitWebsiteText", &O::VisitWebsiteText),
        Text("Shortcuts", "WebsiteURL", &O::WebsiteURL),
        Flag("Shortcuts", "Uninstall", &O::Uninstall),
        Text("Shortcuts", "UninstallText", &O::UninstallText),
    };
    return keys;
}

}  // namespace

const std::vector<TInstallerColorPreset>& InstallerColorPresets() {
    // ApplyColorPreset picks by position, so the order here is what an index means: 0 is the
    // prompt, 1 is "Blue Fade".
    static const std::vector<TInstallerColorPreset> presets = {
        {"-- Choose a preset color --", false, 0, 0},
        {"Blue Fade", true, RGBColor(110, 110, 225), RGBColor(0, 0, 0)},
        {"All Blue", true, RGBColor(110, 110, 225), RGBColor(110, 110, 225)},
        {"Red Fade", true, RGBColor(225, 110, 110), RGBColor(0, 0, 0)},
        {"All Red", true, RGBColor(225, 110, 110), RGBColor(225, 110, 110)},
        {"All Teal", true, RGBColor(128, 128, 128), RGBColor(128, 128, 128)},
        {"All Black", true, RGBColor(0, 0, 0), RGBColor(0, 0, 0)},
    };
    return presets;
}

void ApplyColorPreset(int index, TInstallerOptions& options) {
    const auto& presets = InstallerColorPresets();
    // The test for a negative index must come first: cast to size_t, -1 would become a huge
    // number. Entry 0 is stopped by ChangesColors, so its zero colours are not applied as black.
    if (index < 0 || size_t(index) >= presets.size() || !presets[size_t(index)].ChangesColors) return;
    // Index 1 gives a TopColor of 110 + 110 * 256 + 225 * 65536 = 14773870, the number the INI
    // text then holds, and a BottomColor of 0.
    options.TopColor = presets[size_t(index)].TopColor;
    options.BottomColor = presets[size_t(index)].BottomColor;
}

std::string InstallerOptionsToIni(const TInstallerOptions& options) {
    TMemIniFile ini;
    // Only texts need OneLineValue: a line break inside one would end its value early and let the
    // rest be read as another line. A text with breaks therefore comes back without them.
    for (const TKey& k : Keys()) {
        if (k.Text)
            ini.WriteString(k.Section, k.Name, OneLineValue(options.*k.Text));
        else if (k.Flag)
            ini.WriteBool(k.Section, k.Name, options.*k.Flag);
        else
            ini.WriteInteger(k.Section, k.Name, options.*k.Color);
    }
    return ini.GetText();
}

void InstallerOptionsFromIni(const std::string& iniText, TInstallerOptions& options) {
    TMemIniFile ini;
    ini.SetText(iniText);
    // Each member's present value is passed as the default, so options must be filled before the
    // call. Members are overwritten one by one; a caller that wants all or nothing passes a copy,
    // as LoadFromRecords does in uInstallerOptionsFile.cpp.
    for (const TKey& k : Keys()) {
        if (k.Text)
            options.*k.Text = ini.ReadString(k.Section, k.Name, options.*k.Text);
        else if (k.Flag)
            options.*k.Flag = ini.ReadBool(k.Section, k.Name, options.*k.Flag);
        else
            options.*k.Color = ini.ReadInteger(k.Section, k.Name, options.*k.Color);
    }
}
