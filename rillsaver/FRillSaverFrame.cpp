// The saver window's frame loop, painting and sound slots.
#include "FRillSaver.h"

#include "FileUtil.h"
#include "FrameLoop.h"
#include "ProjectFit.h"
#include "SaverWindow.h"
#include "uAnimEngine.h"
#include "uOVProject.h"
#include "uSoundEffect.h"


void TfmRillSaver::AppIdle() {
    if (Tag == -1) return;
    TCloseGuard::TWork work(FWork);
    Engine->NextFrame();
    UpdateSlotSounds();
    // Closed meanwhile: nothing more in this frame; what the frame used is
    // freed after it.
    if (Tag == -1) return;
    PaintFrame();
}

void TfmRillSaver::PaintFrame() {
    if (!Engine || !FProjectLoaded) return;
    const TBitmap32& frame = Engine->GetOutput();
    if (frame.Empty()) return;
    if (Windowed) {
        // Stretched over the whole client area as it is painted.
        FScreen.ShowFrame(0, 0, frame, {width(), height()}, Engine->ChangedRect());
        return;
    }
    // Centred on the screen (cut at the edges when larger); a picture
    // stretched to the screen without keeping its shape starts at (0, 0).
    const TScreenSize screen = ScreenSizeOf(this);
    const TFramePlace place =
        FramePlace(screen, {Project->Picture.Width(), Project->Picture.Height()}, Stretch, Proportional);
    // Only what the engine changed (the water, without weather) is painted
    // again.
    FScreen.ShowFrame(place.X, place.Y, frame, screen, Engine->ChangedRect());
}

std::string TfmRillSaver::SoundFileOfSlot(const TSoundSlot& slot) const {
    const ptrdiff_t i = &slot - Project->Sounds.data();
    if (i < 0 || size_t(i) >= FSlotFiles.size()) return {};
    const std::string& file = FSlotFiles[size_t(i)];
    return !file.empty() && FileExists(file) ? file : std::string();
}

void TfmRillSaver::StartSlotSounds() {
    if (!Project || !Sounds) return;
    FSlots.Start(*Project, *Sounds, [this](const TSoundSlot& slot) { return SoundFileOfSlot(slot); });
}

void TfmRillSaver::UpdateSlotSounds() {
    if (!Project || !Sounds) return;
    FSlots.Update(*Project, *Sounds, [this] {
        if (OnSoundStarted) OnSoundStarted();
    });
}
