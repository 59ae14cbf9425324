#include "FBuildDone.h"

#include "FileUtil.h"
#include "ui_FBuildDone.h"
#include "uBuildSaver.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace {

QString LocalPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

TfmBuildDone::TfmBuildDone(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TfmBuildDone>()) {
    ui->setupUi(this);
    FDesignText = ui->lblInfo->text();
    connect(ui->btnWarnings, &QPushButton::clicked, this, [this] { btnWarningsClick(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { MyButton1Click(); });
}

TfmBuildDone::~TfmBuildDone() = default;

void TfmBuildDone::SetBuilt(const QString& fileName) {
    FBuiltFile = fileName;
    FFailed = false;
}

void TfmBuildDone::SetFailed(const QString& message) {
    QString shown = message;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ui->lblInfo->setText(shown);
    FFailed = true;
}

QLabel* TfmBuildDone::lblInfo() const { return ui->lblInfo; }

QPushButton* TfmBuildDone::btnWarnings() const { return ui->btnWarnings; }

void TfmBuildDone::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfmBuildDone::FormShow() {
    ui->btnWarnings->setVisible(FileExists(SaverWarningsPath()));
    if (FFailed) return;
    // The count goes in before the file name, whose own "%d" must stay.
    QString text = FDesignText;
    text.replace(QStringLiteral("%d"), QString::number(ReadSaverWarnings().size()));
    if (!FBuiltFile.isEmpty()) text.replace(QStringLiteral("test.scr"), FBuiltFile);
    ui->lblInfo->setText(text);
}

void TfmBuildDone::btnWarningsClick() { OpenDocument(LocalPath(SaverWarningsPath())); }

void TfmBuildDone::MyButton1Click() { accept(); }

bool TfmBuildDone::OpenDocument(const QString& localFile) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(localFile));
}
