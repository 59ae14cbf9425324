/*
 * Limits window titles, counted in UTF-16 units.
 */
#include "WindowCaption.h"

#include <QWidget>

QString CaptionText(const QString& text) {
    if (text.size() <= kMaxCaptionChars) return text;
    qsizetype length = kMaxCaptionChars;
    // A pair split after index 1023 leaves 1023 units.
    if (text.at(length - 1).isHighSurrogate()) --length;
    return text.left(length);
}

void SetWindowCaption(QWidget& window, const QString& text) { window.setWindowTitle(CaptionText(text)); }
