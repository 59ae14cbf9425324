// Writes the creator project that bench/slideshow_cpu.sh builds into a
// slideshow screensaver:
//
//   make_slideshow_show DIR TRANSITION_MS EFFECTS [FILE...]
//
// DIR/Show.ovc shows the files in order (without files: DIR/a.jpg and
// DIR/b.jpg, two photo-like 1920 x 1080 pictures written here), changing
// every two seconds with a transition of TRANSITION_MS milliseconds whose effect
// comes from EFFECTS (effect numbers, comma separated), stretched to the
// screen in window drawing, without sound or music, with the designed
// windows "CoolBlue.oui".
#include "BenchPhotos.h"
#include "uCreatorProject.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DIR TRANSITION_MS EFFECTS [FILE...]\n", argv[0]);
        return 2;
    }
    try {
        const std::string dir = std::string(argv[1]) + "/";
        TOVCProject project;
        if (argc == 4) {
            for (int i = 0; i < 2; ++i) {
                const std::string path = dir + (i == 0 ? "a.jpg" : "b.jpg");
                const std::vector<uint8_t> photo = MakeBenchPhoto(i);
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(photo.data()), std::streamsize(photo.size()));
                project.FileList.Add(path, true);
            }
        }
        for (int i = 4; i < argc; ++i) project.FileList.Add(argv[i], true);
        TOVCSetting& s = project.Setting;
        s.ProductName = "Show";
        s.Publisher = "Velmora";
        s.ShowImageMode = 1;
        s.Random = true;
        s.Duration = 2;
        s.Transition = true;
        s.TransitionTime = std::stoi(argv[2]);
        s.TransitionEffects = argv[3];
        s.Stretch = true;
        s.Proportional = false;
        s.Sound = false;
        s.Music = false;
        s.DirectX = false;
        project.UISetting.UIFile = "CoolBlue.oui";
        project.SaveToFile(dir + "Show.ovc");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
