// The settings page's transitions: the effects to choose from and the
// animated sample of a clicked effect (the buttons and clicks are wired in
// ConnectControls).
#include "FScrSetting.h"

#include "EffectLists.h"
#include "uCreatorProject.h"
#include "ui_FScrSetting.h"

// "Selected Effects": each stored number once, in stored order; entries that
// are no effect number are left out (and out of the next store).
void TfmScrSetting::LoadSelectedEffects() {
    ShowSelectedEffects(ui->lbSelectedTrans, SelectedEffectNumbers(Setting->TransitionEffects));
}

// An empty list keeps what is stored.
void TfmScrSetting::StoreSelectedEffects() {
    if (ui->lbSelectedTrans->count() == 0) return;
    Setting->TransitionEffects = SelectedEffectsText(ui->lbSelectedTrans);
}

void TfmScrSetting::ShowSample(const TBitmap32& frame) {
    frame.DrawTo(FSampleFrame, 0, 0);
    ui->imgTransPreview->ShowFrame(&FSampleFrame);
}
