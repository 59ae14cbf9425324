// The designed window's part of the per-user settings file: the settings
// the dialog edits, the current picture and the favourites. Nothing here
// touches the file while it is not in use.
#include "FOVConfigWindow.h"

#include "DesignedWindowHost.h"
#include "uCommonConst.h"
#include "uCreatorProject.h"
#include "uOVThumbnail2.h"
#include "uUserSettings.h"

#include <algorithm>

namespace {

int32_t PictureCount() {
    const TOVCProject* project = DesignedWindowHost().Project;
    return project ? int32_t(project->FileList.Files.size()) : 0;
}

// The project's settings in the per-user file's terms.
TUserSettings ProjectSettings() {
    const TOVCProject* project = DesignedWindowHost().Project;
    const TOVCSetting setting = project ? project->Setting : TOVCSetting();
    TUserSettings values;
    values.ImageMode = setting.ShowImageMode;
    const auto speed = std::find(SpeedTable.begin(), SpeedTable.end(), setting.Speed);
    values.Speed = speed == SpeedTable.end() ? -1 : int32_t(speed - SpeedTable.begin());
    values.Sound = setting.Sound;
    values.Music = setting.Music;
    values.Transition = setting.Transition;
    values.Duration = setting.Duration;
    values.DirectX = setting.DirectX;
    values.DirectXQuality = setting.DirectXQuality;
    values.ImageSize = !setting.Stretch ? 0 : setting.Proportional ? 2 : 1;
    return values;
}

}  // namespace

bool ReadUserSettings(const TfmOVCOnfigWindow&, TUserSettings& values) {
    values = ProjectSettings();
    if (!UserSettingsFileInUse()) return false;
    HostUserSettingsFile().Read(values);
    return true;
}

void TfmOVCOnfigWindow::WriteUserSettings(const TUserSettings& values) {
    if (UserSettingsFileInUse()) HostUserSettingsFile().Write(values);
}

void TfmOVCOnfigWindow::ReadPictureIndex() {
    if (UserSettingsFileInUse()) PictureIndex = HostUserSettingsFile().ReadIndex(PictureCount());
}

void TfmOVCOnfigWindow::WritePictureIndex() {
    if (UserSettingsFileInUse()) HostUserSettingsFile().WriteIndex(PictureIndex);
}

void TfmOVCOnfigWindow::LoadFavourites(TOVThumbnail2& grid) {
    if (!UserSettingsFileInUse()) return;
    const int count = grid.ItemCount();
    for (int i = 0; i < count; ++i) grid.SetChecked(i, true);
    // Keys that are not indexes of the list (left by an older list) are
    // ignored.
    for (const int32_t i : HostUserSettingsFile().ReadUnchecked())
        if (i < count) grid.SetChecked(i, false);
    grid.viewport()->update();
}

void TfmOVCOnfigWindow::SaveFavourites(const TOVThumbnail2& grid) {
    if (!UserSettingsFileInUse()) return;
    std::vector<int32_t> unchecked;
    for (int i = 0; i < grid.ItemCount(); ++i)
        if (!grid.GetChecked(i) && grid.GetItemEnabled(i)) unchecked.push_back(i);
    HostUserSettingsFile().WriteUnchecked(unchecked);
}
