// The saver window's frame loop, painting and sound slots.
#include "FRillSaver.h"

#include "FileUtil.h"
#include "FrameLoop.h"
#include "FrameWidget.h"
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
        // The frame always fills the client area.
        if (BackBuffer.Empty()) return;
        frame.StretchNearestTo(BackBuffer, BackBuffer.BoundsRect(), frame.BoundsRect());
        FView->SetOffset(0, 0);
        FView->ShowFrame(&BackBuffer);
        return;
    }
    // Centred on the screen (cut at the edges when larger); a picture
    // stretched to the screen without keeping its shape starts at (0, 0).
    const TFramePlace place =
        FramePlace(ScreenSizeOf(this), {Project->Picture.Width(), Project->Picture.Height()}, Stretch, Proportional);
    FView->SetOffset(place.X, place.Y);
    FView->ShowFrame(&frame);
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
