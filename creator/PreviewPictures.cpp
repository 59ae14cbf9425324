/*
 * Builds the preview page's pictures in memory from painted scenes, drawn shapes and real Qt
 * controls rendered off screen. PreviewPagePicture chooses by kind: the display dialog and the
 * monitor are made at a size of their own and then fitted by FitOnWhite, while the settings window
 * is painted directly at the requested size. DisplaySettingsPicture can also be called alone and
 * then has no scene on its monitor's screen. It creates widgets, so it needs a running
 * QApplication and its thread.
 */
#include "PreviewPictures.h"

#include "BitmapImage.h"
#include "CreatorGlyphs.h"
#include "SceneArt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

const QColor kDialogFace(239, 235, 222);
const QColor kTitleBlue(102, 123, 216);
const QColor kTitleDeep(79, 99, 191);

QImage Landscape(TSampleScene scene, int width, int height) {
    TBitmap32 picture;
    PaintScene(scene, width, height, picture);
    // The copy gives the result pixels of its own, independent of the local bitmap that ends with
    // this function.
    return WrapBitmap(picture).copy();
}

// The picture scaled smoothly to fit size, centred on white.
QImage FitOnWhite(const QImage& picture, const QSize& size) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    // Half of the unused room goes on each side: a 400 x 400 picture fitted into 200 x 100 becomes
    // 100 x 100 and is drawn at x = 50, y = 0.
    p.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    return out;
}

QLabel* Text(const QString& text, QWidget* parent, const QRect& at) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(at);
    return label;
}

// Returns the control in its own type, so that it can be made, placed and then used further in one
// expression.
template <class TControl>
TControl* Place(TControl* control, const QRect& at) {
    control->setGeometry(at);
    return control;
}

// A small settings window: title bar, four thumbnails, a column of buttons
// and OK and Cancel below.
void PaintSettingsWindow(QPainter& p, const QRectF& win) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(win, 4, 4);
    // The shadow is painted before the window, which then covers all of it but a strip at the
    // right and bottom.
    p.fillPath(shape.translated(2.5, 3), QColor(0, 0, 0, 45));
    p.fillPath(shape, QColor(236, 238, 244));
    // The title bar with its caption line and close box.
    const QRectF bar(win.left(), win.top(), win.width(), 15);
    QPainterPath title;
    title.addRoundedRect(bar, 4, 4);
    // This rectangle squares off the lower corners, so the bar is rounded only at the top.
    title.addRect(QRectF(bar.left(), bar.top() + 6, bar.width(), bar.height() - 6));
    QLinearGradient blue(bar.topLeft(), bar.bottomLeft());
    blue.setColorAt(0, kTitleBlue.lighter(115));
    blue.setColorAt(1, kTitleDeep);
    // The two shapes overlap, and a path's default odd-even rule would leave the overlap unfilled;
    // simplified() merges them first.
    p.fillPath(title.simplified(), blue);
    p.fillRect(QRectF(bar.left() + 6, bar.top() + 6, bar.width() * 0.38, 3), QColor(255, 255, 255, 220));
    p.setPen(QPen(Qt::white, 1.4));
    const QPointF close(bar.right() - 8, bar.center().y());
    p.drawLine(close + QPointF(-2.5, -2.5), close + QPointF(2.5, 2.5));
    p.drawLine(close + QPointF(-2.5, 2.5), close + QPointF(2.5, -2.5));
    p.setPen(QPen(QColor(120, 130, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    // Four thumbnails of the slideshow's pictures.
    const TSampleScene scenes[4] = {TSampleScene::SunsetLake, TSampleScene::WhiteSandyBeach,
                                    TSampleScene::SnowyMountainLake, TSampleScene::TranquilGarden};
    const qreal gridLeft = win.left() + 7, gridTop = bar.bottom() + 7;
    // Two cells and their gap take roughly 60 percent of the width. A window 200 wide gives cells
    // of (120 - 10) / 2 = 55 by 41.25, and leaves 66 for the button column.
    const qreal cellW = (win.width() * 0.6 - 10) / 2, cellH = cellW * 0.75;
    for (int i = 0; i < 4; ++i) {
        // i % 2 is the column and i / 2 the row, so picture 2 starts the second row.
        const QRectF cell(gridLeft + (i % 2) * (cellW + 4), gridTop + (i / 2) * (cellH + 4), cellW, cellH);
        // Painted at twice the cell's size and scaled down on drawing: a cell of 55 x 41.25 gets a
        // scene of 110 x 82 pixels.
        p.drawImage(cell, Landscape(scenes[i], int(cellW * 2), int(cellH * 2)));
        p.setPen(QPen(QColor(255, 255, 255), 1));
        // Relies on the empty brush set for the window's outline; a filled brush would cover the
        // thumbnail.
        p.drawRect(cell);
    }
    // The buttons at the right and at the bottom.
    const qreal columnLeft = gridLeft + 2 * cellW + 10;
    const qreal buttonW = win.right() - 7 - columnLeft;
    // Changes the painter's pen and brush without restoring them, so it is used only after the
    // thumbnails are done.
    auto button = [&p](const QRectF& r, bool primary) {
        QLinearGradient face(r.topLeft(), r.bottomLeft());
        face.setColorAt(0, primary ? kTitleBlue.lighter(125) : QColor(252, 252, 255));
        face.setColorAt(1, primary ? kTitleDeep : QColor(214, 218, 230));
        p.setPen(QPen(primary ? kTitleDeep.darker(120) : QColor(150, 156, 176), 1));
        p.setBrush(face);
        p.drawRoundedRect(r, 2.5, 2.5);
        p.fillRect(QRectF(r.left() + r.width() * 0.25, r.center().y() - 1, r.width() * 0.5, 2),
                   primary ? QColor(255, 255, 255, 230) : QColor(90, 96, 120));
    };
    for (int k = 0; k < 3; ++k) button(QRectF(columnLeft, gridTop + k * 13, buttonW, 10), false);
    const qreal bottom = win.bottom() - 14;
    // Placed from the right edge with a margin of 7: this button starts 63 pixels before the edge
    // and the next one 33, which leaves 4 between them.
    button(QRectF(win.right() - 7 - 2 * 26 - 4, bottom, 26, 9), true);
    button(QRectF(win.right() - 7 - 26, bottom, 26, 9), false);
}

}  // namespace

QImage DisplaySettingsPicture() {
    // The dialog is made of real controls, drawn off screen into the picture.
    QWidget canvas;
    // Lets show() below lay out and style the controls without a window appearing on the screen.
    canvas.setAttribute(Qt::WA_DontShowOnScreen);
    canvas.setFixedSize(kDisplaySettingsSize);
    QPalette face = canvas.palette();
    face.setColor(QPalette::Window, kDialogFace);
    face.setColor(QPalette::Button, kDialogFace.lighter(104));
    canvas.setPalette(face);
    canvas.setAutoFillBackground(true);

    auto* tabs = Place(new QTabWidget(&canvas), QRect(7, 8, 384, 376));
    for (const char* name : {"Background", "Screensaver", "Appearance", "Monitor"})
        tabs->addTab(new QWidget, QString::fromLatin1(name));
    tabs->setCurrentIndex(1);

    // A child of the canvas, not of the tab's page, so its position counts from the canvas. Being
    // made after the tabs, it is stacked above them.
    auto* saver = Place(new QGroupBox(QStringLiteral("Screensaver"), &canvas), QRect(19, 232, 360, 82));
    auto* choice = Place(new QComboBox(saver), QRect(12, 22, 172, 24));
    choice->addItem(QStringLiteral("Slideshow"));
    Place(new QPushButton(QStringLiteral("Settings"), saver), QRect(192, 22, 76, 24));
    Place(new QPushButton(QStringLiteral("Preview"), saver), QRect(274, 22, 76, 24));
    Text(QStringLiteral("Start after"), saver, QRect(12, 52, 70, 24));
    auto* minutes = Place(new QSpinBox(saver), QRect(84, 52, 56, 24));
    minutes->setValue(10);
    Text(QStringLiteral("minutes"), saver, QRect(148, 52, 60, 24));

    auto* power = Place(new QGroupBox(QStringLiteral("Power saving"), &canvas), QRect(19, 320, 360, 56));
    Text(QStringLiteral("Turn the screen off after"), power, QRect(12, 22, 160, 24));
    auto* off = Place(new QComboBox(power), QRect(192, 22, 158, 24));
    off->addItem(QStringLiteral("1 hour"));

    Place(new QPushButton(QStringLiteral("OK"), &canvas), kDisplaySettingsOk);
    Place(new QPushButton(QStringLiteral("Cancel"), &canvas), kDisplaySettingsCancel);
    Place(new QPushButton(QStringLiteral("Apply"), &canvas), QRect(319, 393, 66, 19))->setEnabled(false);

    canvas.show();
    QImage image(kDisplaySettingsSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is filled before anything is drawn on it.
    image.fill(kDialogFace);
    canvas.render(&image);
    canvas.hide();

    QPainter p(&image);
    QRect screen;
    const QImage monitor = MonitorPicture(kDisplaySettingsScreen.size(), screen);
    // MonitorPicture sets screen to the screen's place within its picture. Subtracting that offset
    // lands the screen itself, not the monitor's corner, on kDisplaySettingsScreen: a screen at
    // (10, 12) moves the picture 10 left and 12 up.
    p.drawImage(kDisplaySettingsScreen.topLeft() - screen.topLeft(), monitor);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage PreviewPagePicture(TPreviewPicture picture, const QSize& size) {
    switch (picture) {
        case TPreviewPicture::DisplayProperties: {
            QImage dialog = DisplaySettingsPicture();
            QPainter p(&dialog);
            p.drawImage(kDisplaySettingsScreen.topLeft(),
                        Landscape(TSampleScene::SunsetLake, kDisplaySettingsScreen.width(),
                                  kDisplaySettingsScreen.height()));
            p.setPen(QColor(150, 146, 132));
            // One pixel less than the size, because the outline is drawn one pixel beyond it and
            // the right and bottom edges would fall outside.
            p.drawRect(QRect(QPoint(0, 0), kDisplaySettingsSize - QSize(1, 1)));
            // The painter is still in scope here, so it is ended by hand before the image is read
            // for scaling.
            p.end();
            return FitOnWhite(dialog, size);
        }
        case TPreviewPicture::ScreensaverSettings: {
            QImage out(size, QImage::Format_RGB32);
            out.fill(Qt::white);
            QPainter p(&out);
            // The half pixels put the thin outline on whole pixels. The window ends 5.5 before the
            // right edge and 9.5 before the bottom, which leaves room for the shadow's shift of
            // 2.5 and 3.
            PaintSettingsWindow(p, QRectF(3.5, 8.5, size.width() - 9, size.height() - 18));
            return out;
        }
        case TPreviewPicture::RunScreensaver: {
            QRect screen;
            QImage monitor = MonitorPicture(QSize(200, 150), screen);
            QPainter p(&monitor);
            p.drawImage(screen.topLeft(), Landscape(TSampleScene::CascadingWaterfall, screen.width(),
                                                    screen.height()));
            p.end();
            return FitOnWhite(monitor, size);
        }
    }
    // Reached only with a value that none of the cases handles; the result is then a null image.
    return QImage();
}
