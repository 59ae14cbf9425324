// The memo of designed windows: several lines of text, whose whole content
// a form text can carry as one property, Text: the lines joined with CR LF
// after each line.
#pragma once

#include "TDesignedControl.h"

#include <QPlainTextEdit>
#include <string>
#include <vector>

class TMyMemo : public QPlainTextEdit, public TDesignedControl {
    Q_OBJECT
public:
    explicit TMyMemo(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }

    // The lines as stored (8-bit).
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    // Every line followed by CR LF.
    std::string Text() const;
    // Split at CR LF, a lone CR or a lone LF; a break at the very end adds
    // no empty line.
    void SetText(const std::string& text);
};
