// The saver window's frame loop, painting and sound slots.
#include "FRillSaver.h"

#include "FileUtil.h"
#include "FrameLoop.h"
#include "FrameWidget.h"
#include "SaverWindow.h"
#include "uAnimEngine.h"
#include "uOVProject.h"
#include "uSoundEffect.h"

#include <QMetaObject>

void TfmRillSaver::AppIdle() {
    if (Tag == -1) return;
    Engine->NextFrame();
    UpdateSlotSounds();
    if (Tag == -1) {
        // Closed while the sound slots processed events: nothing more in
        // this frame; what the frame used is freed after it.
        if (FFreePending) {
            FFreePending = false;
            QMetaObject::invokeMethod(this, [this] { FreeObjects(); }, Qt::QueuedConnection);
        }
        return;
    }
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
    int x = 0;
    int y = 0;
    if (!(Stretch && !Proportional)) {
        const TScreenSize screen = ScreenSizeOf(this);
        x = (screen.Width - Project->Picture.Width()) / 2;
        y = (screen.Height - Project->Picture.Height()) / 2;
    }
    FView->SetOffset(x, y);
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
    StartSlotSchedule(
        *Project, *Sounds, SlotStates, [this](const TSoundSlot& slot) { return SoundFileOfSlot(slot); },
        FOptions.Clock, FRandom);
}

void TfmRillSaver::UpdateSlotSounds() {
    if (!Project || !Sounds) return;
    UpdateSlotSchedule(*Project, *Sounds, SlotStates, FOptions.Clock, FRandom, [this] {
        if (ProcessMessages) ProcessMessages();
    });
}
