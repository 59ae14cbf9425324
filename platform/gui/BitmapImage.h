// Showing TBitmap32 frames in Qt without copying them: a QImage over the
// bitmap's own memory, and small text helpers between the system's 8-bit
// strings and QString.
#pragma once

#include "TBitmap32.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <string>

// A QImage that shares the bitmap's pixels (no copy). Valid only while the
// bitmap keeps its size and lives.
QImage WrapBitmap(const TBitmap32& bitmap);

// The opaque pixel value of a colour (its alpha is left out).
TColor32 ToColor32(const QColor& color);

// A deep copy of a QImage into a bitmap (any format is converted first).
void ImageToBitmap(const QImage& image, TBitmap32& out);

// Stored 8-bit text for display, and typed text for storing.
QString FromStored(const std::string& stored);
std::string ToStored(const QString& text);
// The text of a field for storing: the stored bytes it was filled from when
// it still shows them, else what was typed.
std::string ToStoredKeeping(const QString& text, const std::string& stored);
