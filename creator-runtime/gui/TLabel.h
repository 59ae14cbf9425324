// A text on its parent: one line or word-wrapped, aligned left, right or
// centred and to the top, middle or bottom. With AutoSize it takes the size
// of its text (a right-aligned label keeps its right edge). Unless
// Transparent it fills its rectangle with its colour (the parent's by
// default). "&" marks an accelerator letter, "&&" is one "&"; an "&" filled
// in for a placeholder (kFilledAmpersand, uAction.h) is one "&".
#pragma once

#include "TDesignedControl.h"

#include <QString>
#include <QWidget>

class TLabel : public QWidget, public TDesignedControl {
    Q_OBJECT
public:
    enum TTextLayout { tlTop, tlCenter, tlBottom };

    explicit TLabel(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }

    QString Caption() const;
    void SetCaption(const QString& caption);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment horizontal);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout layout);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool show);

    // With AutoSize: the size the text needs.
    void AdjustBounds();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int TextFlags() const;
    QString DisplayText() const;

    QString FCaption;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    TTextLayout FLayout = tlTop;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FTransparent = false;
    bool FShowAccelChar = true;
};
