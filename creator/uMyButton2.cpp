/*
 * Turns one picture into three ready-made state pictures and paints the one that fits the moment.
 * A setter that changes the pictures' look runs BuildStateBitmaps, which starts again from FImage,
 * tints, adds shadows and converts the results to images with transparency. paintEvent then only
 * picks one and puts the caption on it. The mouse handlers keep FMouseInside and FButtonPressed,
 * which paintEvent weighs together with FDown and the enabled state. A click comes from releasing
 * the left button inside the widget or from the caption's accelerator.
 */
#include "uMyButton2.h"

#include "BitmapImage.h"
#include "FloodFill.h"

#include <QEnterEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <algorithm>

namespace {

constexpr TColor32 kRgbMask = 0x00FFFFFF;
constexpr TColor32 kMagenta = Color32(255, 0, 255);

// The mask leaves the fourth byte out, so two pixels that differ only in alpha count as the same
// colour.
bool SameRgb(TColor32 a, TColor32 b) { return ((a ^ b) & kRgbMask) == 0; }

uint8_t Channel(int value) { return uint8_t(std::clamp(value, 0, 255)); }

// The source picture on magenta: pixels at least half opaque keep their
// colour, the others show the magenta.
TBitmap32 SourceBitmap(const QImage& picture) {
    // One fixed format lets the rows be read as QRgb, with colours not premultiplied by alpha.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    TBitmap32 source(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        TColor32* out = source.ScanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            out[x] = qAlpha(in[x]) >= 128 ? ToColor32(QColor(in[x])) : kMagenta;
    }
    return source;
}

// The picture with its bottom-left colour transparent, ready to draw.
QImage WithTransparentColor(const TBitmap32& bitmap) {
    if (bitmap.Empty()) return QImage();
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    // The corner still holds the transparent colour after the earlier steps: TintBitmap skips that
    // colour, and the layers of AddShadow start at least one column in.
    const TColor32 key = bitmap.Pixel(0, bitmap.Height() - 1);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor32* in = bitmap.ScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x) out[x] = SameRgb(in[x], key) ? 0u : (in[x] | 0xFF000000u);
    }
    return image;
}

// The source drawn into a state picture of (source + 2) pixels filled with
// the source's transparent colour, stretched to the rectangle given.
TBitmap32 StatePicture(const TBitmap32& source, const TRect& target) {
    TBitmap32 state(source.Width() + 2, source.Height() + 2);
    // The fill has to come first: the border that the stretched picture does not cover must show
    // the transparent colour, and the bottom-left pixel that later steps read as the key lies in
    // it.
    state.Clear(source.Pixel(0, source.Height() - 1));
    source.StretchNearestTo(state, target);
    return state;
}

}  // namespace

TColor32 MixColors(TColor32 c1, TColor32 c2, int percent) {
    // With a = 200, b = 0 and 80 percent: (55 * 80 + 20 * 255) / 100 = 95, and 255 - 95 = 160,
    // which is 80 % of 200.
    const auto mix = [percent](int a, int b) { return Channel(255 - ((255 - a) * percent + (100 - percent) * (255 - b)) / 100); };
    return Color32(mix(RedOf(c1), RedOf(c2)), mix(GreenOf(c1), GreenOf(c2)), mix(BlueOf(c1), BlueOf(c2)));
}

TColor32 TintColor(TColor32 tint, TColor32 color, int percent) {
    // With t = 192, c = 200 and 60 percent: (63 * 60 + 55 * 100) / 100 = 92, giving 163. A dark
    // tint can push the result below zero (t = 0, c = 100 gives -53), which Channel turns into 0.
    const auto tinted = [percent](int t, int c) { return Channel(255 - ((255 - t) * percent + (255 - c) * 100) / 100); };
    return Color32(tinted(RedOf(tint), RedOf(color)), tinted(GreenOf(tint), GreenOf(color)),
                   tinted(BlueOf(tint), BlueOf(color)));
}

void TintBitmap(TBitmap32& bitmap, TColor32 tint, int percent) {
    if (bitmap.Empty()) return;
    const TColor32 key = bitmap.Pixel(0, bitmap.Height() - 1);
    for (int y = 0; y < bitmap.Height(); ++y) {
        TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            if (!SameRgb(row[x], key)) row[x] = TintColor(tint, row[x], percent);
    }
}

void AddShadow(TBitmap32& bitmap, TColor32 shadowColor, TColor32 shadowBackColor) {
    if (bitmap.Empty()) return;
    const int w = bitmap.Width(), h = bitmap.Height();
    const TColor32 key = bitmap.Pixel(0, h - 1);
    // The mask: the picture's transparent colour white, everything else black.
    TBitmap32 mask(w, h);
    for (int y = 0; y < h; ++y) {
        const TColor32* in = bitmap.ScanLine(y);
        TColor32* out = mask.ScanLine(y);
        for (int x = 0; x < w; ++x) out[x] = SameRgb(in[x], key) ? Color32(255, 255, 255) : Color32(0, 0, 0);
    }
    TBitmap32 shadowed;
    // Starting from a copy keeps the transparent colour wherever no shadow falls.
    shadowed.Assign(bitmap);
    // The far layer first, then the near one over it. Each fills the mask's
    // area of its bottom-left colour that holds the centre (none when the
    // centre has another colour) and draws the mask one layer down and
    // right, that colour transparent.
    for (const int layer : {2, 1}) {
        // The far layer gets (2 - 1) * 40 / 2 + 60 = 80 percent, the near one 60.
        const TColor32 color = MixColors(shadowColor, shadowBackColor, (layer - 1) * 40 / 2 + 60);
        const TColor32 maskKey = mask.Pixel(0, h - 1);
        if (SameRgb(mask.Pixel(w / 2, h / 2), maskKey)) FloodFill(mask, w / 2, h / 2, color);
        // Read again after the fill, which may have spread to the corner. In that case the fill
        // colour is the transparent one, and only the black part of the mask is drawn. The mask is
        // not reset between layers, so the second pass works on what the first one left.
        const TColor32 transparent = mask.Pixel(0, h - 1);
        // The limits keep the shifted copy inside the bitmap; what would fall past the right or
        // bottom edge is left out.
        for (int y = 0; y + layer < h; ++y)
            for (int x = 0; x + layer < w; ++x)
                if (!SameRgb(mask.Pixel(x, y), transparent)) shadowed.SetPixel(x + layer, y + layer, mask.Pixel(x, y));
    }
    // The picture goes on last and is read from the untouched bitmap, so the shadow shows only
    // where the picture is transparent.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!SameRgb(bitmap.Pixel(x, y), key)) shadowed.SetPixel(x, y, bitmap.Pixel(x, y));
    bitmap.Assign(shadowed);
}

// The shadow and hover colours are taken from the palette once, here. FColor stays invalid, so
// Color() looks the background up at each build.
TMyButton2::TMyButton2(QWidget* parent)
    : QWidget(parent), FShadowColor(palette().color(QPalette::Button)), FHoverColor(palette().color(QPalette::Light)) {}

void TMyButton2::SetImage(const QImage& picture) {
    // The size has to be set before the build, which stretches the picture to the widget's current
    // width and height. A 30 x 20 picture makes a 32 x 22 button.
    resize(picture.width() + 2, picture.height() + 2);
    FImage = picture;
    BuildStateBitmaps();
    update();
}

void TMyButton2::SetDown(bool down) {
    FDown = down;
    update();
}

void TMyButton2::SetShowCaption(bool show) {
    FShowCaption = show;
    update();
}

void TMyButton2::SetCaption(const QString& caption) {
    FCaption = caption;
    // The old accelerator is released first, or its key would go on reaching this button. An id of
    // 0 means that none is held.
    if (FShortcutId != 0) releaseShortcut(FShortcutId);
    const QKeySequence accelerator = QKeySequence::mnemonic(caption);
    FShortcutId = accelerator.isEmpty() ? 0 : grabShortcut(accelerator);
    update();
}

void TMyButton2::SetShadow(bool shadow) {
    FShadow = shadow;
    BuildStateBitmaps();
    update();
}

void TMyButton2::SetShadowColor(const QColor& color) {
    FShadowColor = color;
    BuildStateBitmaps();
    update();
}

void TMyButton2::SetShadowBackColor(const QColor& color) {
    FShadowBackColor = color;
    BuildStateBitmaps();
    update();
}

QColor TMyButton2::Color() const { return FColor.isValid() ? FColor : palette().color(backgroundRole()); }

void TMyButton2::SetColor(const QColor& color) {
    FColor = color;
    BuildStateBitmaps();
    update();
}

void TMyButton2::SetIntensity(int percent) {
    FIntensity = percent;
    BuildStateBitmaps();
    update();
}

void TMyButton2::SetHoverColor(const QColor& color) {
    FHoverColor = color;
    BuildStateBitmaps();
    // Paints before returning, where the other setters only queue a paint with update().
    repaint();
}

void TMyButton2::SetHoverIntensity(int percent) {
    FHoverIntensity = percent;
    BuildStateBitmaps();
    update();
}

void TMyButton2::BuildStateBitmaps() {
    if (FImage.isNull()) {
        FNormal = FHover = FPressed = TBitmap32();
        FNormalImage = FHoverImage = FPressedImage = QImage();
        return;
    }
    // Each build starts from the untouched source, so repeated tints do not add up.
    const TBitmap32 source = SourceBitmap(FImage);
    const int w = width(), h = height();
    // Two pixels stay free at the right and bottom for the shadow. The pressed picture has the
    // same size but starts at 1, 1.
    FNormal = StatePicture(source, {0, 0, w - 2, h - 2});
    FHover = StatePicture(source, {0, 0, w - 2, h - 2});
    FPressed = StatePicture(source, {1, 1, w - 1, h - 1});
    const TColor32 shadow = ToColor32(FShadowColor), shadowBack = ToColor32(FShadowBackColor);
    // The tint has to come before the shadow, because TintBitmap would also colour the shadow's
    // pixels.
    TintBitmap(FNormal, ToColor32(Color()), FIntensity);
    if (FShadow) AddShadow(FNormal, shadow, shadowBack);
    TintBitmap(FHover, ToColor32(FHoverColor), FHoverIntensity);
    AddShadow(FHover, shadow, shadowBack);
    TintBitmap(FPressed, ToColor32(FHoverColor), FHoverIntensity);
    FNormalImage = WithTransparentColor(FNormal);
    FHoverImage = WithTransparentColor(FHover);
    FPressedImage = WithTransparentColor(FPressed);
    resize(FNormal.Width(), FNormal.Height());
}

void TMyButton2::paintEvent(QPaintEvent*) {
    if (FImage.isNull()) return;
    QPainter painter(this);
    int dx = 0, dy = 0;
    // Tested first, so a disabled button shows the normal picture whatever the mouse flags and
    // FDown say.
    if (!isEnabled()) {
        painter.drawImage(0, 0, FNormalImage);
    } else if ((FMouseInside && FButtonPressed) || FDown) {
        painter.drawImage(0, 0, FPressedImage);
        // The caption moves along with the pressed picture.
        dx = dy = 1;
    } else if (FMouseInside) {
        painter.drawImage(0, 0, FHoverImage);
    } else {
        // Without its shadow the normal picture sits where the hover one's shadow ends.
        const int at = FShadow ? 0 : 2;
        painter.drawImage(at, at, FNormalImage);
    }
    if (FShowCaption) DrawCaption(painter, dx, dy);
}

// The caption darkens the picture: drawn on white and put over it with AND.
void TMyButton2::DrawCaption(QPainter& painter, int dx, int dy) {
    // This copy is for measuring only: "&Open" takes the width of "Open", as the mark itself is
    // not drawn.
    const QString text = QString(FCaption).remove('&');
    const QFontMetrics metrics(font());
    const int tw = metrics.horizontalAdvance(text), th = metrics.height();
    if (tw <= 0 || th <= 0) return;
    QImage caption(tw, th, QImage::Format_RGB32);
    caption.fill(Qt::white);
    {
        // The block ends this painter before the image is drawn onto the button.
        QPainter p(&caption);
        p.setFont(font());
        p.setPen(isEnabled() ? palette().color(QPalette::WindowText) : QColor(128, 128, 128));
        p.drawText(QRect(0, 0, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, FCaption);
    }
    // White has all bits set and leaves the picture as it is; black text comes out black. The mode
    // is not put back, so anything painted after the caption would be combined the same way.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(dx + (width() - tw) / 2, dy + (height() - th) / 2, caption);
}

bool TMyButton2::event(QEvent* event) {
    // The shortcut counts as handled even when the button is disabled or hidden; it just does not
    // click.
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->shortcutId() == FShortcutId) {
        if (isEnabled() && isVisible()) emit clicked();
        return true;
    }
    return QWidget::event(event);
}

void TMyButton2::enterEvent(QEnterEvent*) {
    if (FMouseInside) return;
    FMouseInside = true;
    // The flag is kept up to date on a disabled button too, so the repaint on enabling shows the
    // right state.
    if (isEnabled()) update();
}

void TMyButton2::leaveEvent(QEvent*) {
    if (!FMouseInside) return;
    FMouseInside = false;
    if (isEnabled()) update();
}

void TMyButton2::mousePressEvent(QMouseEvent* event) {
    // A press proves that the pointer is inside, even if no enter event came before it.
    FMouseInside = true;
    if (event->button() == Qt::LeftButton && !FButtonPressed) {
        FButtonPressed = true;
        update();
    }
    event->accept();
}

// While the left button is held the pointer is followed by its moves (no
// enter or leave comes then): outside, the normal picture shows; back
// inside, the pressed one.
void TMyButton2::mouseMoveEvent(QMouseEvent* event) {
    if (!FButtonPressed) return;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside == FMouseInside) return;
    FMouseInside = inside;
    if (isEnabled()) update();
}

void TMyButton2::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FButtonPressed) return;
    // The state is cleared before the signal, so a slot finds the button already released. A
    // release outside the widget ends the press without a click.
    FButtonPressed = false;
    update();
    if (rect().contains(event->position().toPoint())) emit clicked();
}

void TMyButton2::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::PaletteChange:  // the parent's background may be the tint
        BuildStateBitmaps();
        update();
        break;
    // The caption takes its font and pen at paint time, so a repaint is enough here.
    case QEvent::EnabledChange:
    case QEvent::FontChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
