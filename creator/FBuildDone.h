// The window that ends a screensaver build: the result in centred lines,
// "Warnings" (shown only when the build wrote its warnings to a file) to
// open that file, and OK. Shown modally, without a title bar; it grows from
// its designed 339 x 98 to show a long result whole.
#pragma once

#include "uBuildSaver.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class TfmBuildDone;
}

class TfmBuildDone : public QDialog {
    Q_OBJECT
public:
    explicit TfmBuildDone(QWidget* owner = nullptr);
    ~TfmBuildDone() override;

    // After a build of the file builtFile (its whole path): "File
    // /home/me/Sea.scr succesfully created with 2 warnings.", the count
    // that of the report's warnings; "Warnings" opens the file they were
    // written to, and warnings that could not be written are said below.
    void SetBuilt(const QString& builtFile, const TSaverBuildReport& report = {});
    // After a failed build: the text as it stands (a CR or CR LF breaks a
    // line).
    void SetFailed(const QString& message);

    QLabel* lblInfo() const;
    QPushButton* btnWarnings() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Opens a local file with the desktop's program for it (tests replace
    // it). True when it was handed over.
    virtual bool OpenDocument(const QString& localFile);

private:
    void FormShow();
    void FitToText();
    void btnWarningsClick();
    void MyButton1Click();

    std::unique_ptr<Ui::TfmBuildDone> ui;
    QString FDesignText;  // the design text, with "test.scr" and "%d"
    QString FBuiltFile;
    TSaverBuildReport FReport;
    bool FFailed = false;
};
