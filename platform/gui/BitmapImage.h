// Showing TBitmap32 frames in Qt without copying them: a QImage over the
// bitmap's own memory, and small text helpers between the system's 8-bit
// strings and QString.
#pragma once

#include "TBitmap32.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <string>

class QPainter;

// A QImage that shares the bitmap's pixels (no copy). Valid only while the
// bitmap keeps its size and lives.
QImage WrapBitmap(const TBitmap32& bitmap);

// The pixels a painter draws into, where drawing an opaque 32-bit bitmap 1:1
// with it is a plain copy of the pixels: the image it paints (a window's
// buffer while the window paints) and where the painter's point (0, 0) lies
// in it. None (Image null) where drawing does more than copy: another kind
// of device or pixel format, a scaling transform, a partly transparent
// painter. Writing there is drawing: only inside what the painter may paint
// (a paint event's region), only while it is active.
struct TPainterPixels {
    QImage* Image = nullptr;
    QPoint Origin;
};
TPainterPixels PainterPixels(QPainter& painter);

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
