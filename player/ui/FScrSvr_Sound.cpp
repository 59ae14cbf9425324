// The player window's sound slots: the project's eight slots started at each
// load and scheduled every frame (the playback library's schedule). A slot
// file without a folder comes from the common data folder's "Sounds"
// folder; a missing file leaves its slot silent and changes no other slot's
// sound.
#include "FScrSvr.h"

#include "uOVProject.h"
#include "uSoundEffect.h"

void TfmScrSvr::StartSoundSlots() {
    if (!FSounds || !FProject) return;
    FSlots.Start(*FProject, *FSounds, CommonSoundsResolver());
}

void TfmScrSvr::UpdateSoundSlots() {
    if (!FSounds || !FProject) return;
    FSlots.Update(*FProject, *FSounds);
}

void TfmScrSvr::StopSoundSlots() {
    if (FSounds) TSoundSlots::Stop(*FSounds);
}
