// The class every designed window is built as (ComponentFromText.h): the
// frame options of TfmOVFormParent, the current picture, and the window's
// controls in the order the form text creates them, found by name.
//
// Shown by the host (DesignedWindowHost.h), the window works on the host's
// current project and designed-window file: its clickable controls run the
// actions stored under their names, its thumbnail grids and previews show
// the project's pictures, and the current picture and the favourites are
// kept in the per-user settings file when it is in use.
#pragma once

#include "TfmOVFormParent.h"

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class TControlAligner;
class TOVThumbnail2;
struct TUserSettings;

class TfmOVCOnfigWindow : public TfmOVFormParent {
    Q_OBJECT
public:
    // The window's own defaults, under what the form text sets.
    static constexpr int kDefaultClientWidth = 588;
    static constexpr int kDefaultClientHeight = 478;

    explicit TfmOVCOnfigWindow(QWidget* parent = nullptr);

    // The current picture: an index into the project's files.
    int32_t PictureIndex = 0;

    // Every control of the window, in the order the form text creates them.
    const std::vector<QWidget*>& Components() const { return FComponents; }
    // The control of that name (letter case ignored), nullptr when none.
    QWidget* FindControl(const std::string& name) const;

    // Shows every control whose Tag has bit 0 set and hides the others (tab
    // sheets excepted), then places the aligned controls again.
    void ApplyTagVisibility();
    // Places the aligned and anchored controls for the window's size.
    void Realign();

    // Runs before the window shows: the current picture from the per-user
    // file, every clickable control wired to ExecuteAction, edits made
    // editable, the thumbnail grids filled with the project's pictures and
    // the favourites, the previews showing the current picture, and every
    // control shown or hidden by bit 0 of its Tag.
    void FormShow();
    // Runs when the window has closed: the current picture and the
    // favourites go to the per-user file (a file that cannot be written is
    // reported, not raised).
    void FormClose();

    // The click handler of the clickable controls: runs the action stored
    // under the control's name. Errors are shown, never raised.
    void ExecuteAction(QWidget* sender);
    // Makes a picture current (limited to the pictures there are) and shows
    // it in every preview.
    void SelectPicture(int index);

    // The per-user settings file; each does nothing when it is not in use.
    // WriteUserSettings raises EInOutError when the file cannot be written.
    void WriteUserSettings(const TUserSettings& values);
    void LoadFavourites(TOVThumbnail2& grid);
    void SaveFavourites(const TOVThumbnail2& grid);
    void ReadPictureIndex();
    void WritePictureIndex();

    // Used while the window is built.
    void AddComponent(QWidget* control) { FComponents.push_back(control); }
    TControlAligner& Aligner() { return *FAligner; }

private:
    void ShowInPreviews(int index);
    void RunAction(uint8_t kind, const std::string& param1);
    void OpenAddress(const std::string& address);
    void SetWallpaper();
    void OpenSettingWindow();

    std::vector<QWidget*> FComponents;
    TControlAligner* FAligner;
};

// The settings the settings dialog starts from: the project's, with the
// per-user file's laid over them. True when the file is in use (the dialog
// may then be confirmed); false with the project's values otherwise.
bool ReadUserSettings(const TfmOVCOnfigWindow& window, TUserSettings& values);
