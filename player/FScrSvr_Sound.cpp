// The player window's sound slots: the project's eight slots started at each
// load and scheduled every frame. A slot file without a folder comes from
// the common data folder's "Sounds" folder; a missing file leaves its slot
// silent and changes no other slot's sound.
#include "FScrSvr.h"

#include "FileUtil.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

namespace {

std::string ResolveSlotFile(const TSoundSlot& slot) {
    const std::string path = TProject::GetSoundFilePath(slot.FileName());
    return FileExists(path) ? path : std::string();
}

}  // namespace

void TfmScrSvr::StartSoundSlots() {
    if (!FSounds || !FProject) return;
    FSounds->Clear();
    StartSlotSchedule(*FProject, *FSounds, FSlots, ResolveSlotFile, FServices.Clock, FRandomGen);
}

void TfmScrSvr::UpdateSoundSlots() {
    if (!FSounds || !FProject) return;
    UpdateSlotSchedule(*FProject, *FSounds, FSlots, FServices.Clock, FRandomGen);
}

void TfmScrSvr::StopSoundSlots() {
    if (!FSounds) return;
    FSounds->StopAll();
    FSounds->Clear();
}
