// The payload of a creator-built screensaver unpacked into a folder of its
// own: whatever the program file holds, nothing is written outside the
// folder, every file written is known and plain, the project names only
// files inside it, and removing the run leaves no folder.
#include "Errors.h"
#include "FileUtil.h"
#include "FuzzCommon.h"
#include "uCreatorProject.h"
#include "uSaverUnpack.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder in memory where the machine has one.
const fs::path& WorkFolder() {
    static const fs::path folder = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path f = base / ("orvane-fuzz-unpack-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

bool Inside(const std::string& path, const std::string& folder) {
    return path.empty() || (path.rfind(folder, 0) == 0 && path.find('/', folder.size()) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    const fs::path& work = WorkFolder();
    const std::string program = (work / "Sea.scr").string();
    WriteFileAtomic(program, std::string(reinterpret_cast<const char*>(data), size));
    const std::string folder = (work / "T").string() + "/";
    fs::create_directories(folder);

    TOVCProject project;
    TSaverUnpack unpacked;
    try {
        UnpackSaverProject(project, program, folder, unpacked);
        for (const std::string& entry : project.FileList.Files)
            if (!Inside(entry, folder)) std::abort();
        if (!Inside(project.Setting.PreviewFile, folder) || !Inside(project.UISetting.UIFile, folder)) std::abort();
    } catch (const EOrvaneError&) {
    }
    // Only plain files, all of them known, right inside the folder; the
    // work folder holds nothing else.
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.is_symlink() || !Inside(entry.path().string(), folder)) std::abort();
        ++files;
    }
    if (files != unpacked.Written.size()) std::abort();
    size_t beside = 0;
    for (const auto& entry : fs::directory_iterator(work)) beside += entry.path().filename() != "Sea.scr";
    if (beside != 1) std::abort();
    RemoveSaverTempFiles(unpacked);
    if (fs::exists(folder)) std::abort();
    return 0;
}
