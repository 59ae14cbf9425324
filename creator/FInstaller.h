// The installer builder: turns a built screensaver into a setup program.
// The user edits the installer's name, version, group, options, look,
// start-menu shortcuts, readme and licence; "Build" writes the installer
// script to the program's temporary folder and starts the installer
// compiler named in the creator's settings ("InstallerCompiler" in section
// "Tools" of "OVCreatorPro.ini"); "Test Run" starts the setup program made
// through "InstallerTestRun". The settings travel from one use to the next
// in an installer options file (".ws1") that the caller names.
#pragma once

#include "uCreatorTools.h"
#include "uInstallerOptions.h"

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class TfmBuildInstaller;
}
class QMenu;
class QTextEdit;

class TfmBuildInstaller : public QDialog {
    Q_OBJECT
public:
    // creatorDir: the folder of "OVCreatorPro.ini" (the creator's own).
    explicit TfmBuildInstaller(QWidget* parent = nullptr, const std::string& creatorDir = CreatorDir());
    ~TfmBuildInstaller() override;

    // The screensaver to install; setting it proposes the setup file (the
    // same path with the extension ".exe").
    void SetSaverFile(const std::string& path);
    std::string SaverFile() const;
    // The setup program to make.
    void SetSetupFile(const std::string& path);
    std::string SetupFile() const;

    // What the five tabs hold; the readme and licence as RTF. Setting a
    // text that is no rich text leaves that editor as it was.
    TInstallerOptions Options() const;
    void SetOptions(const TInstallerOptions& options);

    // Reads the options file into the tabs (a setting the file lacks keeps
    // its value). A file that cannot be read or is damaged is reported in
    // plain words and changes nothing: false.
    bool LoadInstallerOptions(const std::string& file);
    // Writes the options file whole, replacing the old one only when
    // complete; a failure is reported in plain words: false.
    bool SaveInstallerOptions(const std::string& file);

    // Writes the installer script for setupFile (with the readme and
    // licence it names) to ScriptPath(), then deletes setupFile (so that
    // "Test Run" never starts an older one) and starts the installer
    // compiler with the script's path, not waiting for it. Without a
    // compiler it says where the script was written. False, with a message
    // and setupFile kept, when the options are refused or the script could
    // not be written.
    bool WriteInstallerScript(const std::string& setupFile);
    // "OVinstaller.txt" in the creator's folder, where it outlives the
    // creator for the compiler.
    std::string ScriptPath() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edtProgNameChange(const QString& text);
    void edtSaverFileChange(const QString& text);
    void cbFullScreenClick();
    void cbPresetColChange(int index);
    void btnTopColorClick();
    void btnBottomColorClick();
    void edtImageMouseMove();
    void edtSmallImageMouseMove();
    void sClick();
    void SpeedButton4Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button1Click();
    void Button2Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();

    // The rich editor of the active tab ("Readme" or "EULA"), else nullptr.
    QTextEdit* ActiveEditor() const;
    void ShowPopup(QTextEdit* editor, const QPoint& at);
    // Says in plain words why an outside program did not start.
    void ReportTool(const TCreatorTool& tool, const std::string& key, const QString& what, const QString& after);

    std::unique_ptr<Ui::TfmBuildInstaller> ui;
    std::string FCreatorDir;
    QMenu* PopupMenu1 = nullptr;
};

// What the build page hands the installer builder.
struct TInstallerBuilderPresets {
    std::string SaverFile;  // the screensaver just built
    std::string SetupFile;  // the setup program proposed by the page
    std::string ProgName;   // the product's name
    std::string Publisher;  // "" for none
    std::string Website;    // "" for none
};

// The build page's "Build Installer": fills the builder from the presets,
// then from optionsFile when that exists, shows it modally and afterwards
// saves its options to optionsFile, however it was closed.
void ShowInstallerBuilder(const TInstallerBuilderPresets& presets, const std::string& optionsFile,
                          QWidget* parent = nullptr, const std::string& creatorDir = CreatorDir());
