// Page 5 of the creator's wizard: what the users of the built screensaver
// will see, shown inside the creator with the project as it is now: the
// desktop's display settings with the screensaver's preview picture, the
// designed settings window, and the slideshow itself. Nothing is built.
#pragma once

#include "CreatorServices.h"

#include <QWidget>
#include <memory>

class TOVCProject;

namespace Ui {
class TfmPreview;
}

class TfmPreview : public QWidget {
    Q_OBJECT
public:
    TfmPreview(const TCreatorServices& services, QWidget* parent = nullptr);
    ~TfmPreview() override;

    // The project the previews play (borrowed).
    void SetCreatorProject(TOVCProject* project) { CreatorProject = project; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "Preview Display Properties": the display-settings mock with the
    // project's preview picture.
    void JetButton1Click();
    // "Preview Screensaver Settings": the window "MainWindow" of the
    // project's designed-window file.
    void JetButton2Click();
    // "Preview Run Screensaver": the slideshow, full screen.
    void JetButton3Click();
    // The designed-window file is chosen and exists; otherwise says which
    // of the two is wrong.
    bool CheckUIFile();

    std::unique_ptr<Ui::TfmPreview> ui;
    const TCreatorServices& FServices;
    TOVCProject* CreatorProject = nullptr;
};
