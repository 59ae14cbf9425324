// The settings page's music: the tracks of the screensaver's background
// music, and a player to listen to one of them.
#include "FScrSetting.h"

#include "BitmapImage.h"
#include "FileDrops.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "MusicPlayer.h"
#include "QtBridges.h"
#include "TextCase.h"
#include "uCreatorTools.h"
#include "ui_FScrSetting.h"

#include <QTimer>

namespace {

// Each entry keeps the stored bytes of its name and folder.
constexpr int kNameRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

// The music setting joins its tracks with ";": a path holding one would
// come back as two tracks.
bool StorableTrack(const std::string& path) { return path.find(';') == std::string::npos; }

bool DroppableTrack(const std::string& path) {
    const std::string ext = UpperCase(ExtractFileExt(path));
    return ext == ".MP3" || ext == ".WMA" || ext == ".WAV" || ext == ".MID";
}

}  // namespace

std::vector<TMusicTrack> TfmScrSetting::MusicTracks() const {
    std::vector<TMusicTrack> tracks;
    for (int i = 0; i < ui->ListMusic->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ui->ListMusic->topLevelItem(i);
        tracks.push_back({item->data(0, kNameRole).toByteArray().toStdString(),
                          item->data(0, kFolderRole).toByteArray().toStdString()});
    }
    return tracks;
}

void TfmScrSetting::AppendTrack(const TMusicTrack& track) {
    auto* item = new QTreeWidgetItem({FromStored(track.Name)});
    item->setData(0, kNameRole, QByteArray::fromStdString(track.Name));
    item->setData(0, kFolderRole, QByteArray::fromStdString(track.Folder));
    item->setToolTip(0, FromStored(track.Folder + track.Name));
    ui->ListMusic->addTopLevelItem(item);
}

void TfmScrSetting::AddMusicFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> refused;
    for (const std::string& path : paths) {
        if (StorableTrack(path))
            AppendTrack({ExtractFileName(path), ExtractFilePath(path)});
        else
            refused.push_back(path);
    }
    if (refused.empty()) return;
    QString names;
    for (const std::string& path : refused) names += QStringLiteral("\n") + FromStored(path);
    MessageDlg(QStringLiteral("These tracks cannot be added: their path holds \";\", which separates the tracks in "
                              "the project. Rename them or move them to another folder:") +
                   names,
               TDlgKind::Error, QMessageBox::Ok, this);
}

// "Add": the chosen files, then the last entry is the selected one.
void TfmScrSetting::btnAddMusicClick() {
    const QStringList chosen = FServices.ChooseMusicFiles(this);
    if (chosen.isEmpty()) return;
    std::vector<std::string> paths;
    for (const QString& file : chosen) paths.push_back(PathFromQt(file));
    AddMusicFiles(paths);
    if (const int count = ui->ListMusic->topLevelItemCount())
        ui->ListMusic->setCurrentItem(ui->ListMusic->topLevelItem(count - 1));
}

// Dropped files of the music kinds join the list; others are ignored.
void TfmScrSetting::MusicFilesDropped(const QList<QUrl>& urls) {
    std::vector<std::string> paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const std::string path = PathFromQt(url.toLocalFile());
        if (DroppableTrack(path)) paths.push_back(path);
    }
    AddMusicFiles(paths);
}

// "Remove": the entry that moves into the removed one's place, or the new
// last entry, becomes the selected one.
void TfmScrSetting::btnRemoveMusicClick() {
    QTreeWidgetItem* selected = ui->ListMusic->currentItem();
    if (!selected) return;
    const int index = ui->ListMusic->indexOfTopLevelItem(selected);
    delete ui->ListMusic->takeTopLevelItem(index);
    const int count = ui->ListMusic->topLevelItemCount();
    if (count > 0) ui->ListMusic->setCurrentItem(ui->ListMusic->topLevelItem(std::min(index, count - 1)));
}

void TfmScrSetting::btnClearMusicClick() { ui->ListMusic->clear(); }

void TfmScrSetting::ListMusicSelectItem(QTreeWidgetItem* item) {
    if (!item) return;
    FMediaFileName =
        item->data(0, kFolderRole).toByteArray().toStdString() + item->data(0, kNameRole).toByteArray().toStdString();
}

// Plays the selected track from its start; the bar follows it each second.
void TfmScrSetting::btnPlayClick() {
    if (FMediaFileName.empty()) return;
    std::string error;
    if (!PlayMusicFile(FMediaPlayer, FMediaFileName, [] {}, &error)) {
        MessageDlg(QStringLiteral("The track \"%1\" cannot be played.\n%2").arg(FromStored(FMediaFileName),
                                                                              FromStored(error)),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return;
    }
    ui->Gauge1->setMaximum(int(std::min<int64_t>(FMediaPlayer->Length(), INT32_MAX)));
    ui->Gauge1->setValue(0);
    tmrPlay->start();
}

void TfmScrSetting::btnStopClick() {
    ui->Gauge1->setValue(0);
    if (FMediaPlayer && FMediaPlayer->IsPlaying()) {
        FMediaPlayer->Stop();
        FMediaPlayer->Close();
    }
}

void TfmScrSetting::tmrPlayTimer() {
    if (FMediaPlayer && FMediaPlayer->IsPlaying()) {
        ui->Gauge1->setValue(int(std::min<int64_t>(FMediaPlayer->Position(), ui->Gauge1->maximum())));
        return;
    }
    ui->Gauge1->setValue(0);
    tmrPlay->stop();
}

bool TfmScrSetting::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->ListMusic->viewport() &&
        TakeFileDrop(event, [this](const QList<QUrl>& urls) { MusicFilesDropped(urls); }))
        return true;
    return QWidget::eventFilter(watched, event);
}
