// The prompt shown when the studio editor is not installed: what the studio
// does, with a button that opens its download page.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfmGalStudioDownload;
}

class TfmGalStudioDownload : public QDialog {
    Q_OBJECT
public:
    explicit TfmGalStudioDownload(QWidget* parent = nullptr);
    ~TfmGalStudioDownload() override;

private:
    void BitBtn1Click();

    std::unique_ptr<Ui::TfmGalStudioDownload> ui;
};
