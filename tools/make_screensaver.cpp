// Builds a standalone screensaver from a project file: the screensaver
// template with the project and its sounds appended.
//
//   make_screensaver PROJECT.ovp TARGET [TEMPLATE]
//
// TEMPLATE defaults to the installed "GDScr.dat" in the studio's folder.
// Name the target "Sea.scr" for a screensaver or "Sea.exe" for a windowed
// viewer.
#include "Folders.h"
#include "MessageHook.h"
#include "ProcessStart.h"
#include "uOVProject.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    PrepareProcess();
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s PROJECT.ovp TARGET [TEMPLATE]\n", argc > 0 ? argv[0] : "make_screensaver");
        return 2;
    }
    const std::string projectFile = argv[1];
    const std::string target = argv[2];
    SetMessageHook([](TMsgKind, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
    try {
        const std::string templatePath = argc == 4 ? std::string(argv[3]) : GetStudioDir() + "GDScr.dat";
        TProject project;
        if (!project.LoadFromFile(projectFile)) {
            std::fprintf(stderr, "The project \"%s\" cannot be read: it is missing or damaged.\n", projectFile.c_str());
            return 1;
        }
        project.BuildScreenSaver(target, true, templatePath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The screensaver could not be built: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", target.c_str());
    return 0;
}
