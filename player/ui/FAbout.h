// The about box: the product name and version with links to the maker's
// pages. It also holds the still lake picture (imgPreview, 152 x 112) that
// the "/P" preview draws.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

namespace Ui {
class TfmAbout;
}

class TfmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);
    ~TfmAbout() override;

    // The hidden still picture.
    QImage PreviewImage() const;

private:
    void Label9Click();
    void Label17Click();

    std::unique_ptr<Ui::TfmAbout> ui;
};
