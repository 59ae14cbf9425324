// The "Settings", "Music List" and "Transition Effects" pages: every control
// loaded from and stored into the settings object, the rules between the
// controls, the music list and the transition list.
#include "FScrConfig.h"

#include "BitmapImage.h"
#include "EffectLists.h"
#include "FScrConfig_Settings.h"
#include "MessageBoxes.h"
#include "TransitionList.h"
#include "uAnimEngine.h"
#include "uCommonConst.h"
#include "uConfig.h"
#include "uOVProject.h"
#include "TransitionNames.h"
#include "ui_FScrConfig.h"

#include <QFile>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <exception>

namespace {

// Music items keep the stored bytes of their path beside the text shown.
constexpr int kStoredPathRole = Qt::UserRole;

std::string StoredPath(const QTreeWidgetItem* item) {
    return item->data(0, kStoredPathRole).toByteArray().toStdString();
}

QTreeWidgetItem* MusicItem(const std::string& path) {
    auto* item = new QTreeWidgetItem({FromStored(path)});
    item->setData(0, kStoredPathRole, QByteArray::fromStdString(path));
    item->setToolTip(0, FromStored(path));
    return item;
}

}  // namespace

// ------------------------------------------------------------------ tables

const std::vector<TCheckSetting>& CheckSettings() {
    static const std::vector<TCheckSetting> table = {
        {"cbStretch", "cbActualSize", "STRETCH", &TConfig::GetStretch, &TConfig::SetStretch, false},
        {"cbProportional", nullptr, "PROPORTIONAL", &TConfig::GetProportional, &TConfig::SetProportional, false},
        {"rbChange", "rbSelect", "RANDOM", &TConfig::GetRandom, &TConfig::SetRandom, false},
        {"cbTransition", nullptr, "TRANSITION EFFECT", &TConfig::GetTransitionEffect, &TConfig::SetTransitionEffect,
         false},
        {"cbSound", nullptr, "SOUND", &TConfig::GetSound, &TConfig::SetSound, false},
        {"cbAutoWallpaper", nullptr, "AUTOWALLPAPER", &TConfig::GetAutoWallpaper, &TConfig::SetAutoWallpaper, false},
        {"cbMusic", nullptr, "MUSIC", &TConfig::GetMusic, &TConfig::SetMusic, false},
        {"cbRandom", nullptr, "SEQUENTIAL", &TConfig::GetSequential, &TConfig::SetSequential, true},
        {"cbDirectX", nullptr, "DIRECTX", &TConfig::GetDirectX, &TConfig::SetDirectX, false},
        {"cbMusicRandom", nullptr, "MUSICRANDOM", &TConfig::GetMusicRandom, &TConfig::SetMusicRandom, false},
    };
    return table;
}

const std::vector<TValueSetting>& ValueSettings() {
    static const std::vector<TValueSetting> table = {
        {"txtDuration", "value", "DURATION", &TConfig::GetDuration, &TConfig::SetDuration},
        {"tbSoundLevel", "value", "SoundVolume", &TConfig::GetSoundVolume, &TConfig::SetSoundVolume},
        {"cbImageQuality", "currentIndex", "IMAGEQUALITY", &TConfig::GetImageQuality, &TConfig::SetImageQuality},
        {"txtTransTime", "value", "TransitionTime", &TConfig::GetTransitionTime, &TConfig::SetTransitionTime},
    };
    return table;
}

int SpeedPosition(int32_t speed, int current) {
    int position = current;
    for (int i = 0; i < int(SpeedTable.size()); ++i)
        if (SpeedTable[size_t(i)] == speed) position = i;
    return position;
}

// ------------------------------------------------------------ load and save

void TfmScrConfig::LoadSettingsTable() {
    for (const TCheckSetting& s : CheckSettings()) {
        auto* box = findChild<QAbstractButton*>(QString::fromLatin1(s.Control));
        if (!box) continue;
        const bool on = (FConfig.get()->*s.Get)() != s.Inverted;
        if (s.Partner && !on) {
            // A radio pair: the other one is checked.
            if (auto* partner = findChild<QAbstractButton*>(QString::fromLatin1(s.Partner))) partner->setChecked(true);
        } else {
            box->setChecked(on);
        }
    }
    for (const TValueSetting& s : ValueSettings())
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(s.Control)))
            w->setProperty(s.Property, (FConfig.get()->*s.Get)());
}

void TfmScrConfig::SaveSettingsTable(TConfig& config) {
    for (const TCheckSetting& s : CheckSettings())
        if (auto* box = findChild<QAbstractButton*>(QString::fromLatin1(s.Control)))
            (config.*s.Set)(box->isChecked() != s.Inverted);
    for (const TValueSetting& s : ValueSettings()) {
        const QWidget* w = findChild<QWidget*>(QString::fromLatin1(s.Control));
        if (!w) continue;
        const int value = w->property(s.Property).toInt();
        // A drop-down list without a chosen item keeps the stored value.
        if (value >= 0 || qobject_cast<const QComboBox*>(w) == nullptr) (config.*s.Set)(value);
    }
}

int TfmScrConfig::SpeedValue() const { return SpeedTable[size_t(std::clamp(ui->tbSpeed->value(), 0, 20))]; }

// Every control from the settings object; an error leaves the controls not
// yet loaded as they are.
void TfmScrConfig::LoadSettings() {
    try {
        LoadCatalog();
        ui->tbSpeed->setValue(SpeedPosition(FConfig->GetSpeed(), ui->tbSpeed->value()));
        tbSpeedChange();
        LoadSettingsTable();
        rbChangeClick();
        // The RUN project is selected (row 0 when it is not in the list);
        // selecting fills the path box and shows the project.
        if (!FRows.empty()) {
            const int run = FindRow(FConfig->GetRun());
            SelectRow(run >= 0 ? run : 0);
        }
        cbStretchClick();
        cbDirectXClick();
        LoadTransitionEffects();
    } catch (const std::exception&) {
    }
}

void TfmScrConfig::SaveSettings() { SaveSettings(*FConfig); }

// Every control into a settings object (memory only).
void TfmScrConfig::SaveSettings(TConfig& config) {
    config.ClearCatalog();
    for (const TCatalogRow& row : FRows) config.AddCatalog(row.Path);
    SaveSettingsTable(config);
    config.SetSpeed(SpeedValue());
    if (!FRows.empty()) {
        const int row = SelectedRow();
        config.SetRun(FRows[size_t(row >= 0 ? row : 0)].Path);
    }
    for (const TCatalogRow& row : FRows) config.SetCatalog(row.Path, row.Value);
    SaveTransitionEffects(config);
    SaveMusicList(config);
}

// ----------------------------------------------------------------- rules

// Playlist pair: the duration and the shuffle box only with "Use Playlist".
void TfmScrConfig::rbChangeClick() {
    const bool on = ui->rbChange->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->txtDuration), static_cast<QWidget*>(ui->lblDuration),
                       static_cast<QWidget*>(ui->lblSec), static_cast<QWidget*>(ui->cbRandom)})
        w->setEnabled(on);
    EnableApply();
}

// Stretch pair: "Keep Aspect Ratio" only with "Full Screen" (and without
// DirectX, which fits the picture itself).
void TfmScrConfig::cbStretchClick() {
    ui->cbProportional->setEnabled(ui->cbStretch->isChecked() && !ui->cbDirectX->isChecked());
    EnableApply();
}

// DirectX: the image quality only with it; it always plays full screen.
void TfmScrConfig::cbDirectXClick() {
    const bool on = ui->cbDirectX->isChecked();
    ui->cbImageQuality->setEnabled(on);
    ui->lblImgQuality->setEnabled(on);
    if (on) ui->cbStretch->setChecked(true);
    cbStretchClick();
    ui->cbProportional->setEnabled(!on && ui->cbStretch->isChecked());
    ui->cbActualSize->setEnabled(!on);
    EnableApply();
}

// The scratch project and, while it runs, the animated preview follow the
// speed at once.
void TfmScrConfig::tbSpeedChange() {
    FProject->SetSpeed(SpeedValue());
    if (AnimationRunning()) FEngine->SetSpeed(SpeedValue());
    EnableApply();
}

void TfmScrConfig::SpeedButton6Click() { ui->tbSpeed->setValue(kSpeedResetPosition); }

void TfmScrConfig::cbSoundClick() {
    EnableApply();
    if (AnimationRunning()) SetAutoPreview(true, SelectedRow());
}

// -------------------------------------------------------------- music list

void TfmScrConfig::FillMusicList() {
    ui->ListView1->clear();
    for (const std::string& path : FConfig->GetMusicList()) ui->ListView1->addTopLevelItem(MusicItem(path));
    ui->ListView1->setColumnWidth(0, 350);
    ui->cbMusicRandom->setChecked(FConfig->GetMusicRandom());
}

void TfmScrConfig::btnMusicAddClick() {
    for (const QString& file : ChooseMusicFiles())
        ui->ListView1->addTopLevelItem(MusicItem(QFile::encodeName(file).toStdString()));
}

void TfmScrConfig::btnMusicRemoveClick() {
    QTreeWidget* list = ui->ListView1;
    QTreeWidgetItem* item = list->currentItem();
    if (list->topLevelItemCount() == 0 || !item || !item->isSelected()) return;
    const int index = list->indexOfTopLevelItem(item);
    delete list->takeTopLevelItem(index);
    const int count = list->topLevelItemCount();
    if (count > 0) {
        QTreeWidgetItem* next = list->topLevelItem(std::min(index, count - 1));
        list->setCurrentItem(next);
        next->setSelected(true);
    }
    list->setFocus();
}

void TfmScrConfig::SaveMusicList(TConfig& config) {
    std::vector<std::string> paths;
    for (int i = 0; i < ui->ListView1->topLevelItemCount(); ++i)
        paths.push_back(StoredPath(ui->ListView1->topLevelItem(i)));
    config.SetMusicList(paths);
    config.SetMusicRandom(ui->cbMusicRandom->isChecked());
}

// --------------------------------------------------------- transition list

// Both effect lists as wide as the longest effect name, with the list's
// frame, the items' text margins and room for the vertical scroll bar: no
// name is cut and no horizontal scroll bar appears. The window widens to
// match.
void TfmScrConfig::SizeEffectLists() {
    for (QListWidget* list : {ui->lbTransitionEffect, ui->lbSelectedTrans}) {
        const QFontMetrics metrics = list->fontMetrics();
        int widest = 0;
        for (const char* name : TransitionNames)
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(name)));
        const QStyle* style = list->style();
        const int textMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        list->setMinimumWidth(widest + textMargins + scrollBar + 2 * list->frameWidth());
    }
    // The window grows to hold both lists: its designed minimum would
    // otherwise cut the page.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    resize(size().expandedTo(minimumSize()));
}

// "Selected Effects": the names of the stored numbers, in stored order.
void TfmScrConfig::LoadTransitionEffects() {
    ShowSelectedEffects(ui->lbSelectedTrans, ParseTransitionNumbers(FConfig->GetTransitionEffects()));
}

// The numbers of the listed names, in list order; an empty list keeps what
// is stored.
void TfmScrConfig::SaveTransitionEffects(TConfig& config) {
    if (ui->lbSelectedTrans->count() == 0) return;
    config.SetTransitionEffects(SelectedEffectsText(ui->lbSelectedTrans));
}
