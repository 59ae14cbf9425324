// Creator project files: the loader never raises and never changes the
// file; what it loads saves, and loads again the same.
#include "Errors.h"
#include "FileUtil.h"
#include "FuzzCommon.h"
#include "uCommonUtil.h"
#include "uCreatorProject.h"

#include <cstdlib>

namespace {

std::string Texts(const TOVCProject& p) { return p.FileList.GetText() + p.Setting.GetText() + p.UISetting.GetText(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    // The part files come and go on every load and save: in memory, not on
    // the disk, when the machine has a memory file system.
    static const bool tmp = [] {
        if (DirectoryExists("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
        return true;
    }();
    (void)tmp;
    const std::string dir = GetAppTempDir();
    const std::string input = dir + "input.ovc", output = dir + "output.ovc";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteFileAtomic(input, bytes);

    TOVCProject project;
    try {
        project.LoadFromFile(input);
    } catch (...) {
        std::abort();  // a load raises nothing
    }
    if (ReadFileToString(input) != bytes) std::abort();
    if (project.FileList.Files.size() != project.FileList.Checked.size()) std::abort();

    // Everything a file can hold can be saved again.
    project.SaveToFile(output);
    TOVCProject again;
    again.LoadFromFile(output);
    if (Texts(again) != Texts(project)) std::abort();
    DeleteFile(input);
    DeleteFile(output);
    return 0;
}
