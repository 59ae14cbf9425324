/*
 * Carries paths and typed numbers between Qt's widgets and the plain types the export dialogs work
 * with. A path leaves the save dialog in the file system's encoding and is decoded again when the
 * overwrite question shows it. A changed size edit goes through EditedSide, which parses it,
 * applies the limit and then derives or reads the other side. Nothing is kept between calls.
 */
#include "uExportDialogKit.h"

#include "FileUtil.h"
#include "MessageBoxes.h"
#include "uExportSize.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

std::string ChooseExportTarget(QWidget* owner, const QString& dialogName, const QString& filter,
                               const QString& suffix) {
    QFileDialog dialog(owner);
    dialog.setObjectName(dialogName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The export asks its own question about an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return NativePath(dialog.selectedFiles().first());
}

bool ConfirmOverwrite(QWidget* owner, const std::string& path) {
    if (!FileExists(path)) return true;
    return Confirmed(QStringLiteral("File ") + DisplayPath(path) +
                         QStringLiteral(" already exists.\r\nDo you want to overwrite it?"),
                     owner);
}

void SetUpSizeEdits(QLineEdit* width, QLineEdit* height) {
    // Each edit owns its validator. Nine digits keep the number below 1,000,000,000, so it also
    // fits an int32_t.
    for (QLineEdit* edit : {width, height})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    width->setAccessibleName(QStringLiteral("Width"));
    height->setAccessibleName(QStringLiteral("Height"));
}

bool EditNumber(const QLineEdit* edit, int64_t& value) {
    bool ok = false;
    // A failed parse gives 0, so value is overwritten even when the result is false.
    value = edit->text().toLongLong(&ok, 10);
    return ok;
}

bool EditedSide(QLineEdit* edited, QLineEdit* other, bool proportional, int32_t num, int32_t den, int64_t limit,
                const QString& limitMessage, int64_t& side, int64_t& otherSide) {
    if (!EditNumber(edited, side)) return false;
    if (limit > 0 && side > limit) {
        MessageDlg(limitMessage, TDlgKind::Plain, QMessageBox::Ok, edited->window());
        // The limit itself passes the check above, so the new text does not bring the message up
        // again.
        edited->setText(QString::number(limit));
        return false;
    }
    if (proportional) {
        otherSide = ProportionalSide(side, num, den);
        // Unblocked, the other edit's handler could recompute this side from a rounded number: at
        // 3 / 4, 102 gives 76, and 76 would give back 101.
        const QSignalBlocker quiet(other);
        other->setText(QString::number(otherSide));
    } else {
        otherSide = 0;
        // An empty other edit leaves 0 here and the call still succeeds.
        EditNumber(other, otherSide);
    }
    return true;
}

QString DisplayPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }
