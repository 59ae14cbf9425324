// The gradient bar, judged by the pixels it paints: direction, length,
// the dither, and the direction that gives no extent.
#include "GradientBar.h"
#include "../gui/GuiTestKit.h"

#include <QImage>
#include <QTest>
#include <functional>

namespace {

// Channel steps that never fall on a half, so the expected colours round
// the same way whichever way the positions are computed.
const QColor kTop(200, 120, 30);
const QColor kBottom(40, 80, 230);

int Mix(int from, int to, double t) { return int(std::nearbyint(from + (to - from) * t)); }

// Every pixel lies within the dither (-5 .. +4) of the colour at t(x, y),
// and the dither shows all of its ten values.
void ExpectGradient(const QImage& image, const QColor& c1, const QColor& c2, const std::function<double(int, int)>& t,
                    const char* what) {
    int worst = 0, low = 0, high = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const double tt = t(x, y);
            for (const int d : {qRed(p) - Mix(c1.red(), c2.red(), tt), qGreen(p) - Mix(c1.green(), c2.green(), tt),
                                qBlue(p) - Mix(c1.blue(), c2.blue(), tt)}) {
                if (d < -5 || d > 4) worst = std::max(worst, std::abs(d));
                low = std::min(low, d);
                high = std::max(high, d);
            }
        }
    EXPECT_EQ(worst, 0) << what << ": a pixel outside the dither";
    EXPECT_EQ(low, -5) << what;
    EXPECT_EQ(high, 4) << what;
}

class GradientBarTest : public ::testing::Test {
protected:
    GradientBarTest() {
        Bar.resize(60, 40);
        Bar.RandomGenerator().Seed(7);
        Bar.SetColor1(kTop);
        Bar.SetColor2(kBottom);
        Bar.SetLength(100);
    }
    QImage Paint() { return Bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    bool FApplication = (EnsureApplication(), true);  // before the first widget
    TGradientBar Bar;
};

TEST_F(GradientBarTest, Defaults) {
    TGradientBar fresh;
    EXPECT_EQ(fresh.size(), QSize(150, 150));
    EXPECT_EQ(fresh.Length(), 75);
    EXPECT_EQ(fresh.Direction(), 45);
    EXPECT_EQ(fresh.Color1(), fresh.palette().color(QPalette::Dark));
    EXPECT_EQ(fresh.Color2(), fresh.palette().color(QPalette::Button));
    for (const int length : {0, -1, -1000}) {
        fresh.SetLength(length);
        EXPECT_EQ(fresh.Length(), 1) << length;
    }
}

TEST_F(GradientBarTest, Directions) {
    const int w = 60, h = 40;
    struct TCase {
        int Direction;
        std::function<double(int, int)> T;
    };
    const std::vector<TCase> cases = {
        {0, [&](int, int y) { return double(y) / h; }},
        {180, [&](int, int y) { return double(y) / h; }},  // positions and extent both change sign
        {90, [&](int x, int) { return double(x) / w; }},
        {270, [&](int x, int) { return double(x) / w; }},
    };
    for (const TCase& c : cases) {
        Bar.SetDirection(c.Direction);
        const QImage image = Paint();
        ASSERT_EQ(image.size(), QSize(w, h));
        ExpectGradient(image, kTop, kBottom, c.T, ("direction " + std::to_string(c.Direction)).c_str());
    }
}

TEST_F(GradientBarTest, DiagonalRunsFromTopLeftToBottomRight) {
    Bar.SetDirection(45);
    const QImage image = Paint();
    const double extent = 40 + 60;  // (h + w) x cos 45, divided by cos 45 on both sides
    ExpectGradient(image, kTop, kBottom, [&](int x, int y) { return std::clamp((x + y) / extent, 0.0, 1.0); }, "45");
}

TEST_F(GradientBarTest, ShortLengthEndsInPlainColor2) {
    Bar.SetDirection(0);
    Bar.SetLength(50);
    const QImage image = Paint();
    ExpectGradient(image, kTop, kBottom, [](int, int y) { return std::min(1.0, y / 20.0); }, "length 50");
    // The lower half is Color2 with the dither only.
    ExpectGradient(image.copy(0, 20, 60, 20), kBottom, kBottom, [](int, int) { return 0.0; }, "lower half");
}

TEST_F(GradientBarTest, NoExtentPaintsColor1) {
    Bar.resize(50, 50);
    Bar.SetDirection(135);  // the bottom-right corner projects to 0
    ExpectGradient(Paint(), kTop, kTop, [](int, int) { return 0.0; }, "135 on a square");
    Bar.resize(0, 0);
    EXPECT_TRUE(Paint().isNull() || Paint().size().isEmpty());
}

TEST_F(GradientBarTest, DitherIsDrawnAnewOnEveryPaint) {
    Bar.SetDirection(90);
    const QImage first = Paint(), second = Paint();
    EXPECT_NE(first, second);
    // With the same seed the same picture.
    Bar.RandomGenerator().Seed(99);
    const QImage a = Paint();
    Bar.RandomGenerator().Seed(99);
    EXPECT_EQ(Paint(), a);
}

TEST_F(GradientBarTest, SettingAPropertyRepaintsAtOnce) {
    QWidget window;
    window.resize(100, 100);
    Bar.setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int paints = 0;
    struct TCounter : QObject {
        int* Count;
        explicit TCounter(int* c) : Count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*Count;
            return false;
        }
    } counter(&paints);
    Bar.installEventFilter(&counter);
    Bar.SetDirection(10);
    EXPECT_EQ(paints, 1);
    Bar.SetColor2(Qt::red);
    EXPECT_EQ(paints, 2);
    Bar.removeEventFilter(&counter);
    Bar.setParent(nullptr);
}

}  // namespace
