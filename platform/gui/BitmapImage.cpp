/*
 * Bridges TBitmap32 and Qt: it lends bitmap memory to a QImage, finds the image memory behind a
 * painter, and converts colours, images and stored text. The two directions differ in ownership,
 * as WrapBitmap and PainterPixels hand out borrowed pixels while ImageToBitmap copies.
 */
#include "BitmapImage.h"

#include "TextCodec.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <cstring>

// The const pointer selects QImage's read-only constructor, so writing to the result detaches it
// into a copy and leaves the bitmap alone.
QImage WrapBitmap(const TBitmap32& bitmap) {
    if (bitmap.Empty()) return QImage();
    // Format_RGB32 reads the same memory order (B, G, R, fourth byte) and
    // ignores the fourth byte, so masks and frames show as they are.
    return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                  bitmap.Width() * 4, QImage::Format_RGB32);
}

TPainterPixels PainterPixels(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    // The device type is checked first because the cast below is valid only for a QImage.
    if (!device || device->devType() != QInternal::Image) return {};
    auto* image = static_cast<QImage*>(device);
    // Formats that hold an opaque bitmap's pixel values as they are.
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return {};
    const QTransform t = painter.deviceTransform();
    // Only whole-pixel shifts pass: dx 12.0 gives an origin of 12, but 12.5 differs from its floor
    // and is refused.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return {};
    const QPainter::CompositionMode mode = painter.compositionMode();
    const bool copies = mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source;
    if (painter.opacity() != 1.0 || !copies || image->isNull()) return {};
    return {image, QPoint(int(t.dx()), int(t.dy()))};
}

TColor32 ToColor32(const QColor& color) {
    const QRgb rgb = color.rgb();
    return Color32(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
}

void ImageToBitmap(const QImage& image, TBitmap32& out) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    out.SetSize(rgb.width(), rgb.height());
    // Copied row by row, since the two sides may lay out their rows differently; a null image has
    // no rows.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(out.ScanLine(y), rgb.constScanLine(y), size_t(rgb.width()) * 4);
}

QString FromStored(const std::string& stored) { return QString::fromStdString(StoredToUtf8(stored)); }

std::string ToStored(const QString& text) { return text.toStdString(); }

// Decoding and encoding again need not give back the same bytes, so unedited text returns the
// original ones.
std::string ToStoredKeeping(const QString& text, const std::string& stored) {
    return text == FromStored(stored) ? stored : ToStored(text);
}
