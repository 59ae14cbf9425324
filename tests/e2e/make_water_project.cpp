// Writes a small project with moving water for the end-to-end tests: a
// textured 320 x 240 picture whose lower half is one water region, and a
// looping sound written beside it.
//
//   make_water_project PROJECT.ovp SOUND.wav
#include "uOVProject.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

namespace {

void WriteWav(const std::string& path) {
    const uint32_t rate = 22050, frames = rate / 2, bytes = frames * 2;
    std::string s = "RIFF";
    auto put = [&s](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xFF);
    };
    put(36 + bytes, 4);
    s += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    s += "data";
    put(bytes, 4);
    for (uint32_t i = 0; i < frames; ++i) put((i / 40) % 2 ? 0x2000 : 0xE000, 2);
    std::ofstream(path, std::ios::binary) << s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROJECT.ovp SOUND.wav\n", argv[0]);
        return 2;
    }
    try {
        const int w = 320, h = 240;
        TProject p;
        p.Picture.SetSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.Picture.SetPixel(x, y, Color32(uint8_t(x * 3), uint8_t(y * 5), uint8_t(((x / 8 + y / 8) % 2) * 180 + 40)));
        p.Mask.SetSize(w, h);
        for (int y = h / 2; y < h; ++y)
            for (int x = 0; x < w; ++x) p.Mask.SetPixel(x, y, RegionColors[0]);
        p.Title = "E2E Lake";
        p.Description = "Moving water";
        TWaveParam& wave = p.WaveParams[0];
        wave.Amplitude = 6;
        wave.Frequency = 8;
        wave.Speed = 60;
        wave.Horizontal = 1;
        wave.Vertical = 1;
        wave.Ripple = 360;
        WriteWav(argv[2]);
        p.Sounds[0].SetFileName(argv[2]);
        p.Sounds[0].PlayMode = spmLoop;
        p.SaveToFile(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
