// Writes the creator project of the end-to-end run of a built slideshow
// screensaver, with its files:
//
//   make_creator_show DIR COMMON_DIR
//
// DIR/shows gets a.jpg (red), b.OVP (moving water in its lower half, whose
// sound slot plays "rain.wav", named without a folder), c.bmp (blue), x.mp3
// (the music) and preview.jpg; COMMON_DIR/Sounds gets rain.wav; DIR/Sea.ovc
// shows a.jpg, b.OVP and c.bmp in order, 3 seconds each, without
// transitions, with the designed windows "CoolBlue.oui" of the creator's
// "GUI" folder.
#include "Jpeg.h"
#include "PictureLoader.h"
#include "WaterScene.h"
#include "WavFile.h"
#include "uCreatorProject.h"
#include "uOVProject.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    Write(path, std::string(bytes.begin(), bytes.end()));
}

TBitmap32 Still(int w, int h, bool red) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t shade = uint8_t(80 + (x + y) % 128);
            b.SetPixel(x, y, red ? Color32(shade, 30, 30) : Color32(30, 30, shade));
        }
    return b;
}

std::string Tone(int rate, int period) {
    std::vector<int16_t> samples(static_cast<size_t>(rate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i / size_t(period)) % 2 ? 0x1000 : -0x1000);
    return EncodeWav16(samples, 1, rate);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIR COMMON_DIR\n", argv[0]);
        return 2;
    }
    try {
        const std::string dir = std::string(argv[1]) + "/";
        const std::string shows = dir + "shows/";
        const std::string sounds = std::string(argv[2]) + "/Sounds/";
        std::filesystem::create_directories(shows);
        std::filesystem::create_directories(sounds);

        Write(shows + "a.jpg", EncodeJpeg(Still(320, 240, true), 90));
        TProject water;
        FillWaterScene(water, 320, 240);
        water.Title = "Sea water";
        water.Sounds[0].SetFileName("rain.wav");
        water.Sounds[0].PlayMode = spmLoop;
        water.SaveToFile(shows + "b.OVP");
        Write(shows + "c.bmp", EncodeBmp(Still(320, 240, false)));
        Write(shows + "x.mp3", Tone(22050, 50));
        Write(shows + "preview.jpg", EncodeJpeg(Still(300, 200, true), 90));
        Write(sounds + "rain.wav", Tone(22050, 20));

        TOVCProject project;
        for (const char* name : {"a.jpg", "b.OVP", "c.bmp"}) project.FileList.Add(shows + name, true);
        TOVCSetting& s = project.Setting;
        s.ProductName = "Sea";
        s.Publisher = "Velmora";
        s.ShowImageMode = 1;
        s.Random = true;
        s.Duration = 3;
        s.Transition = false;
        s.MusicFile = shows + "x.mp3;";
        s.PreviewFile = shows + "preview.jpg";
        project.UISetting.UIFile = "CoolBlue.oui";
        project.SaveToFile(dir + "Sea.ovc");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
