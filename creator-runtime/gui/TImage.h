// A picture on its parent: at its own size in the top-left corner or
// centred, stretched over the control, or fitted into it keeping its
// proportions. A transparent picture leaves out the pixels of its
// bottom-left pixel's colour. With AutoSize the control takes the
// picture's size.
#pragma once

#include "TDesignedControl.h"

#include <QImage>
#include <QWidget>

class TImage : public QWidget, public TDesignedControl {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }

    const QImage& Picture() const { return FPicture; }
    // keyColour: the picture is a bitmap, whose bottom-left colour is left
    // out when the image is transparent (other formats have no such colour).
    void SetPicture(const QImage& picture, bool keyColour = true);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    bool Center() const { return FCenter; }
    void SetCenter(bool center);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool proportional);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);

    // Where the picture is drawn inside the control.
    QRect DestRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Prepare();

    QImage FPicture;
    QImage FDrawn;  // the picture as drawn (transparent colour taken out)
    bool FKeyColour = true;
    bool FStretch = false;
    bool FCenter = false;
    bool FProportional = false;
    bool FTransparent = false;
    bool FAutoSize = false;
};

// The image with every pixel of its bottom-left pixel's colour made fully
// transparent.
QImage WithTransparentCorner(const QImage& image);
