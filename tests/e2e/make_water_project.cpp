// Writes a small project with moving water for the end-to-end tests: a
// textured 320 x 240 picture whose lower half is one water region, and a
// looping sound written beside it.
//
//   make_water_project PROJECT.ovp SOUND.wav [TITLE_BYTES]
//
// With TITLE_BYTES the title is that many bytes long ("E2E Lake" followed
// by "x"), for the runs that check how far a caption goes.
#include "WaterScene.h"
#include "WavFile.h"
#include "uOVProject.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

namespace {

void WriteWav(const std::string& path) {
    const int rate = 22050;
    std::vector<int16_t> samples(size_t(rate / 2));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i / 40) % 2 ? 0x2000 : -0x2000);
    std::ofstream(path, std::ios::binary) << EncodeWav16(samples, 1, rate);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s PROJECT.ovp SOUND.wav [TITLE_BYTES]\n", argv[0]);
        return 2;
    }
    try {
        const int w = 320, h = 240;
        TProject p;
        FillWaterScene(p, w, h);
        p.Title = "E2E Lake";
        if (argc == 4) p.Title.resize(std::max(p.Title.size(), size_t(std::stoul(argv[3]))), 'x');
        p.Description = "Moving water";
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
