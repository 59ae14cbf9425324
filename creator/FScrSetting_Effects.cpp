// The settings page's transitions: the effects to choose from and the
// animated sample of a clicked effect.
#include "FScrSetting.h"

#include "EffectLists.h"
#include "TransitionSampler.h"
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

void TfmScrSetting::SpeedButton5Click() { AddAllEffects(ui->lbSelectedTrans); }

void TfmScrSetting::SpeedButton17Click() { AddChosenEffects(ui->lbTransitionEffect, ui->lbSelectedTrans); }

void TfmScrSetting::SpeedButton8Click() { RemoveChosenEffects(ui->lbSelectedTrans); }

void TfmScrSetting::SpeedButton9Click() { ui->lbSelectedTrans->clear(); }

// A click on an effect asks for its sample: an available one by its place,
// a selected one by its name.
void TfmScrSetting::lbTransitionEffectClick(int index) {
    if (index >= 0) FSampler->Choose(index + 1);
}

void TfmScrSetting::lbSelectedTransClick(const QString& name) {
    if (const int n = EffectNumberOf(name)) FSampler->Choose(n);
}

void TfmScrSetting::ShowSample(const TBitmap32& frame) {
    frame.DrawTo(FSampleFrame, 0, 0);
    ui->imgTransPreview->ShowFrame(&FSampleFrame);
}
