// The package installer: proposes a folder and a file name for the project
// a package carries, writes the project there, adds it to the playlist and
// tells a running settings window to reload. Shown as the program's main
// window when the player is started with a package path.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TfmProjectInstall;
}

// The desktop's folder browser: the chosen folder, or an empty string when
// cancelled. Flag 1: file-system folders only. It opens at start.
QString BrowseForFolder(const QString& title, int flags, QWidget* owner = nullptr, const QString& start = {});

class TfmProjectInstall : public QDialog {
    Q_OBJECT
public:
    explicit TfmProjectInstall(std::string packagePath, QWidget* parent = nullptr);
    ~TfmProjectInstall() override;

    // Replaces the folder browser (tests); an empty chooser restores it.
    using TFolderChooser = std::function<QString(QWidget* owner, const QString& title, const QString& start)>;
    static TFolderChooser SetFolderChooser(TFolderChooser chooser);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void CloseLater();

    std::unique_ptr<Ui::TfmProjectInstall> ui;
    std::string FPackagePath;
    bool FShown = false;
};
