// The navigator: the whole picture small, the rectangle of the part the
// worksheet shows over it, dragging that rectangle to scroll, and the zoom
// buttons.
#include "FMain_Panel.h"

#include "BitmapImage.h"
#include "FMain.h"
#include "FWorkSheet.h"
#include "uNavigatorImage.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The frame shape: its inner part is 4:3, 192 x 144.
constexpr int kFrameLeft = 2, kFrameWidth = 194, kFrameHeight = 146;

}  // namespace

// Builds the block from the outside in: a fixed-size holder with the frame and the picture panel,
// then a row of three zoom buttons. The geometry set here only lasts until ShowNavigatorPicture
// fits the panel to a real picture. The mouse callbacks lead to the three shpArea handlers below,
// the buttons to the main window's zoom handlers.
QWidget* TLeftPanel::CreateNavigator(QWidget* parent) {
    auto* block = new QGroupBox(QStringLiteral("Navigator"), parent);
    block->setObjectName("grpNavigator");
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* holder = new QWidget(block);  // its children are placed by hand
    holder->setObjectName("pnlNavHolder");
    holder->setFixedSize(kFrameLeft + kFrameWidth + 2, kFrameHeight);
    shpNav = new QFrame(holder);
    shpNav->setObjectName("shpNav");
    shpNav->setFrameShape(QFrame::Box);
    shpNav->setLineWidth(1);
    shpNav->setGeometry(kFrameLeft, 0, kFrameWidth, kFrameHeight);
    pnlNav = new QWidget(holder);
    pnlNav->setObjectName("pnlNav");
    // The starting size is the frame's inner part, 194 - 2 = 192 by 146 - 2 = 144.
    pnlNav->setGeometry(3, 0, kFrameWidth - 2, kFrameHeight - 2);
    imgNav = new TNavigatorImage(pnlNav);
    imgNav->setObjectName("imgNav");
    imgNav->setGeometry(0, 0, pnlNav->width(), pnlNav->height());
    // The callbacks run inside Qt's event delivery, which exceptions must not cross, so each one
    // goes through Guard.
    imgNav->OnMouseDown = [this](QPoint p) { Guard([&] { shpAreaMouseDown(p); }); };
    imgNav->OnMouseMove = [this](QPoint p) { Guard([&] { shpAreaMouseMove(p); }); };
    imgNav->OnMouseUp = [this](QPoint p) { Guard([&] { shpAreaMouseUp(p); }); };
    layout->addWidget(holder);

    auto* zoom = new QHBoxLayout;
    zoom->setSpacing(0);
    // The references captured here are used only while this method runs; the click connections are
    // made separately below.
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QToolButton(block);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(text);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);  // the three share the row
        zoom->addWidget(b);
        return b;
    };
    btnZoomOut = button("btnZoomOut", QStringLiteral("Zoom Out"));
    btnZoomSize = button("btnZoomSize", QStringLiteral("Actual Size"));
    btnZoomIn = button("btnZoomIn", QStringLiteral("Zoom In"));
    // Each handler is a lambda of its own: nothing is shared with the
    // frame that made the buttons, which is gone when one is clicked.
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { Guard([this] { W.btnZoomOutClick(); }); });
    connect(btnZoomSize, &QToolButton::clicked, this, [this] { Guard([this] { W.btnZoomSizeClick(); }); });
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { Guard([this] { W.btnZoomInClick(); }); });
    layout->addLayout(zoom);
    return block;
}

// Fits the panel and the image to the picture, then redraws the area. When PlaceNavigatorImage
// refuses the sizes, the panel, the image and the area all stay as they were.
void TLeftPanel::ShowNavigatorPicture(const TBitmap32& picture) {
    // The frame and pnlNav share the holder as parent, so a rectangle worked out from the frame's
    // geometry can be given to pnlNav without any conversion.
    const QRect f = shpNav->geometry();
    TNavRect panel;
    if (!PlaceNavigatorImage(picture.Width(), picture.Height(), TNavRect{f.x(), f.y(), f.width(), f.height()}, panel))
        return;
    pnlNav->setGeometry(panel.Left, panel.Top, panel.Width, panel.Height);
    imgNav->setGeometry(0, 0, panel.Width, panel.Height);
    // The panel's size already carries the picture's proportions, so the scaling ignores them and
    // fills the panel to the pixel.
    imgNav->SetPicture(
        WrapBitmap(picture).scaled(panel.Width, panel.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // This has to come last, because the area is computed from imgNav's new width and height.
    UpdateNavigatorArea();
}

// Turns the worksheet's scroll position, zoom and view size into a rectangle in the small image's
// coordinates. It is the reverse direction of MoveNavigatorArea, which turns a rectangle into a
// scroll position.
void TLeftPanel::UpdateNavigatorArea() {
    const TfmWorksheet* ws = W.fmWorksheet;
    const TNavView view{ws->PictureWidth(), ws->PictureHeight(), ws->ScrollX(),   ws->ScrollY(),
                        ws->ZoomPercent(),  ws->ViewWidth(),     ws->ViewHeight()};
    TNavRect area;
    // Without a valid result the rectangle drawn before stays.
    if (NavigatorArea(imgNav->width(), imgNav->height(), view, area)) imgNav->SetArea(area);
}

// Moves the rectangle's top-left towards (x, y), in imgNav's coordinates, and scrolls the
// worksheet to match. The rectangle and the scroll position both come from one TNavMove, so they
// agree.
void TLeftPanel::MoveNavigatorArea(int x, int y) {
    // A copy, so that width and height carry over and only the position changes.
    TNavRect area = imgNav->Area();
    TNavMove move;
    // The leading :: picks the free function; inside the class the member of the same name would
    // hide it.
    if (!::MoveNavigatorArea(x, y, imgNav->width(), imgNav->height(), area.Width, area.Height,
                             W.fmWorksheet->PictureWidth(), W.fmWorksheet->PictureHeight(), move))
        return;
    area.Left = move.X;
    area.Top = move.Y;
    imgNav->SetArea(area);
    W.fmWorksheet->ScrollTo(move.ScrollX, move.ScrollY);
}

// A press outside the rectangle centres it on the point; then the drag begins.
void TLeftPanel::shpAreaMouseDown(QPoint p) {
    if (!imgNav->AreaContains(p)) {
        const TNavRect& area = imgNav->Area();
        // With an area of 40 x 30 and a press at (100, 60), the top-left asked for is (80, 45).
        MoveNavigatorArea(p.x() - area.Width / 2, p.y() - area.Height / 2);
    }
    NavDragging = true;
    // Read after the centring above, so the drag starts from where the rectangle really ended up,
    // not from where it was asked to go.
    NavAreaOrigin = QPoint(imgNav->Area().Left, imgNav->Area().Top);
    NavDragStart = p;
}

// Each position is worked out from the press, not from the previous move, so errors do not add up.
// With the origin at (30, 20) and the press at (50, 40), a move to (60, 45) asks for (40, 25).
void TLeftPanel::shpAreaMouseMove(QPoint p) {
    if (!NavDragging) return;
    MoveNavigatorArea(p.x() + NavAreaOrigin.x() - NavDragStart.x(), p.y() + NavAreaOrigin.y() - NavDragStart.y());
}

void TLeftPanel::shpAreaMouseUp(QPoint) { NavDragging = false; }
