// The picture button: its size, colour helpers, the drop shadow and the
// picture it shows as the mouse and Down change, driven with QTest.
#include "../gui/GuiTestKit.h"
#include "uMyButton2.h"

#include <QCursor>
#include <QSignalSpy>
#include <QTest>

namespace {

QColor Rgb(TColor32 c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// A 24 x 23 picture: transparent, with an opaque square at columns 4..19, rows 4..18.
const QColor kSquare(40, 80, 160);
QImage Glyph() {
    QImage image(24, 23, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 4; y <= 18; ++y)
        for (int x = 4; x <= 19; ++x) image.setPixelColor(x, y, kSquare);
    return image;
}

TEST(MyButton2Colors, MixAndTint) {
    // The images list's shadow colours: RGB(230, 230, 230) over silver.
    const TColor32 shadow = Color32(230, 230, 230), silver = Color32(192, 192, 192);
    EXPECT_EQ(Rgb(MixColors(shadow, silver, 80)), QColor(223, 223, 223));
    EXPECT_EQ(Rgb(MixColors(shadow, silver, 60)), QColor(215, 215, 215));
    EXPECT_EQ(Rgb(MixColors(Color32(255, 0, 100), Color32(0, 255, 50), 100)), QColor(255, 0, 100));
    EXPECT_EQ(Rgb(MixColors(Color32(255, 0, 100), Color32(0, 255, 50), 0)), QColor(0, 255, 50));
    // The hover tint of the images list, RGB(232, 232, 232) at 70 %.
    EXPECT_EQ(Rgb(TintColor(Color32(232, 232, 232), Color32(100, 150, 200), 70)), QColor(84, 134, 184));
    EXPECT_EQ(Rgb(TintColor(Color32(0, 0, 0), Color32(100, 150, 255), 100)), QColor(0, 0, 0));
    // A white tint changes nothing, whatever the strength.
    for (const int percent : {0, 40, 60, 70, 100, 250})
        for (const TColor32 c : {Color32(0, 0, 0), Color32(1, 128, 254), Color32(255, 255, 255)})
            EXPECT_EQ(TintColor(Color32(255, 255, 255), c, percent) & 0xFFFFFF, c & 0xFFFFFF) << percent;
}

TEST(MyButton2Colors, TintLeavesTheTransparentColour) {
    TBitmap32 b(3, 2);
    b.Clear(Color32(255, 0, 255));
    b.SetPixel(1, 0, Color32(100, 150, 200));
    TintBitmap(b, Color32(232, 232, 232), 70);
    EXPECT_EQ(Rgb(b.Pixel(1, 0)), QColor(84, 134, 184));
    EXPECT_EQ(Rgb(b.Pixel(0, 0)), QColor(255, 0, 255));
    EXPECT_EQ(Rgb(b.Pixel(2, 1)), QColor(255, 0, 255));
}

// The shadow is drawn from the picture's mask: the layer colours fill the
// mask's area of its bottom-left colour that holds the centre, and what
// stays of the mask's other colour is drawn too.
TEST(MyButton2Colors, DropShadowLayers) {
    const TColor32 key = Color32(255, 0, 255), ink = Color32(10, 20, 30);
    const TColor32 shadow = Color32(230, 230, 230), silver = Color32(192, 192, 192);
    const QColor k = Rgb(key), p = Rgb(ink), b(0, 0, 0), near(215, 215, 215), far(223, 223, 223);
    // A 2 x 2 picture in the top-left corner of a 5 x 5 bitmap: the centre
    // lies in the background, which the layers fill (and so leave out).
    TBitmap32 corner(5, 5);
    corner.Clear(key);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) corner.SetPixel(x, y, ink);
    AddShadow(corner, shadow, silver);
    const std::vector<std::vector<QColor>> expected = {
        {p, p, k, k, k},
        {p, p, b, k, k},
        {k, b, b, b, k},
        {k, k, b, b, k},
        {k, k, k, k, k},
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Rgb(corner.Pixel(x, y)), expected[size_t(y)][size_t(x)]) << x << "," << y;

    // A ring whose hole holds the centre: the far layer fills the hole, the
    // near layer finds the centre filled and fills nothing.
    TBitmap32 ring(7, 7);
    ring.Clear(key);
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 4; ++x)
            if (x == 1 || x == 4 || y == 1 || y == 4) ring.SetPixel(x, y, ink);
    AddShadow(ring, shadow, silver);
    EXPECT_EQ(Rgb(ring.Pixel(1, 1)), p);
    EXPECT_EQ(Rgb(ring.Pixel(2, 2)), b);    // the near layer's ring, in the picture's hole
    EXPECT_EQ(Rgb(ring.Pixel(3, 3)), far);  // the filled hole, one pixel on
    EXPECT_EQ(Rgb(ring.Pixel(5, 5)), b);
    EXPECT_EQ(Rgb(ring.Pixel(6, 6)), b);
    EXPECT_EQ(Rgb(ring.Pixel(6, 1)), k);
}

class MyButton2Test : public ::testing::Test {
protected:
    MyButton2Test() {
        Window.resize(60, 60);
        Window.setAutoFillBackground(true);
        QPalette palette = Window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        Window.setPalette(palette);
        Button = new TMyButton2(&Window);
        Button->SetShadowColor(QColor(230, 230, 230));
        Button->SetShadowBackColor(QColor(192, 192, 192));
        Button->SetHoverColor(QColor(232, 232, 232));
        Button->SetHoverIntensity(70);
        Button->SetImage(Glyph());
        QCursor::setPos(1000, 1000);  // the mouse starts away from the button
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Leave();
    }
    QImage Shown() { return Window.grab(QRect(0, 0, 30, 30)).toImage(); }
    void Enter() {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(Button, &enter);
    }
    void Leave() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Button, &leave);
    }

    bool FApplication = (EnsureApplication(), true);  // before the first widget
    QWidget Window;
    TMyButton2* Button = nullptr;
};

TEST_F(MyButton2Test, SizedToThePicturePlusTwo) {
    EXPECT_EQ(Button->size(), QSize(26, 25));
    for (const TBitmap32* b : {&Button->NormalBitmap(), &Button->HoverBitmap(), &Button->PressedBitmap()}) {
        EXPECT_EQ(b->Width(), 26);
        EXPECT_EQ(b->Height(), 25);
    }
    Button->SetImage(QImage(10, 7, QImage::Format_RGB32));
    EXPECT_EQ(Button->size(), QSize(12, 9));
    // Without a picture nothing is drawn.
    Button->SetImage(QImage());
    EXPECT_TRUE(Button->NormalBitmap().Empty());
    EXPECT_EQ(Shown().pixelColor(1, 1), Qt::white);
}

TEST_F(MyButton2Test, NormalPictureWithItsShadow) {
    // The parent is white: a white tint keeps the picture's colours.
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixelColor(4, 4), kSquare);
    EXPECT_EQ(shown.pixelColor(19, 18), kSquare);
    // The picture covers its centre: its silhouette is the shadow, one and
    // two pixels down and right.
    EXPECT_EQ(shown.pixelColor(20, 19), Qt::black);
    EXPECT_EQ(shown.pixelColor(20, 5), Qt::black);
    EXPECT_EQ(shown.pixelColor(21, 20), Qt::black);
    EXPECT_EQ(shown.pixelColor(21, 6), Qt::black);
    EXPECT_EQ(shown.pixelColor(20, 4), Qt::white);  // transparent
    EXPECT_EQ(shown.pixelColor(22, 21), Qt::white);
    EXPECT_EQ(shown.pixelColor(3, 3), Qt::white);
}

TEST_F(MyButton2Test, NormalPictureTintedWithColor) {
    Button->SetColor(QColor(128, 128, 128));
    Button->SetIntensity(50);
    const QColor tinted = Rgb(TintColor(Color32(128, 128, 128), Color32(40, 80, 160), 50));
    EXPECT_EQ(Shown().pixelColor(10, 10), tinted);
    EXPECT_NE(tinted, kSquare);
}

TEST_F(MyButton2Test, WithoutShadowTheNormalPictureSitsTwoPixelsOn) {
    Button->SetShadow(false);
    QImage shown = Shown();
    EXPECT_EQ(shown.pixelColor(4, 4), Qt::white);
    EXPECT_EQ(shown.pixelColor(6, 6), kSquare);
    EXPECT_EQ(shown.pixelColor(21, 20), kSquare);
    EXPECT_EQ(shown.pixelColor(22, 21), Qt::white);  // no shadow
    // Hover shows the picture in place with its shadow.
    Enter();
    shown = Shown();
    EXPECT_EQ(shown.pixelColor(4, 4), Rgb(TintColor(Color32(232, 232, 232), Color32(40, 80, 160), 70)));
    EXPECT_EQ(shown.pixelColor(21, 20), Qt::black);
    // Disabled: the normal picture at (0, 0).
    Leave();
    Button->setEnabled(false);
    shown = Shown();
    EXPECT_EQ(shown.pixelColor(4, 4), kSquare);
    EXPECT_EQ(shown.pixelColor(21, 20), Qt::white);
}

TEST_F(MyButton2Test, HoverPressAndRelease) {
    const QColor hover = Rgb(TintColor(Color32(232, 232, 232), Color32(40, 80, 160), 70));
    QSignalSpy clicks(Button, &TMyButton2::clicked);
    Enter();
    QImage shown = Shown();
    EXPECT_EQ(shown.pixelColor(4, 4), hover);
    EXPECT_EQ(shown.pixelColor(20, 19), Qt::black);

    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(10, 10));
    shown = Shown();
    EXPECT_EQ(shown.pixelColor(4, 4), Qt::white);  // pressed: one pixel down and right, no shadow
    EXPECT_EQ(shown.pixelColor(5, 5), hover);
    EXPECT_EQ(shown.pixelColor(20, 19), hover);
    EXPECT_EQ(shown.pixelColor(21, 20), Qt::white);
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(Shown().pixelColor(4, 4), hover);
    Leave();
    EXPECT_EQ(Shown().pixelColor(4, 4), kSquare);
}

// Held down, the button follows the pointer: outside it shows the normal
// picture, back inside the pressed one.
TEST_F(MyButton2Test, HeldDownItShowsWhetherThePointerIsOverIt) {
    QSignalSpy clicks(Button, &TMyButton2::clicked);
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Shown().pixelColor(4, 4), Qt::white);  // pressed
    QTest::mouseMove(Button, QPoint(45, 10));
    EXPECT_EQ(Shown().pixelColor(4, 4), kSquare);  // normal
    QTest::mouseMove(Button, QPoint(12, 12));
    EXPECT_EQ(Shown().pixelColor(4, 4), Qt::white);
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(MyButton2Test, ClicksOnlyForTheLeftButtonReleasedOverIt) {
    QSignalSpy clicks(Button, &TMyButton2::clicked);
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(Button, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(40, 3));  // dragged off the button
    EXPECT_EQ(clicks.count(), 1);
    Button->setEnabled(false);
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(MyButton2Test, DownShowsThePressedPicture) {
    Button->SetDown(true);
    EXPECT_EQ(Shown().pixelColor(4, 4), Qt::white);
    EXPECT_EQ(Shown().pixelColor(5, 5), Rgb(TintColor(Color32(232, 232, 232), Color32(40, 80, 160), 70)));
    Button->SetDown(false);
    EXPECT_EQ(Shown().pixelColor(4, 4), kSquare);
}

TEST_F(MyButton2Test, CaptionDarkensThePictureAndItsAcceleratorClicks) {
    // Dark pixels over the picture's square (its shadow lies beside it).
    auto darkPixels = [this] {
        const QImage shown = Shown();
        int n = 0;
        for (int y = 4; y <= 18; ++y)
            for (int x = 4; x <= 19; ++x)
                if (shown.pixelColor(x, y).lightness() < 20) ++n;
        return n;
    };
    EXPECT_EQ(darkPixels(), 0);
    Button->SetCaption("&Add");
    EXPECT_GT(darkPixels(), 0);
    Button->SetShowCaption(false);
    EXPECT_EQ(darkPixels(), 0);

    QSignalSpy clicks(Button, &TMyButton2::clicked);
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    QTest::keyClick(&Window, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    Button->setEnabled(false);
    QTest::keyClick(&Window, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(MyButton2Test, PartlyTransparentPixelsAreTransparent) {
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 0, 100));
    picture.setPixelColor(1, 1, QColor(10, 200, 10, 200));
    Button->SetShadow(false);
    Button->SetImage(picture);
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixelColor(2, 2), Qt::white);
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(10, 200, 10));
}

}  // namespace
