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

// The process's work folder: in the temporary folder TMPDIR names, else in
// memory where the machine has that; it goes when the process ends.
struct TWorkFolder {
    fs::path Path;
    TWorkFolder() {
        const bool memory = !std::getenv("TMPDIR") && fs::is_directory("/dev/shm");
        const fs::path base = memory ? fs::path("/dev/shm") : fs::temp_directory_path();
        Path = base / ("orvane-fuzz-unpack-" + std::to_string(getpid()));
        fs::create_directories(Path);
    }
    ~TWorkFolder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
};

const fs::path& WorkFolder() {
    static const TWorkFolder folder;
    return folder.Path;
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
