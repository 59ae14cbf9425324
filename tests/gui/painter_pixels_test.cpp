// Where a painter's pixels go when drawing an opaque bitmap 1:1 is a plain
// copy: the image it paints into and where its origin lies there, a window's
// own buffer while a widget inside it paints; nothing where drawing does more.
#include "BitmapImage.h"
#include "GuiTestKit.h"

#include <QBackingStore>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

// A widget that notes where its painter's pixels go while it paints.
class TProbe : public QWidget {
public:
    using QWidget::QWidget;
    std::optional<TPainterPixels> Seen;
    QImage* WindowBuffer = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Seen = PainterPixels(painter);
        WindowBuffer = dynamic_cast<QImage*>(backingStore() ? backingStore()->paintDevice() : nullptr);
    }
};

}  // namespace

TEST(PainterPixels, ThePaintedImageWhereDrawingIsACopy) {
    EnsureApplication();
    const QPoint none(-1, -1);  // drawing does more than copy: no pixels
    struct TCase {
        const char* Name;
        QImage::Format Format;
        std::function<void(QPainter&)> Set;
        QPoint Origin;
    } cases[] = {
        {"moved", QImage::Format_RGB32, [](QPainter& p) { p.translate(5, 3); }, QPoint(5, 3)},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}, QPoint(0, 0)},
        {"moved by half a pixel", QImage::Format_RGB32, [](QPainter& p) { p.translate(0.5, 0); }, none},
        {"scaled", QImage::Format_RGB32, [](QPainter& p) { p.scale(2, 2); }, none},
        {"half transparent", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }, none},
        {"xor", QImage::Format_RGB32, [](QPainter& p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); },
         none},
        {"16 bits a pixel", QImage::Format_RGB16, [](QPainter&) {}, none},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage image(40, 30, c.Format);
        QPainter painter(&image);
        c.Set(painter);
        const TPainterPixels pixels = PainterPixels(painter);
        EXPECT_EQ(pixels.Image, c.Origin == none ? nullptr : &image);
        if (pixels.Image) {
            EXPECT_EQ(pixels.Origin, c.Origin);
        }
    }
}

TEST(PainterPixels, AWidgetInsideAWindowPaintsIntoTheWindowsBuffer) {
    EnsureApplication();
    QWidget window;
    window.resize(200, 150);
    auto* probe = new TProbe(&window);
    probe->setGeometry(13, 7, 100, 80);
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return probe->Seen.has_value(); }));
    ASSERT_NE(probe->WindowBuffer, nullptr);
    EXPECT_EQ(probe->Seen->Image, probe->WindowBuffer);
    EXPECT_EQ(probe->Seen->Origin, QPoint(13, 7));
}
