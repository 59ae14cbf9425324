// Writes the files the creator's folder gets at install time that the
// program's own code makes: "images/Default.ico", the creator's icon
// "images/OVCreatorPro.png" and the templates.
//   make_creator_files FOLDER
#include "ProcessStart.h"
#include "uCreatorSetupFiles.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    PrepareProcess();
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_creator_files FOLDER\n");
        return 2;
    }
    QGuiApplication app(argc, argv);  // the pictures are painted with Qt
    try {
        WriteDefaultIcon(argv[1]);
        WriteDesktopIcon(argv[1]);
        WriteBuiltInTemplates(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_creator_files: %s\n", e.what());
        return 1;
    }
    return 0;
}
