// Writes one of the benchmark scenes as a project file, for the scripts
// that measure the programs with it (bench/screen_cpu.sh).
//
//   make_bench_project SCENE WIDTH HEIGHT OUT.ovp
//
// SCENE: calm, heavy, heavy_snow, heavy_rain or lake (see BenchScenes.h).
#include "BenchScenes.h"
#include "uOVProject.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

int main(int argc, char** argv) {
    const std::map<std::string, TBenchScene> scenes = {{"calm", TBenchScene::Calm},
                                                       {"heavy", TBenchScene::Heavy},
                                                       {"heavy_snow", TBenchScene::HeavySnow},
                                                       {"heavy_rain", TBenchScene::HeavyRain},
                                                       {"lake", TBenchScene::Lake}};
    const auto scene = argc == 5 ? scenes.find(argv[1]) : scenes.end();
    const int w = argc == 5 ? std::atoi(argv[2]) : 0, h = argc == 5 ? std::atoi(argv[3]) : 0;
    if (scene == scenes.end() || w < 1 || h < 1 || w > 16384 || h > 16384) {
        std::fprintf(stderr, "usage: %s calm|heavy|heavy_snow|heavy_rain|lake WIDTH HEIGHT OUT.ovp\n",
                     argc > 0 ? argv[0] : "make_bench_project");
        return 2;
    }
    try {
        TProject project;
        FillBenchScene(project, scene->second, w, h);
        project.Title = "Benchmark scene " + scene->first;
        project.SaveToFile(argv[4]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The project could not be written: %s\n", e.what());
        return 1;
    }
    return 0;
}
