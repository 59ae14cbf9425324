// The installer builder's settings, apart from its window: what its five
// tabs hold, the colour presets of the full-screen background, and the INI
// text in which the installer options file keeps the settings of the first
// three tabs (the readme and licence travel beside it as rich text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A colour as the options file stores it: red in the low byte, then green,
// then blue (0x00BBGGRR), written as a decimal number.
using TColorRef = int32_t;
constexpr TColorRef RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColorRef(uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16));
}
constexpr uint8_t RedOfRef(TColorRef c) { return uint8_t(c); }
constexpr uint8_t GreenOfRef(TColorRef c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOfRef(TColorRef c) { return uint8_t(c >> 16); }

struct TInstallerOptions {
    // "General"
    std::string ProgName;
    std::string ProgVer;
    std::string ProgGroup;
    bool CreateShortcut = true;
    bool ShowEULA = false;
    bool ShowReadme = false;
    bool SetDefault = true;
    // "Appearance": the full-screen background runs from TopColor to BottomColor.
    bool FullScreen = false;
    TColorRef TopColor = RGBColor(110, 110, 225);
    TColorRef BottomColor = RGBColor(0, 0, 0);
    std::string Image;       // the wizard's large picture ("" for the default one)
    std::string SmallImage;  // its small picture ("" for the default one)
    // "Shortcuts"
    bool RunScreensaver = true;
    std::string RunScreensaverText = "Run Screensaver";
    bool ConfigureScreensaver = true;
    std::string ConfigureScreensaverText = "Configure Screensaver";
    bool VisitWebsite = true;
    std::string VisitWebsiteText = "Visit Website";
    std::string WebsiteURL = "http://";
    bool Uninstall = true;
    std::string UninstallText = "Uninstall Screensaver";
    // "Readme" and "EULA": the editors' content as RTF bytes.
    std::string ReadmeRtf;
    std::string EulaRtf;

    bool operator==(const TInstallerOptions&) const = default;
};

// The background presets, in list order; the first ("-- Choose a preset
// color --") changes nothing.
struct TInstallerColorPreset {
    const char* Name;
    bool ChangesColors;
    TColorRef TopColor;
    TColorRef BottomColor;
};
const std::vector<TInstallerColorPreset>& InstallerColorPresets();
// Applies preset index to the options; an index outside the list or the
// first entry changes nothing.
void ApplyColorPreset(int index, TInstallerOptions& options);

// The settings of "General", "Appearance" and "Shortcuts" as INI text, keys
// in the order of the options file (Booleans "1"/"0", colours in decimal).
// Line breaks and other control characters of the texts are left out: each
// value is one line.
std::string InstallerOptionsToIni(const TInstallerOptions& options);
// Reads that INI text into options; a key that is missing (or not a number
// where one belongs) keeps the value options had.
void InstallerOptionsFromIni(const std::string& iniText, TInstallerOptions& options);
