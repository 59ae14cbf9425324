// The studio's prompt for a missing screensaver player: its texts, its own
// pictures, and the download page it opens, which is a setting.
#include "FOVScrDownload.h"
#include "WebLinks.h"

#include "../gui/GuiTestKit.h"
#include "UrlCatcher.h"
#include "TestSupport.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Looks for a label first, then a button. An unknown name gives an empty text, which fails the
// comparison instead of crashing.
QString Text(QWidget* w, const char* name) {
    if (auto* label = w->findChild<QLabel*>(name)) return label->text();
    auto* button = w->findChild<QPushButton*>(name);
    return button ? button->text() : QString();
}

TEST(OVScrDownload, ShowsItsTextsAndPictures) {
    EnsureApplication();
    TfmOVScrDownload prompt;
    EXPECT_EQ(prompt.windowTitle(), "Orvane Screensaver");
    EXPECT_EQ(prompt.minimumSize(), prompt.maximumSize());  // a fixed size
    QStringList texts;
    // Labels that carry only a picture have no text and are left out.
    for (const QLabel* label : prompt.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    // Seven texts: the two adjacent literals of the second entry join into one.
    const QStringList expected = {
        "You have no Orvane Screensaver installed on your computer !",
        "Orvane Screensaver shows animated nature pictures including the ones that you create yourself. "
        "It's very good complement for Galdrin Studio.",
        "Some features of Orvane Screensaver :",
        "Add your creation to Orvane Screensaver and enjoy the show !",
        "Customizable background music (supports most popular music files including mp3,wma)",
        "Download huge collections of animated nature pictures from our Free Gallery",
        "Try the exprience now !",
    };
    // Neither the order of the labels nor an additional text matters here, only that each expected
    // one is present.
    for (const QString& t : expected) EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    EXPECT_EQ(Text(&prompt, "BitBtn1"), "Click here to download");
    EXPECT_EQ(Text(&prompt, "BitBtn2"), "Close");
    // The banner, three bullets and the sample picture are drawn.
    int pictures = 0;
    // Each label with a picture adds one, so a missing picture and a surplus one both fail the
    // count.
    for (const QLabel* label : prompt.findChildren<QLabel*>()) pictures += !label->pixmap().isNull();
    EXPECT_EQ(pictures, 5);
}

TEST(OVScrDownload, DownloadOpensThePageOfTheSettingAndCloses) {
    EnsureApplication();
    TUrlCatcher catcher;
    // Sends https links to the catcher's Open slot instead of a browser. It must be in place
    // before the click.
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    TfmOVScrDownload prompt;
    prompt.show();
    QTest::mouseClick(prompt.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Removed while the catcher still exists, so later links do not go to it.
    QDesktopServices::unsetUrlHandler("https");
    // Stops the test here if nothing was opened, since the next check reads the first entry.
    ASSERT_EQ(catcher.Opened.size(), 1);
    // The maker's download page of the player (no setting beside the program).
    EXPECT_EQ(catcher.Opened[0].toString(), "https://www.velmora.example/mroi/click.cgi?tx=10");
    EXPECT_FALSE(prompt.isVisible());

    // "Close" closes with OK.
    prompt.show();
    QTest::mouseClick(prompt.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    // The prompt was shown without a modal loop, so the outcome is read from the dialog itself.
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
}

TEST(OVScrDownload, ThePageIsASetting) {
    TTempDir dir;
    const std::string ini = dir / "GaldrinStudio.ini";
    // Without the file the built-in page applies, and reading raises no error.
    EXPECT_EQ(ReadWebLinks(ini).PlayerDownloadPage, "https://www.velmora.example/mroi/click.cgi?tx=10");  // no file
    WriteWholeFile(ini, "[Links]\r\nPlayerDownloadPage=https://get.test/player?tx=10\r\n");
    // The address has an equals sign of its own, so the value must run from the first one to the
    // end of the line, "?tx=10" included.
    EXPECT_EQ(ReadWebLinks(ini).PlayerDownloadPage, "https://get.test/player?tx=10");
}

}  // namespace

#include "moc_UrlCatcher.cpp"
