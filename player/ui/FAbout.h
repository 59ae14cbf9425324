// The about box: the product name and version with links to the maker's
// pages. It also holds the still lake picture (imgPreview, 152 x 112) that
// the "/P" preview draws. The player's box names the player; the studio
// gives its own banner and version, and a box that is shown names the
// program that shows it (the application's title).
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <memory>

// What an about box names: the product (the banner's title and Label8), the
// banner's subtitle and the version line (Label3).
struct TAboutProduct {
    QString Name;
    QString Tagline;
    QString Version;
};

namespace Ui {
class TfmAbout;
}

class TfmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);  // the player's
    explicit TfmAbout(const TAboutProduct& product, QWidget* parent = nullptr);
    ~TfmAbout() override;

    // The hidden still picture.
    QImage PreviewImage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Label9Click();
    void Label17Click();

    std::unique_ptr<Ui::TfmAbout> ui;
};
