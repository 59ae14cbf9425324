// A push button with a small picture (its glyph) beside the caption. A
// glyph may hold up to four pictures side by side (normal, disabled,
// pressed, held down); the first two are used. The glyph's bottom-left
// colour is transparent.
#pragma once

#include "TButton.h"

#include <QImage>

class TBitBtn : public TButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr) : TButton(parent) {}

    const QImage& Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& glyph);
    // 0: as many as fit (the width a multiple of the height, at most 4).
    int NumGlyphs() const;
    void SetNumGlyphs(int count);

private:
    void UpdateIcon();

    QImage FGlyph;
    int FNumGlyphs = 0;
};
