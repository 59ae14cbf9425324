// Page 1 of the creator's wizard: the screensaver's name, its maker and
// the maker's website. Designed windows show them where "<ScreensaverName>",
// "<CompanyName>" and "<Website>" stand.
#pragma once

#include <QWidget>
#include <memory>

class TOVCSetting;

namespace Ui {
class TfmGeneral;
}

class TfmGeneral : public QWidget {
    Q_OBJECT
public:
    explicit TfmGeneral(QWidget* parent = nullptr);
    ~TfmGeneral() override;

    // The project's settings (borrowed; replaced after every new project).
    void SetSetting(TOVCSetting* setting) { Setting = setting; }
    // The three texts from the settings, and back as typed (no checks).
    void LoadFromProject();
    void StoreToProject();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfmGeneral> ui;
    TOVCSetting* Setting = nullptr;
    bool FShown = false;
};
