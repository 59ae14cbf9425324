// The settings dialog of a designed window: how the screensaver shows its
// pictures (size, DirectX and its quality), the animation speed, music and
// sound, which pictures it shows, for how long, and with or without
// transitions. The host fills it from the per-user settings and writes
// them back on OK; OK is disabled where that file is not in use.
#pragma once

#include "uUserSettings.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class TLinkLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TUpDown;

namespace Ui {
class TfmSettingWindow;
}

class TfmSettingWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNormalSpeed = 10;  // the speed table's 100 percent
    static constexpr int kMinDuration = 10;
    static constexpr int kMaxDuration = 999;

    explicit TfmSettingWindow(QWidget* owner = nullptr);
    ~TfmSettingWindow() override;

    // Shows the values; an image size or mode the lists do not hold shows
    // their first item, a speed outside the table the slow end.
    void SetValues(const TUserSettings& values);
    // The values shown. EConvertError when the duration is no number.
    TUserSettings Values() const;

    // Sets the speed back to normal.
    void Label3Click();

    QComboBox* cbImageSize;
    QComboBox* cbShowImageMode;
    QSlider* tbSpeed;
    TLinkLabel* Label3;
    QLineEdit* txtDuration;
    TUpDown* UpDown1;
    QCheckBox* cbMusic;
    QCheckBox* cbSound;
    QCheckBox* cbTransition;
    QCheckBox* cbDirectX;
    QComboBox* cbImageQuality;
    QPushButton* Button1;  // OK
    QPushButton* Button2;  // Cancel

    // Opens centred on the screen, not on the window that owns it.
    void setVisible(bool visible) override;

private:
    // OK: closes the dialog when the duration is a number, else says so and
    // stays open.
    void Button1Click();

    std::unique_ptr<Ui::TfmSettingWindow> ui;
};
