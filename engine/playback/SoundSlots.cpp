/*
 * Resolvers turn a slot's stored name into a path, and TSoundSlots hands them to the slot schedule
 * together with its clock and generator. Start and Update work on the same FStates, which carries
 * the schedule from one frame to the next.
 */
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

TSoundFileResolver SearchingSoundsResolver(std::vector<TSoundFolder> folders) {
    // The closure owns the folder list, so the resolver stays usable after the caller's list is
    // gone.
    return [folders = std::move(folders)](const TSoundSlot& slot) {
        const std::string stored = slot.FileName();
        if (stored.empty()) return std::string();
        if (FileExists(stored)) return stored;
        // The stored folder is dropped here: "a/b.wav" is looked for as Sub followed by "b.wav".
        const std::string name = ExtractFileName(stored);
        for (const TSoundFolder& folder : folders) {
            if (folder.Base.empty()) continue;
            const std::string path = ResolveStoredName(folder.Base, folder.Sub + name);
            if (FileExists(path)) return path;
        }
        return std::string();
    };
}

// The generator is kept by reference and must outlive this object.
TSoundSlots::TSoundSlots(TTickSource clock, TRandom& random) : FClock(std::move(clock)), FRandom(random) {
    if (!FClock) FClock = GetTickCount64;
}

void TSoundSlots::Start(const TProject& project, TSoundEffect& sounds, const TSoundFileResolver& resolve) {
    // Emptied first, so that no sound of the previous project stays in a channel the new one
    // leaves unused.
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
