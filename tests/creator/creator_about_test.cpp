// The creator's about box: its look and the version the build gives it.
#include "../gui/GuiTestKit.h"
#include "FAbout.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// major.minor of the project's version, read from the top CMakeLists.txt.
QString ProjectVersion() {
    const QString text = QString::fromStdString(ReadWholeFile(SourceDir() + "/CMakeLists.txt"));
    // The class [^)] also matches line breaks, so the project call may span several lines; a third
    // number is left out, so VERSION 2.5.1 gives "2.5".
    const auto match = QRegularExpression(QStringLiteral(R"(project\([^)]*VERSION\s+(\d+)\.(\d+))")).match(text);
    return match.hasMatch() ? match.captured(1) + "." + match.captured(2) : QString();
}

TEST(CreatorAbout, ShowsTheVersionAndCloses) {
    EnsureApplication();
    TfmAbout about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // Stops here when no version was found, since an empty string would make the comparisons below
    // meaningless.
    ASSERT_FALSE(ProjectVersion().isEmpty());
    EXPECT_EQ(GetVersionText(), ProjectVersion());
    EXPECT_EQ(about.findChild<QLabel*>("Label3")->text(), "Version " + ProjectVersion());
    EXPECT_EQ(about.findChild<QLabel*>("Label1")->text(), "Orvane Professional");
    EXPECT_EQ(about.size(), QSize(384, 150));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);

    // The blue of the navigation column inside a frame.
    const QImage image = about.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(200, 100)), QColor(102, 123, 216));
    // The frame is two pixels thick: in the 384 x 150 box, x = 1 and y = 148 still belong to it,
    // as do the corners (0, 0) and (383, 149).
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 75), QPoint(383, 149), QPoint(200, 148)})
        EXPECT_NE(QColor(image.pixel(at)), QColor(102, 123, 216)) << at.x() << "," << at.y();
    // The third pixel from the left is already the fill, which bounds the frame's thickness from
    // inside.
    EXPECT_EQ(QColor(image.pixel(2, 75)), QColor(102, 123, 216));

    QTest::mouseClick(about.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(CreatorAbout, EntryShowsItModally) {
    EnsureApplication();
    // Set up before the box opens, because the modal call below returns only once this handler's
    // Space key has pressed the button.
    const TAwaitedDialog about = WhenModal<TfmAbout>([](TfmAbout* about) {
        EXPECT_TRUE(about->findChild<QLabel*>("Label3")->text().startsWith("Version "));
        QTest::keyClick(about->findChild<QPushButton*>("BitBtn1"), Qt::Key_Space);
    });
    ShowCreatorAbout(nullptr);
    EXPECT_TRUE(about.Shown());
}

}  // namespace
