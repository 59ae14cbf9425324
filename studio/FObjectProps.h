// The object properties dialog: edits one animated-GIF overlay object of
// the project (its file, animation speed, opacity, facing, start position
// and direction, display timing, movement and movement area). OK stores the
// controls into the object; Cancel leaves it as it was.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfmObjectProps;
}
class QAbstractButton;
class QButtonGroup;
class TGifObject;
class TProject;

class TfmObjectProps : public QDialog {
    Q_OBJECT
public:
    explicit TfmObjectProps(QWidget* owner = nullptr);
    ~TfmObjectProps() override;

    // The object being edited (not owned), set before showing.
    TGifObject* GifObject = nullptr;

    // The movement preview shows a copy of the project's picture.
    void ShowProjectPicture(const TProject& project);
    void ObjectToControls();
    void ControlsToObject();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Button1Click();
    void txtFilenameButtonClick();
    void txtFilenameChange();
    // The position edits follow "Specify", the duration edits their choice.
    void UpdateControlStatus();

    static void SetRadioGroup(QButtonGroup* group, QAbstractButton* on);

    std::unique_ptr<Ui::TfmObjectProps> ui;
};

// Shows the dialog on object with the project's picture; true when OK
// stored the controls into the object.
bool ShowObjectProps(QWidget* owner, TGifObject& object, const TProject& project);
