// The project properties dialog: a project's picture, file name, title,
// description and playlist flag. The dialog works on its own fields; the
// entry routines copy them from the project before showing it and back into
// the project only when OK succeeds.
#pragma once

#include "TBitmap32.h"

#include <QDialog>
#include <QRect>
#include <QStringList>
#include <memory>
#include <string>

class TProject;

namespace Ui {
class TfmNewProject;
}

// New project: the picture (pictureFile, when given, is proposed), file
// name, title and description. On OK the project gets the picture with an
// empty water mask and the dialog's values; its wave, weather, sound and
// object settings stay. True on OK; false on Cancel, and when the picture
// cannot be loaded after all (the project is then unchanged).
bool ShowNewProject(TProject& project, const std::string& pictureFile, QWidget* parent = nullptr);

// Properties of an open project (the studio): title, description, playlist
// flag, and a replacement picture of the same size (the water mask stays).
void ShowProjectProperties(TProject& project, QWidget* parent = nullptr);

// Properties of a playlist project (the player): title and description; the
// playlist flag stays off and a newly chosen picture is not used. True on OK
// (the project then holds the dialog's values); false on Cancel.
bool ShowPictureProperties(TProject& project, QWidget* parent = nullptr);

class TfmNewProject : public QDialog {
    Q_OBJECT
public:
    explicit TfmNewProject(QWidget* parent = nullptr);
    ~TfmNewProject() override;

    // 0 new project, 1 properties.
    int Tag = 0;

    // Where a picture of width x height goes inside a panel of panelWidth x
    // panelHeight: its aspect kept, a 2-pixel margin on each side, centred.
    static QRect FitPicture(int width, int height, int panelWidth, int panelHeight);

    // A picture file chosen with "Load Image".
    void ImageFileChosen(const QString& path);
    // Files dropped on the image panel.
    void FilesDropped(const QStringList& paths);
    // Shows a bitmap in the image panel.
    void SetPicture(const TBitmap32& bitmap);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend bool ShowNewProject(TProject&, const std::string&, QWidget*);
    friend void ShowProjectProperties(TProject&, QWidget*);
    friend bool ShowPictureProperties(TProject&, QWidget*);

    // The dialog as a properties window over project's texts and sound.
    void ShowAsProperties(const TProject& project);
    // What a properties window accepted with OK.
    void TakeProperties(TProject& project) const;

    void FormShow();
    void btnLoadClick();
    void btnLoadImageClick();
    void Button1Click();
    void btnCancelClick();
    void txtDescChange();
    void txtFileNameMouseMove();
    bool ImagePanelWindowProc(QEvent* event);
    void PictureChosen(const QString& path, bool dropped);
    void LoadPictureFile(const QString& path);
    void ShowImage(const TBitmap32& bitmap);

    std::unique_ptr<Ui::TfmNewProject> ui;

    std::string Title;
    std::string Description;
    std::string PictureFile;
    std::string FileName;
    std::string SoundFile;
    bool AddToPlaylist = false;
    bool PictureChanged = false;

    int FShownWidth = 0;   // size of the picture shown in the panel
    int FShownHeight = 0;
    QString FShownTitle;  // the texts as first shown, to keep unchanged
    QString FShownDesc;   // ones byte for byte
    bool FShown = false;
    bool FInDescChange = false;
};
