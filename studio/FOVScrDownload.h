// The prompt shown when the screensaver player is not installed: what the
// player does, with a button that opens its download page.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfmOVScrDownload;
}

class TfmOVScrDownload : public QDialog {
    Q_OBJECT
public:
    explicit TfmOVScrDownload(QWidget* parent = nullptr);
    ~TfmOVScrDownload() override;

private:
    void BitBtn1Click();

    std::unique_ptr<Ui::TfmOVScrDownload> ui;
};
