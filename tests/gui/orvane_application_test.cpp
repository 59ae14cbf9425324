// The application object every program shares: the program's title is the
// caption of its message boxes and nothing more; Qt's display name, which
// Qt would append to every window's caption, stays unset.
#include "GuiTestKit.h"
#include "OrvaneApplication.h"

#include <QMessageBox>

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
