// make_samples FOLDER: writes the sample content into the common data
// folder FOLDER: the seven sample projects into "files/", the shared sounds
// into "Sounds/" and the default music as "music.mp3". Everything is made
// here from fixed seeds, so every run writes the same files; each file goes
// through a temporary file and a rename, so running it again is safe.
#include "FileUtil.h"
#include "Mp3Encoder.h"
#include "SampleMusic.h"
#include "SampleProjects.h"
#include "SampleSounds.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "Usage: %s COMMON-DATA-FOLDER\n", argc > 0 ? argv[0] : "make_samples");
        return 2;
    }
    const std::string root = IncludeTrailingPathDelimiter(argv[1]);
    try {
        std::filesystem::create_directories(root + "files");
        std::filesystem::create_directories(root + "Sounds");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Cannot create the folders in %s: %s\n", root.c_str(), e.what());
        return 1;
    }

    // Every file is independent: paint, synthesise and encode side by side.
    std::vector<std::function<void()>> jobs;
    for (const TSampleProject& p : SampleProjects())
        jobs.push_back([p, root] { WriteSampleProject(p, root + "files/" + p.FileName); });
    jobs.push_back([root] { WriteSampleSounds(root + "Sounds"); });
    jobs.push_back([root] { WriteFileAtomic(root + "music.mp3", EncodeMp3(ComposeSampleMusic(), 160000)); });

    std::vector<std::future<void>> running;
    for (auto& job : jobs) running.push_back(std::async(std::launch::async, job));
    int result = 0;
    for (auto& f : running) {
        try {
            f.get();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "make_samples: %s\n", e.what());
            result = 1;
        }
    }
    return result;
}
