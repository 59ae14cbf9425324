#include "BitmapImage.h"

#include "TextCodec.h"

#include <cstring>

QImage WrapBitmap(const TBitmap32& bitmap) {
    if (bitmap.Empty()) return QImage();
    // Format_RGB32 reads the same memory order (B, G, R, fourth byte) and
    // ignores the fourth byte, so masks and frames show as they are.
    return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                  bitmap.Width() * 4, QImage::Format_RGB32);
}

TColor32 ToColor32(const QColor& color) {
    const QRgb rgb = color.rgb();
    return Color32(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
}

void ImageToBitmap(const QImage& image, TBitmap32& out) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    out.SetSize(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(out.ScanLine(y), rgb.constScanLine(y), size_t(rgb.width()) * 4);
}

QString FromStored(const std::string& stored) { return QString::fromStdString(StoredToUtf8(stored)); }

std::string ToStored(const QString& text) { return text.toStdString(); }

std::string ToStoredKeeping(const QString& text, const std::string& stored) {
    return text == FromStored(stored) ? stored : ToStored(text);
}
