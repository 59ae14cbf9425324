// The application object every program shares: the program's title is the
// caption of its message boxes and of the windows shown without a caption
// of their own, and nothing more; Qt's display name, which Qt would append
// to every window's caption, stays unset.
#include "GuiTestKit.h"
#include "OrvaneApplication.h"

#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

TEST(OrvaneApplication, TitleCaptionsMessageBoxesButNoWindow) {
    EnsureApplication();
    auto* app = dynamic_cast<TOrvaneApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(TOrvaneApplication::Title(), QCoreApplication::applicationName());  // none set yet

    app->SetTitle(QStringLiteral("Orvane Screensaver"));
    EXPECT_EQ(TOrvaneApplication::Title(), "Orvane Screensaver");
    // Qt appends its display name to a caption only once one was set; unset,
    // it reads as the application's name.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    QString caption;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle();
        box->accept();
    });
    MessageDlg(QStringLiteral("Hello"), TDlgKind::Information);
    EXPECT_EQ(caption, "Orvane Screensaver");
    app->SetTitle(QString());
}

// Windows without a caption of their own (a window without a frame, a
// pop-up menu) carry the program's title, a blank one too; a window with a
// caption keeps it.
TEST(OrvaneApplication, UntitledWindowsCarryTheProgramsTitle) {
    EnsureApplication();
    auto* app = dynamic_cast<TOrvaneApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    for (const QString& title : {QStringLiteral("Orvane Screensaver Creator Professional"), QStringLiteral(" ")}) {
        app->SetTitle(title);
        QWidget frameless(nullptr, Qt::FramelessWindowHint);
        QWidget titled;
        titled.setWindowTitle(QStringLiteral("Settings"));
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        frameless.show();
        titled.show();
        menu.popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frameless));
        ASSERT_TRUE(WaitUntil([&] { return menu.isVisible(); }));
        EXPECT_EQ(frameless.windowHandle()->title(), title);
        EXPECT_EQ(menu.windowHandle()->title(), title);
        EXPECT_EQ(titled.windowHandle()->title(), "Settings");
        menu.hide();
    }
    app->SetTitle(QString());
}
