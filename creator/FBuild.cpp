#include "FBuild.h"

#include "BitmapImage.h"
#include "CreatorPage.h"
#include "FileUtil.h"
#include "uCreatorFiles.h"
#include "uCreatorProject.h"
#include "uCreatorTools.h"
#include "ui_FBuild.h"

TfmBuild::TfmBuild(const TCreatorServices& services, QWidget* parent, const std::string& creatorDir)
    : QWidget(parent), ui(std::make_unique<Ui::TfmBuild>()), FServices(services), FCreatorDir(creatorDir) {
    ui->setupUi(this);
    MakeWhitePage(this);
    connect(ui->txtFileName, &QLineEdit::textChanged, this, [this] { txtFileNameChange(); });
}

TfmBuild::~TfmBuild() = default;

void TfmBuild::txtFileNameChange() {
    const std::string file = PathFromQt(ui->txtFileName->text());
    const std::string name = ExtractFileName(file);
    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    if (base.empty())
        ui->txtInstall->clear();
    else
        ui->txtInstall->setText(PathToQt(ExtractFilePath(file) + "setup/" + base + ".exe"));
}

void TfmBuild::LoadBuildSettings() {
    if (!CreatorProject) return;
    const TOVCSetting& s = CreatorProject->Setting;
    const QString file = PathToQt(s.BuildFileName);
    if (ui->txtFileName->text() == file)
        txtFileNameChange();
    else
        ui->txtFileName->setText(file);
    if (!s.BuildInstall.empty()) ui->txtInstall->setText(PathToQt(s.BuildInstall));
    ui->txtIco->setText(PathToQt(s.BuildIcon.empty() ? DefaultIconFile(FCreatorDir) : s.BuildIcon));
}

void TfmBuild::StoreBuildSettings() {
    if (!CreatorProject) return;
    TOVCSetting& s = CreatorProject->Setting;
    s.BuildFileName = PathFromQt(ui->txtFileName->text());
    s.BuildInstall = PathFromQt(ui->txtInstall->text());
    s.BuildIcon = PathFromQt(ui->txtIco->text());
}
