// Page 3 of the creator's wizard: the settings the built screensaver starts
// with (its users can change them later), the transitions to choose from
// with an animated sample, the still picture of the display-properties
// preview, and the music tracks with a player to listen to them.
//
// The page's sources are split by concern: FScrSetting.cpp (life, load and
// store, the preview picture), FScrSetting_Effects.cpp (the effect lists and
// the sample) and FScrSetting_Music.cpp (the music list and its player).
#pragma once

#include "CreatorServices.h"
#include "TBitmap32.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class QTreeWidgetItem;
class QUrl;
class TMusicPlayer;
class TOVCSetting;
class TTransitionSampler;

namespace Ui {
class TfmScrSetting;
}

// One track of a music setting: the file's name and its folder (ending in
// a separator), as the setting holds them.
struct TMusicTrack {
    std::string Name;
    std::string Folder;
};
// The tracks of a music setting: every non-empty piece between ";".
std::vector<TMusicTrack> MusicTracksOf(const std::string& musicFile);
// The setting of tracks: each folder + name followed by ";".
std::string MusicFileOf(const std::vector<TMusicTrack>& tracks);
// The item of "Image Size" for the display settings: 0 original size, 1
// stretched, 2 stretched keeping the aspect ratio.
int ImageSizeIndex(bool stretch, bool proportional);
// The effect numbers a "TransitionEffects" text selects, each once, in
// order: entries that are no effect number are left out.
std::vector<int> SelectedEffectNumbers(const std::string& transitionEffects);

class TfmScrSetting : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSampleWidth = 191;
    static constexpr int kSampleHeight = 143;

    explicit TfmScrSetting(const TCreatorServices& services, QWidget* parent = nullptr);
    ~TfmScrSetting() override;

    // The project's settings (borrowed; replaced after every new project).
    void SetSetting(TOVCSetting* setting) { Setting = setting; }
    void LoadFromProject();
    void StoreToProject();

    // Adds music files as a choice in the dialog does (no check of their
    // kind); a path holding ";" is refused with a message.
    void AddMusicFiles(const std::vector<std::string>& paths);

    // State, for the tests.
    TTransitionSampler* Sampler() const { return FSampler; }
    const TBitmap32& SampleFrame() const { return FSampleFrame; }
    TMusicPlayer* MediaPlayer() const { return FMediaPlayer.get(); }
    // The file the player plays next (the selected track).
    const std::string& MediaFileName() const { return FMediaFileName; }
    std::vector<TMusicTrack> MusicTracks() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void ConnectControls();
    // Preview picture.
    void SpeedButton7Click();
    void txtPreviewImageChange();
    // Effects (FScrSetting_Effects.cpp).
    void LoadSelectedEffects();
    void StoreSelectedEffects();
    void ShowSample(const TBitmap32& frame);
    // Music (FScrSetting_Music.cpp).
    void AppendTrack(const TMusicTrack& track);
    void btnAddMusicClick();
    void btnRemoveMusicClick();
    void btnClearMusicClick();
    void ListMusicSelectItem(QTreeWidgetItem* item);
    void btnPlayClick();
    void btnStopClick();
    void tmrPlayTimer();
    void MusicFilesDropped(const QList<QUrl>& urls);

    std::unique_ptr<Ui::TfmScrSetting> ui;
    const TCreatorServices& FServices;
    TOVCSetting* Setting = nullptr;
    bool FShown = false;

    TTransitionSampler* FSampler = nullptr;
    TBitmap32 FSampleFrame;  // what the sample shows

    std::unique_ptr<TMusicPlayer> FMediaPlayer;
    std::string FMediaFileName;
    QTimer* tmrPlay = nullptr;
};
