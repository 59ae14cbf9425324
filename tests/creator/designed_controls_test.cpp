// The controls of designed windows: the picture preview, the picture button
// with its repeat timer on a fake clock, the memo's text, and the shapes
// and bevels that take clicks.
#include "CreatorGuiTestKit.h"
#include "MyBevel.h"
#include "MyMemo.h"
#include "MyShape.h"
#include "uMyButton.h"
#include "uOVPreview.h"

#include <QTest>

namespace {

// Tests controls by sending them mouse and key events and reading back their state and the colours
// of single pixels. The preview and the button each have a fixture that builds the control at a
// fixed size, on which the pixel positions depend. The button's repeat timer reads a clock that
// stands still until the test moves it, so the timing checks are exact and need no waiting. The
// memo and the shapes need no shared state and create their own application object first.
constexpr TColor32 kRed = Color32(220, 30, 30), kBlue = Color32(40, 60, 220), kGreen = Color32(30, 200, 60);

QImage Solid(int w, int h, const QColor& c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// App comes first because a widget needs a living application object. Members are destroyed in
// reverse order, so it also outlives the preview.
struct TPreviewTest : ::testing::Test {
    TCreatorApplication App;
    TTempDir Dir;
    TOVPreview Preview;
    TPreviewTest() { Preview.resize(160, 160); }
    // Reads the picture the control has prepared, so the preview need not be shown on a screen.
    QColor At(int x, int y) const { return Preview.Picture().pixelColor(x, y); }
};

}  // namespace

TEST_F(TPreviewTest, SqueezesThePictureToTheControl) {
    // 640 x 480, left half red, right half blue: no letterbox, halves kept.
    TBitmap32 b = SolidBitmap(640, 480, kRed);
    b.FillRect({320, 0, 640, 480}, kBlue);
    SaveBmpFile(b, Dir / "wide.bmp");
    Preview.LoadPreview(Dir / "wide.bmp");
    EXPECT_EQ(Preview.FileName(), Dir / "wide.bmp");
    EXPECT_TRUE(Preview.Stretch());
    ASSERT_EQ(Preview.Picture().size(), QSize(160, 160));
    // Keeping the proportions would give 160 x 120 with bars of 20 pixels above and below. The
    // points at y 2 and y 157 would lie in those bars, so red there shows that the picture is
    // squeezed to the full height.
    EXPECT_TRUE(ColorNear(At(2, 2), Rgb(kRed)));
    EXPECT_TRUE(ColorNear(At(2, 157), Rgb(kRed)));
    EXPECT_TRUE(ColorNear(At(157, 80), Rgb(kBlue)));
}

TEST_F(TPreviewTest, ShowsAProjectsPictureAndJpegs) {
    WriteProject(Dir / "lake.ovp", 320, 240, kGreen, "Lake");
    Preview.LoadPreview(Dir / "lake.ovp");
    EXPECT_TRUE(ColorNear(At(80, 80), Rgb(kGreen)));
    // The extension in capitals checks that the file type is recognised whatever its case.
    WriteJpeg(Dir / "photo.JPG", 1600, 1200, kBlue);
    Preview.LoadPreview(Dir / "photo.JPG");
    // JPEG is lossy, so the colour is compared with a wider tolerance than in the other checks.
    EXPECT_TRUE(ColorNear(At(80, 80), Rgb(kBlue), 5));
}

TEST_F(TPreviewTest, WhatCannotBeReadShowsAnEmptyPictureOfTheControlsSize) {
    WriteBmp(Dir / "first.bmp", 10, 10, kRed);
    WriteWholeFile(Dir / "notes.txt", "text");
    WriteWholeFile(Dir / "damaged.jpg", "\xFF\xD8\xFF garbage");
    WriteWholeFile(Dir / "damaged.ovp", "garbage");
    for (const std::string name : {"notes.txt", "damaged.jpg", "damaged.ovp", "missing.gif"}) {
        // A good picture is loaded before each bad file, so that a stale one would show up as red.
        Preview.LoadPreview(Dir / "first.bmp");
        Preview.LoadPreview(Dir / name);  // the old picture must not stay
        ASSERT_EQ(Preview.Picture().size(), QSize(160, 160)) << name;
        EXPECT_EQ(At(80, 80), QColor(0, 0, 0)) << name;
    }
}

TEST_F(TPreviewTest, RedrawShowsTheFileAgainAtTheNewSize) {
    Preview.Redraw();  // no file yet: nothing
    EXPECT_TRUE(Preview.Picture().isNull());
    WriteBmp(Dir / "a.bmp", 50, 50, kRed);
    Preview.LoadPreview(Dir / "a.bmp");
    // The new size is used when Redraw loads the remembered file again; the file name is not
    // passed a second time.
    Preview.resize(90, 40);
    Preview.Redraw();
    EXPECT_EQ(Preview.Picture().size(), QSize(90, 40));
}

namespace {

// Window is declared before Button because it is the button's parent, and it deletes the button
// with itself. The callbacks capture the fixture, so they can count into its members.
struct TButtonTest : ::testing::Test {
    TCreatorApplication App;
    QWidget Window;
    TMyButton* Button = new TMyButton(&Window);
    int64_t Now = 0;
    std::vector<QObject*> Pressed;
    int Clicks = 0;

    TButtonTest() {
        Window.resize(200, 100);
        Button->setGeometry(20, 20, 40, 16);
        // The timer gets its time from Now, so a repeat can happen only when the test moves that
        // value.
        Button->SetClock([this] { return Now; });
        // Keeps the sender of each press, which tells the first press, sent by the button, from
        // the repeats, sent by its timer.
        QObject::connect(Button, &TMyButton::mousePressed, [this](QObject* sender) { Pressed.push_back(sender); });
        Button->OnClick = [this](QWidget* sender) {
            EXPECT_EQ(sender, Button);
            ++Clicks;
        };
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // Moves the fake clock in 10 ms steps, letting the timer look at it.
    void Advance(int ms) {
        // Small steps matter: with one jump of 490 ms the timer would get a single look at the
        // clock instead of 49.
        for (int t = 0; t < ms; t += 10) {
            Now += 10;
            if (Button->RepeatTimer()) Button->RepeatTimer()->Poll();
        }
    }
    // The point (20, 8) is the middle of the 40 x 16 button, away from any frame.
    QColor Shown() { return Drawn(*Button).pixelColor(20, 8); }
};

}  // namespace

TEST_F(TButtonTest, HeldButtonRepeatsAfterHalfASecondTwentyTimesASecond) {
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(Pressed.size(), 1u);
    EXPECT_EQ(Pressed[0], Button);
    Advance(490);
    EXPECT_EQ(Pressed.size(), 1u);
    Advance(10);  // 500 ms: the first repeat, from the timer
    ASSERT_EQ(Pressed.size(), 2u);
    EXPECT_EQ(Pressed[1], Button->RepeatTimer());
    // Repeats come every 50 ms after the first at 500: 550, 600 and so on up to 950 make nine, and
    // 2 + 9 = 11.
    Advance(490);  // 990 ms: nine more
    EXPECT_EQ(Pressed.size(), 11u);
    // Off the button the repeats pause; back on, they go on.
    QTest::mouseMove(Button, QPoint(100, 5));
    // On the button, these 500 ms would have brought ten more presses.
    Advance(500);
    EXPECT_EQ(Pressed.size(), 11u);
    QTest::mouseMove(Button, QPoint(5, 5));
    // The mouse came back at 1490 ms. Nothing is due at 1530, and the next repeat comes at 1540, a
    // full 50 ms after the return.
    Advance(40);
    EXPECT_EQ(Pressed.size(), 11u);
    Advance(10);
    EXPECT_EQ(Pressed.size(), 12u);
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(5, 5));
    Advance(500);
    EXPECT_EQ(Pressed.size(), 12u);
    // The whole hold, with all its repeats, ends in a single click at the release.
    EXPECT_EQ(Clicks, 1);
}

// A click needs the release on the button as well as the press. Letting go outside must still
// bring the button back to its raised look.
TEST_F(TButtonTest, ReleasedOffTheButtonIsNoClick) {
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(Button, QPoint(100, 5));
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Button->Look(), TMyButton::TLook::Up);
}

TEST_F(TButtonTest, ShowsThePictureOfEachLook) {
    // Must be off here: a transparent picture leaves out its corner colour, and in a picture of
    // one colour that is all of it.
    Button->SetTransparent(false);
    Button->SetButtonUp(Solid(40, 16, Qt::red));
    Button->SetButtonDown(Solid(40, 16, Qt::blue));
    Button->SetButtonOver(Solid(40, 16, Qt::green));
    Button->SetButtonDisable(Solid(40, 16, Qt::gray));
    EXPECT_EQ(Shown(), QColor(Qt::red));
    QTest::mouseMove(Button, QPoint(5, 5));
    EXPECT_TRUE(Button->MouseInControl());
    EXPECT_EQ(Shown(), QColor(Qt::green));
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Shown(), QColor(Qt::blue));
    QTest::mouseMove(Button, QPoint(100, 5));  // held outside: up
    EXPECT_EQ(Shown(), QColor(Qt::red));
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(100, 5));
    Button->setEnabled(false);
    EXPECT_EQ(Shown(), QColor(Qt::gray));
}

TEST_F(TButtonTest, OnlyAnUpPictureServesEveryEnabledLook) {
    Button->SetTransparent(false);
    Button->SetButtonUp(Solid(30, 12, Qt::red));
    EXPECT_EQ(Button->size(), QSize(30, 12));  // AutoSize
    // The button has shrunk from 40 x 16 to the picture's size, so its middle is now (15, 6), not
    // the point that Shown reads.
    EXPECT_EQ(Drawn(*Button).pixelColor(15, 6), QColor(Qt::red));
    QTest::mouseMove(Button, QPoint(5, 5));
    EXPECT_EQ(Drawn(*Button).pixelColor(15, 6), QColor(Qt::red));
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Drawn(*Button).pixelColor(15, 6), QColor(Qt::red));
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(TButtonTest, WithoutPicturesItDrawsSystemFrames) {
    const QImage up = Drawn(*Button);
    // A raised frame: light top-left edge, dark bottom-right one.
    EXPECT_GT(up.pixelColor(0, 8).lightness(), up.pixelColor(39, 8).lightness());
    QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(5, 5));
    const QImage down = Drawn(*Button);
    EXPECT_LT(down.pixelColor(0, 8).lightness(), down.pixelColor(39, 8).lightness());
    QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(TButtonTest, TransparentPicturesLeaveOutTheirCornerColour) {
    QImage picture = Solid(40, 16, Qt::magenta);
    // A blue line in row 8 from x 10 to 29, on magenta. The corner is magenta, so that is the
    // colour to be left out.
    for (int x = 10; x < 30; ++x) picture.setPixelColor(x, 8, Qt::blue);
    Window.setStyleSheet(QString());
    Window.setAutoFillBackground(true);
    QPalette palette = Window.palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    Window.setPalette(palette);
    Button->SetButtonUp(picture);
    // Grabs the window and not the button, because what shows through belongs to the parent. The
    // button stands at (20, 20), so its point (2, 8) is (22, 28) in the window.
    const QImage drawn = Window.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(20 + 2, 20 + 8), QColor(Qt::yellow));
    EXPECT_EQ(drawn.pixelColor(20 + 20, 20 + 8), QColor(Qt::blue));
    Button->SetTransparent(false);
    EXPECT_EQ(Window.grab().toImage().pixelColor(20 + 2, 20 + 8), QColor(Qt::magenta));
}

TEST_F(TButtonTest, AllowDownToggles) {
    Button->SetDown(true);  // not while AllowDown is off
    EXPECT_FALSE(Button->Down());
    Button->SetAllowDown(true);
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Button->Down());
    EXPECT_EQ(Button->Look(), TMyButton::TLook::Down);
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Button->Down());
    Button->SetDown(true);
    Button->SetAllowDown(false);  // releases it
    EXPECT_FALSE(Button->Down());
    // Two mouse clicks were made; changing the state through SetDown does not count as a click.
    EXPECT_EQ(Clicks, 2);
}

TEST_F(TButtonTest, TheAcceleratorClicksAnEnabledButton) {
    Button->SetCaption(QStringLiteral("&Next"));
    Window.activateWindow();
    // Shortcuts go to the active window, so the key must not be sent before the window has become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    QTest::keyClick(&Window, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(Clicks, 1);
    Button->setEnabled(false);
    QTest::keyClick(&Window, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(Clicks, 1);
}

TEST(MyMemo, TextIsTheLinesEachEndedByCrLf) {
    TCreatorApplication app;
    TMyMemo memo;
    memo.SetText("a\r\nb");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b"}));
    // The last line had no line end when it was set, but the text read back ends it like the
    // others.
    EXPECT_EQ(memo.Text(), "a\r\nb\r\n");
    memo.SetText("one\rtwo\nthree\r\n\r\n");
    // CR, LF and CR LF each end a line. The first CR LF after "three" ends that line and the
    // second ends an empty one, which makes four lines and not five.
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"one", "two", "three", ""}));
    memo.SetText("");
    // Empty text means no lines at all, not one empty line.
    EXPECT_TRUE(memo.Lines().empty());
    EXPECT_EQ(memo.Text(), "");
}

TEST(ClickableShapes, ShapeAndBevelTakeClicksOnlyInTheirClickableForm) {
    TCreatorApplication app;
    QWidget window;
    auto* shape = new TShape(&window);
    auto* myShape = new TMyShape(&window);
    auto* bevel = new TBevel(&window);
    auto* myBevel = new TMyBevel(&window);
    std::vector<QWidget*> clicked;
    int y = 0;
    for (QWidget* w : {static_cast<QWidget*>(shape), static_cast<QWidget*>(myShape), static_cast<QWidget*>(bevel),
                       static_cast<QWidget*>(myBevel)}) {
        w->setGeometry(0, y, 50, 20);
        // Controls 20 pixels high at steps of 30 do not overlap, so each click reaches the control
        // it is meant for.
        y += 30;
        // All four get the same handler, so whether a click arrives depends on the control's type
        // alone.
        DesignedControl(w)->OnClick = [&](QWidget* sender) { clicked.push_back(sender); };
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QWidget* w : {static_cast<QWidget*>(shape), static_cast<QWidget*>(myShape), static_cast<QWidget*>(bevel),
                       static_cast<QWidget*>(myBevel)})
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 10));
    // The exact list shows that the two clickable forms reported one click each, in the order they
    // were clicked, and the plain ones none.
    EXPECT_EQ(clicked, (std::vector<QWidget*>{myShape, myBevel}));
}
