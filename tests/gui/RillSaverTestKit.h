// Helpers for the standalone screensaver's window and dialog tests: a Qt
// application for widget tests, a small project with moving water, WAV
// files, and "program files" that carry a payload as a built screensaver
// does.
#pragma once

#include "Folders.h"
#include "GuiTestKit.h"
#include "MessageBoxes.h"
#include "TestSupport.h"
#include "WavFile.h"
#include "uOVProject.h"
#include "uProjectExtractor.h"

#include <QApplication>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rstest {

// One application for the whole test program.
inline QApplication& App() {
    EnsureApplication();
    return *qApp;
}

// A textured picture whose lower half is water region 1 with waves that
// move every frame.
inline void FillWaterScene(TProject& p, int w = 96, int h = 64) {
    p.Picture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.Picture.SetPixel(x, y, Color32(uint8_t(x * 11), uint8_t(y * 13), uint8_t(((x / 4 + y / 4) % 2) * 200)));
    p.Mask.SetSize(w, h);
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Mask.SetPixel(x, y, RegionColors[0]);
    p.Title = "Evening Lake";
    p.Description = "Calm water";
    p.WaveParams[0] = TWaveParam{};
    p.WaveParams[0].Amplitude = 4;
    p.WaveParams[0].Frequency = 6;
    p.WaveParams[0].Speed = 40;
    p.WaveParams[0].Horizontal = 1;
    p.WaveParams[0].Vertical = 1;
    p.WaveParams[0].Ripple = 360;
}

// A short 16-bit PCM WAV.
inline void WriteWav(const std::string& path, int ms = 200) {
    const int rate = 22050;
    std::vector<int16_t> samples(size_t(rate * ms / 1000));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i / 50) % 2 ? 0x3000 : -0x3000);
    WriteWholeFile(path, EncodeWav16(samples, 1, rate));
}

// A program file: some bytes standing for the program, then a payload of
// the given files (project first, then sounds).
inline std::string MakeProgram(const TTempDir& dir, const std::string& name, const std::vector<std::string>& files) {
    const std::string program = dir / (name + ".bin");
    WriteWholeFile(program, std::string(3000, '\x7f') + "ELF stand-in");
    AppendPayloadFiles("", program, files);
    return program;
}

// Saves the project into dir and returns its path.
inline std::string SaveProject(const TTempDir& dir, TProject& p, const std::string& name = "scene.ovp") {
    const std::string path = dir / name;
    p.SaveToFile(path);
    return path;
}

// Names of the files in the private temporary folder.
inline std::vector<std::string> TempFolderContent() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(GetTempDir())) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace rstest
