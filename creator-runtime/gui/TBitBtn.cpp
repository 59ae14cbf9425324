/*
 * Cuts a strip of equally wide pictures into the button's icon. Either setter rebuilds the icon,
 * so glyph and count can be set in any order.
 */
#include "TBitBtn.h"

#include "TImage.h"

#include <QIcon>
#include <QPixmap>
#include <algorithm>

void TBitBtn::SetGlyph(const QImage& glyph) {
    FGlyph = glyph;
    UpdateIcon();
}

int TBitBtn::NumGlyphs() const {
    if (FNumGlyphs > 0) return FNumGlyphs;
    const int w = FGlyph.width(), h = FGlyph.height();
    // A 32x16 glyph counts as two pictures, a 40x16 one as a single picture.
    if (h <= 0 || w < h || w % h != 0) return 1;
    return std::min(w / h, 4);
}

void TBitBtn::SetNumGlyphs(int count) {
    FNumGlyphs = std::clamp(count, 0, 4);
    UpdateIcon();
}

void TBitBtn::UpdateIcon() {
    if (FGlyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    const int count = NumGlyphs();
    const int w = FGlyph.width() / count;
    // Done before cutting, so that the corner colour of the whole strip applies to both pictures.
    const QImage all = WithTransparentCorner(FGlyph);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(all.copy(0, 0, w, all.height())), QIcon::Normal);
    if (count >= 2) icon.addPixmap(QPixmap::fromImage(all.copy(w, 0, w, all.height())), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(w, all.height()));
}
