// What the screen tells the creator's picture code: its colour depth (16
// without a screen) and the system colours, taken from the palette.
#include "CreatorGuiTestKit.h"
#include "FormValues.h"
#include "uCreatorGraphicUtil.h"

#include <QGuiApplication>
#include <QScreen>

TEST(ScreenGraphics, ColourDepthOfTheScreenAnd16WithoutOne) {
    // Before any application object exists there is no screen.
    EXPECT_EQ(RunInChild([] { return GetScreenColorDepth(); }).ExitCode, 16);
    TCreatorApplication app;
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(GetScreenColorDepth(), QGuiApplication::primaryScreen()->depth());
    EXPECT_EQ(GetScreenColorDepth(QGuiApplication::primaryScreen()), QGuiApplication::primaryScreen()->depth());
}

TEST(ScreenGraphics, SystemColoursFollowThePalette) {
    TCreatorApplication app;
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Highlight, QColor(10, 120, 200));
    palette.setColor(QPalette::Button, QColor(230, 225, 220));
    QApplication::setPalette(palette);
    InstallSystemColors();
    EXPECT_EQ(ToQColor(clHighlight), QColor(10, 120, 200));
    EXPECT_EQ(ToQColor(clBtnFace), QColor(230, 225, 220));
    // The grid's blend of the highlight over white is the highlight itself.
    EXPECT_EQ(ToQColor(BlendColor(clHighlight, clWhite, 100)), QColor(10, 120, 200));
    // A colour the palette has no role for keeps the classic value.
    EXPECT_EQ(ColorToRGB(clSystemColor | 1), DefaultSystemColor(1));
    QApplication::setPalette(saved);
    InstallSystemColors();
}
