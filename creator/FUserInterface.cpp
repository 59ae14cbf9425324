#include "FUserInterface.h"

#include "BitmapImage.h"
#include "CreatorPage.h"
#include "FileUtil.h"
#include "IniText.h"
#include "uCreatorProject.h"
#include "uCreatorTools.h"
#include "ui_FUserInterface.h"

#include <QDir>
#include <QLineEdit>
#include <QShowEvent>

TfmUserInterface::TfmUserInterface(QWidget* parent, const std::string& creatorDir)
    : QWidget(parent), ui(std::make_unique<Ui::TfmUserInterface>()), FCreatorDir(creatorDir) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("User Interface"));
    MakeWhitePage(this);
    ui->txtUIFile->lineEdit()->setReadOnly(true);  // chosen from the list, never typed
    ui->txtUIFile->setInsertPolicy(QComboBox::NoInsert);
}

TfmUserInterface::~TfmUserInterface() = default;

void TfmUserInterface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (FShown || event->spontaneous()) return;
    FShown = true;
    LoadFromProject();
}

std::string TfmUserInterface::GuiDir() const { return IncludeTrailingPathDelimiter(FCreatorDir) + "GUI/"; }

// The designed-window files of the "GUI" folder, by name.
void TfmUserInterface::FillUIFileList() {
    const QString current = ui->txtUIFile->currentText();
    ui->txtUIFile->clear();
    const QStringList files = QDir(PathToQt(GuiDir())).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files)
        if (initext::SameText(ExtractFileExt(PathFromQt(name)), ".oui")) ui->txtUIFile->addItem(name);
    ui->txtUIFile->setEditText(current);
}

void TfmUserInterface::LoadFromProject() {
    if (!CreatorProject) return;
    FillUIFileList();
    ui->txtUIFile->setEditText(PathToQt(CreatorProject->UISetting.UIFile));
}

void TfmUserInterface::StoreToProject() {
    if (!CreatorProject) return;
    std::string file = PathFromQt(ui->txtUIFile->currentText());
    if (ExtractFilePath(file).empty()) file = GuiDir() + file;
    CreatorProject->UISetting.UIFile = file;
}
