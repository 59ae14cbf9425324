// Creator project files, read from memory: the loader never raises, keeps
// its two lists of equal length, and what it loads reads again the same
// from the container a save writes.
#include "ContainerBytes.h"
#include "FuzzCommon.h"
#include "uCreatorProject.h"

#include <cstdlib>

namespace {

std::string Texts(const TOVCProject& p) { return p.FileList.GetText() + p.Setting.GetText() + p.UISetting.GetText(); }

// The bytes SaveToFile writes: a container of the three part texts.
std::string SavedBytes(const TOVCProject& p) {
    std::string bytes = ShiftedMarker() + Int32Bytes(3);
    for (const std::string& part : {p.FileList.GetText(), p.Setting.GetText(), p.UISetting.GetText()})
        bytes += Int32Bytes(int32_t(part.size())) + part;
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TOVCProject project;
    try {
        project.LoadFromMemory(bytes);
    } catch (...) {
        std::abort();  // a load raises nothing
    }
    if (project.FileList.Files.size() != project.FileList.Checked.size()) std::abort();

    // Everything a file can hold can be saved again, and reads back whole.
    TOVCProject again;
    if (!again.LoadFromMemory(SavedBytes(project))) std::abort();
    if (Texts(again) != Texts(project)) std::abort();
    return 0;
}
