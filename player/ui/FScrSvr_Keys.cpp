// The player window's keys. Characters act in the screensaver and the
// one-file preview only: "+" / "=" and "-" change the water's speed, "S"
// keeps the speeds in the project file, Space asks for the next picture,
// "M" switches the sound slots, "C" pauses and resumes the music, "N" skips
// to the next track; any other character closes the window. F1 shows and
// hides the help in every mode. Keys without a character neither act nor
// close. Nothing acts while a transition runs.
#include "FScrSvr.h"

#include "MessageBoxes.h"
#include "MusicPlayer.h"
#include "uAnimEngine.h"
#include "uOVProject.h"

#include <QChar>

void TfmScrSvr::FormKeyPress(QChar key) {
    if (Busy() || FClosed || !FMode.Commands) return;
    switch (key.unicode()) {
        case '+':
        case '=':
            ChangeSpeeds(+1);
            break;
        case '-':
            ChangeSpeeds(-1);
            break;
        case 'S':
        case 's':
            SaveSpeeds();
            break;
        case ' ':
            if (FMode.Playlist) FSchedule.RequestChange();
            break;
        case 'M':
        case 'm':
            FSound = !FSound;
            if (FSound) {
                StartSoundSlots();
                UpdateSoundSlots();
            } else {
                StopSoundSlots();
            }
            break;
        case 'C':
        case 'c':
            if (FMusicPlayer) {
                if (FMusicPlayer->IsPlaying())
                    FMusicPlayer->Pause();
                else if (FMusicPlayer->IsPaused())
                    FMusicPlayer->Resume();
            }
            break;
        case 'N':
        case 'n':
            if (FMusicOrder.List().size() > 1) {
                try {
                    PlayMusic(NextMusic());
                } catch (...) {
                }
            }
            break;
        default:
            RequestClose();
            break;
    }
}

void TfmScrSvr::FormKeyDown(int key) {
    if (Busy() || FClosed || key != Qt::Key_F1) return;
    FUnit.HelpShown = !FUnit.HelpShown;
    // The text was written into the engine's output: restore the picture.
    if (!FUnit.HelpShown && FEngineReady) FEngine->ResetOutput();
}

void TfmScrSvr::ChangeSpeeds(int delta) {
    if (!FProject) return;
    for (int i = 0; i < kRegionCount; ++i) {
        TWaveParam& wave = FProject->GetWaveParam(i);
        // Raising moves only the regions that moved when loaded, so still
        // water stays still; lowering stops at 0.
        if (delta > 0 && FProject->LoadedSpeeds[size_t(i)] > 0) wave.Speed += 1;
        if (delta < 0 && wave.Speed > 0) wave.Speed -= 1;
    }
}

void TfmScrSvr::SaveSpeeds() {
    // The project as held is fitted to the screen; the file keeps the user's
    // own picture and waves. Only the speeds go into it.
    if (!FProject || FProject->FileName.empty()) return;
    try {
        TProject stored;
        if (!stored.LoadFromFile(FProject->FileName))
            throw std::runtime_error("the file \"" + FProject->FileName + "\" cannot be read.");
        for (int i = 0; i < kRegionCount; ++i) stored.GetWaveParam(i).Speed = FProject->GetWaveParam(i).Speed;
        stored.Save();
    } catch (const std::exception& e) {
        MessageDlg(QString::fromStdString(std::string("The speed setting could not be saved: ") + e.what()),
                   TDlgKind::Error, QMessageBox::Ok, this);
    }
}
