// The creator's about box: a borderless blue window with the logo, the
// product name and the program's version.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TfmAbout;
}

class TfmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);
    ~TfmAbout() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormShow();
    void MyButton2Click();

    std::unique_ptr<Ui::TfmAbout> ui;
};

// The program's version as the build sets it, major and minor: "2.40".
QString GetVersionText();

// The main window's "About": shows the about box modally.
void ShowCreatorAbout(QWidget* parent);
