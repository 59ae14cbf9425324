// Pieces the studio's export dialogs share: choosing the file to write, the
// question before an existing file is replaced, and the custom size edits
// that take digits only and say which side they hold.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

class QLineEdit;
class QWidget;

// Shows the save dialog (object name dialogName, the filter, the default
// suffix without its dot). The chosen path, or "" when it was cancelled.
// The dialog itself asks nothing about an existing file: ConfirmOverwrite does.
std::string ChooseExportTarget(QWidget* owner, const QString& dialogName, const QString& filter,
                               const QString& suffix);

// When path exists: "File <path> already exists. Do you want to overwrite
// it?" with Yes and No. True when nothing is there or Yes was answered.
bool ConfirmOverwrite(QWidget* owner, const std::string& path);

// The custom size edits: each takes the digits 0 to 9 only (typed or
// pasted), at most nine, and is announced by the side it holds ("Width",
// "Height"), since the one label between them reads "x".
void SetUpSizeEdits(QLineEdit* width, QLineEdit* height);
// The edit's number; false when it holds none (empty).
bool EditNumber(const QLineEdit* edit, int64_t& value);

// One side of a custom size was edited (edited, the other side's edit
// other): side := its number, and otherSide := side x num / den rounded when
// proportional (shown in other without running its change handler), else
// other's number. False, with nothing to apply, when the edited text holds
// no number, or holds more than limit (limit 0: none): limitMessage is then
// shown and the text set to the limit, which runs the edit's handler again.
bool EditedSide(QLineEdit* edited, QLineEdit* other, bool proportional, int32_t num, int32_t den, int64_t limit,
                const QString& limitMessage, int64_t& side, int64_t& otherSide);

// A path for display, and a displayed path for the file system.
QString DisplayPath(const std::string& path);
std::string NativePath(const QString& path);
