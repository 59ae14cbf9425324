/*
 * Converts between the editor's text and stored 8-bit lines. Text and SetText work through Lines
 * and SetLines, so the encoding is converted only there.
 */
#include "MyMemo.h"

#include "BitmapImage.h"
#include "IniText.h"

TMyMemo::TMyMemo(QWidget* parent) : QPlainTextEdit(parent) {}

std::vector<std::string> TMyMemo::Lines() const {
    std::vector<std::string> lines;
    // Splitting an empty text would give one empty line, not none.
    if (document()->isEmpty()) return lines;
    for (const QString& line : toPlainText().split(QLatin1Char('\n'))) lines.push_back(ToStored(line));
    return lines;
}

void TMyMemo::SetLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text << FromStored(line);
    setPlainText(text.join(QLatin1Char('\n')));
}

std::string TMyMemo::Text() const {
    std::string text;
    for (const std::string& line : Lines()) text += line + "\r\n";
    return text;
}

void TMyMemo::SetText(const std::string& text) { SetLines(initext::SplitLines(text).Lines); }
