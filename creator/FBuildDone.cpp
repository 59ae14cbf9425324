/*
 * Shows how a build ended and sizes itself to the text. The caller picks the outcome with SetBuilt
 * or SetFailed before exec: a failure text goes into the label at once, while a success is only
 * remembered and composed by FormShow when the window appears. FitToText then lays out label,
 * buttons and frame. The warnings button hands the report's file to OpenDocument, a virtual method
 * that subclasses can replace.
 */
#include "FBuildDone.h"

#include "BitmapImage.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "ui_FBuildDone.h"
#include "uBuildSaver.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace {

QString LocalPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

TfmBuildDone::TfmBuildDone(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TfmBuildDone>()) {
    ui->setupUi(this);
    // The label's text is replaced later, so the pattern with its placeholders is kept here and
    // can be filled in afresh at each show.
    FDesignText = ui->lblInfo->text();
    connect(ui->btnWarnings, &QPushButton::clicked, this, [this] { btnWarningsClick(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { MyButton1Click(); });
}

TfmBuildDone::~TfmBuildDone() = default;

void TfmBuildDone::SetBuilt(const QString& builtFile, const TSaverBuildReport& report) {
    FBuiltFile = builtFile;
    FReport = report;
    FFailed = false;
}

void TfmBuildDone::SetFailed(const QString& message) {
    QString shown = message;
    // The pairs go first; replacing single CRs first would turn each CR LF into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ui->lblInfo->setText(shown);
    FFailed = true;
    FitToText();
}

// The window grows from its designed size to show the whole text: lines
// wrap at blanks, and it is as wide as its longest word (a file name, say)
// needs, up to most of the screen's width, and as high as its lines need;
// the buttons stay centred below the text.
void TfmBuildDone::FitToText() {
    constexpr int kMargin = 12, kGap = 12, kBottom = 15, kDesignedWidth = 339, kDesignedLabelHeight = 34;
    QLabel* label = ui->lblInfo;
    const QFontMetrics metrics(label->font());
    int longest = 0;
    for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
        longest = std::max(longest, metrics.horizontalAdvance(word) + 2);
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    // On a screen with 1920 usable pixels the label may be 1728 - 24 = 1704 wide. Without a screen
    // there is no limit beyond the longest word.
    const int most = shownOn ? shownOn->availableGeometry().width() * 9 / 10 - 2 * kMargin : longest;
    // Never narrower than the designed 339 - 24 = 315, so short texts keep the original layout.
    const int labelWidth = std::max(kDesignedWidth - 2 * kMargin, std::min(longest, most));
    const int labelHeight = std::max(kDesignedLabelHeight, label->heightForWidth(labelWidth));
    label->setGeometry(kMargin, kMargin, labelWidth, labelHeight);
    const int width = labelWidth + 2 * kMargin;
    const int buttonsTop = kMargin + labelHeight + kGap;
    // Half of the growth moves the buttons: a longest word of 415 gives a width of 439 and a shift
    // of 50, which puts them at 130 and 224.
    const int shift = (width - kDesignedWidth) / 2;
    ui->btnWarnings->move(80 + shift, buttonsTop);
    ui->BitBtn1->move(174 + shift, buttonsTop);
    setFixedSize(width, buttonsTop + ui->BitBtn1->height() + kBottom);
    // Comes after setFixedSize because rect() must already have the new size.
    ui->Shape1->setGeometry(rect());
}

QLabel* TfmBuildDone::lblInfo() const { return ui->lblInfo; }

QPushButton* TfmBuildDone::btnWarnings() const { return ui->btnWarnings; }

void TfmBuildDone::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfmBuildDone::FormShow() {
    // The file is looked up at show time, so the button stays hidden if it is no longer there.
    ui->btnWarnings->setVisible(!FFailed && !FReport.WarningsFile.empty() && FileExists(FReport.WarningsFile));
    // SetFailed has already set and fitted the text, and the success pattern must not overwrite
    // it.
    if (FFailed) return;
    // The count goes in before the file name, whose own "%d" must stay.
    QString text = FDesignText;
    text.replace(QStringLiteral("%d"), QString::number(FReport.Warnings.size()));
    if (!FBuiltFile.isEmpty()) text.replace(QStringLiteral("test.scr"), FBuiltFile);
    if (!FReport.WarningsError.empty())
        text += QStringLiteral("\nThe warnings could not be written down: ") + FromStored(FReport.WarningsError);
    ui->lblInfo->setText(text);
    FitToText();
}

void TfmBuildDone::btnWarningsClick() {
    const QString warnings = LocalPath(FReport.WarningsFile);
    if (!OpenDocument(warnings))
        MessageDlg(QStringLiteral("The warnings file \"%1\" could not be opened.").arg(warnings), TDlgKind::Error,
                   QMessageBox::Ok, this);
}

void TfmBuildDone::MyButton1Click() { accept(); }

bool TfmBuildDone::OpenDocument(const QString& localFile) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(localFile));
}
