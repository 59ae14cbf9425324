#include "SoundSlots.h"

#include "FileUtil.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

TSoundFileResolver CommonSoundsResolver() {
    return [](const TSoundSlot& slot) {
        const std::string path = TProject::GetSoundFilePath(slot.FileName());
        return FileExists(path) ? path : std::string();
    };
}

TSoundSlots::TSoundSlots(TTickSource clock, TRandom& random) : FClock(std::move(clock)), FRandom(random) {
    if (!FClock) FClock = GetTickCount64;
}

void TSoundSlots::Start(const TProject& project, TSoundEffect& sounds, const TSoundFileResolver& resolve) {
    sounds.Clear();
    StartSlotSchedule(project, sounds, FStates, resolve, FClock, FRandom);
}

void TSoundSlots::Update(const TProject& project, TSoundEffect& sounds, const std::function<void()>& afterPlay) {
    UpdateSlotSchedule(project, sounds, FStates, FClock, FRandom, afterPlay);
}

void TSoundSlots::Stop(TSoundEffect& sounds) {
    sounds.StopAll();
    sounds.Clear();
}
