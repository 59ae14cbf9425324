// A mock of the desktop's display-settings dialog showing the screensaver's
// preview picture in its monitor, the way the users of the built
// screensaver will see it. The picture shows unscaled from its top-left
// corner; a click on the dialog's OK or Cancel button closes the mock, other
// clicks do nothing.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QLabel;

namespace Ui {
class TfmDPPreview;
}

class TfmDPPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfmDPPreview(QWidget* owner = nullptr);
    ~TfmDPPreview() override;

    // Puts the picture file into the monitor. EInOutError when it cannot be
    // read, EPictureFormatError when it is no picture; the monitor then
    // stays as it was.
    void LoadPreview(const std::string& path);

    QLabel* ImgPreview() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Label1Click();

    std::unique_ptr<Ui::TfmDPPreview> ui;
};
