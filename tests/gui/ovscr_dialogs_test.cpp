// The about box (and the still picture it holds for the "/P" preview), the
// studio download prompt, and the web addresses they open.
#include "FAbout.h"
#include "FGalStudioDownload.h"
#include "TestSupport.h"
#include "WebLinks.h"
#include "GuiTestKit.h"
#include "LinkLabel.h"
#include "UrlCatcher.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Looks the name up among the labels first and then among the push buttons. A name that is neither
// gives an empty string, so a control that was dropped or renamed fails the caption comparison
// instead of stopping the run.
QString Text(QWidget* w, const char* name) {
    auto* label = w->findChild<QLabel*>(name);
    if (label) return label->text();
    auto* button = w->findChild<QPushButton*>(name);
    return button ? button->text() : QString();
}

}  // namespace

TEST(OVScrAbout, HoldsTheStillPreviewPicture) {
    EnsureApplication();
    TfmAbout about;
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(550, 382));
    EXPECT_EQ(Text(&about, "Label8"), "Orvane Screensaver");
    EXPECT_EQ(Text(&about, "Label3"), "Version: 2.80");
    EXPECT_EQ(Text(&about, "Label6"), "Homepage");
    EXPECT_EQ(Text(&about, "Label16"), "Technical Support");
    EXPECT_TRUE(Text(&about, "Label17").contains("Technical support form"));
    EXPECT_EQ(Text(&about, "btnOK"), "OK");
    // The form is never shown in this test, so isVisible would be false for every child.
    // isVisibleTo asks whether the picture would appear once the form does, and it must not.
    EXPECT_FALSE(about.findChild<QLabel*>("imgPreview")->isVisibleTo(&about));

    const QImage preview = about.PreviewImage();
    ASSERT_EQ(preview.size(), QSize(152, 112));
    // A picture, not a blank: many different colours.
    std::set<QRgb> colours;
    // Every fourth pixel in both directions is enough: 152 by 112 gives 38 x 28 = 1064 samples, of
    // which more than 50 must differ in colour.
    for (int y = 0; y < preview.height(); y += 4)
        for (int x = 0; x < preview.width(); x += 4) colours.insert(preview.pixel(x, y));
    EXPECT_GT(colours.size(), 50u);
}

// From the top: name, version, "Homepage" over its link, "Technical
// Support" over its link, OK; one column, without an empty band anywhere.
TEST(OVScrAbout, HeadingsStandOverTheirLinks) {
    EnsureApplication();
    TfmAbout about;
    about.show();
    QApplication::processEvents();
    const char* order[] = {"Label8", "Label3", "Label6", "Label9", "Label16", "Label17", "btnOK"};
    std::vector<QRect> rects;
    for (const char* name : order) {
        auto* w = about.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        // Mapped into the form's coordinates, so controls can be compared with each other even if
        // they sit in different parent widgets.
        rects.push_back(QRect(w->mapTo(&about, QPoint(0, 0)), w->size()));
    }
    const QRect banner(about.findChild<QLabel*>("Image1")->geometry());
    // QRect::bottom() is the last row inside the rectangle, so "greater than top" lets neighbours
    // touch. With a banner ending at row 99, the first label may start at row 100 and at the
    // latest at row 139, as 139 - 99 = 40.
    int top = banner.bottom();
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GT(rects[i].top(), top) << order[i] << " stands below what comes before it";
        EXPECT_LE(rects[i].top() - top, 40) << "an empty band above " << order[i];
        EXPECT_LE(rects[i].bottom(), about.height()) << order[i];
        top = rects[i].bottom();
    }
    EXPECT_LE(about.height() - rects.back().bottom(), 40) << "an empty band under the button";
    // Each heading starts where its link starts.
    EXPECT_EQ(rects[2].left(), rects[3].left());
    EXPECT_EQ(rects[4].left(), rects[5].left());
    EXPECT_EQ(rects[2].left(), rects[4].left());
}

// The two web pages are links as a user and assistive technology meet them:
// a click, Return on the focused link and a screen reader's press each open
// the page.
TEST(OVScrAbout, WebPagesAreLinksThatOpen) {
    EnsureApplication();
    TUrlCatcher catcher;
    // The handler is set for the whole process and takes over only "https" addresses, so no
    // browser starts. It is removed at the end, so that later tests do not open pages through this
    // local catcher.
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    TfmAbout about;
    about.show();
    const TWebLinks links = ReadWebLinks();
    const std::pair<const char*, std::string> pages[] = {{"Label9", links.HomePage}, {"Label17", links.SupportPage}};
    for (const auto& [name, page] : pages) {
        auto* link = about.findChild<TLinkLabel*>(name);
        ASSERT_NE(link, nullptr) << name;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(link);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Link) << name;
        EXPECT_EQ(a->text(QAccessible::Name), link->text()) << name;

        // Emptied for each link, so the count of three below belongs to this link alone: one
        // opening by mouse, one by key and one by the accessibility action.
        catcher.Opened.clear();
        QTest::mouseClick(link, Qt::LeftButton);
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Return);
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Runs the event loop until the count is reached, so an opening that arrives later than
        // the input that caused it still counts.
        QTRY_COMPARE(catcher.Opened.size(), 3);
        for (const QUrl& url : catcher.Opened) EXPECT_EQ(url.toString().toStdString(), page) << name;
    }
    QDesktopServices::unsetUrlHandler("https");
}

TEST(OVScrAbout, DownloadPrompt) {
    EnsureApplication();
    TfmGalStudioDownload prompt;
    EXPECT_EQ(prompt.windowTitle(), "Orvane Screensaver");
    // The prompt is built but never shown, so this is the size it has from construction.
    EXPECT_EQ(prompt.size(), QSize(499, 372));
    EXPECT_EQ(Text(&prompt, "Label8"), "Try the exprience now !");
    EXPECT_EQ(Text(&prompt, "BitBtn1"), "Click here to download");
    EXPECT_EQ(Text(&prompt, "BitBtn2"), "Close");
    EXPECT_TRUE(Text(&prompt, "Label3").startsWith("Some features of"));
}

TEST(OVScrAbout, WebAddressesAreSettings) {
    TTempDir dir;
    const std::string ini = dir / "OVScr.ini";
    const TWebLinks defaults = ReadWebLinks(ini);  // no file: the built-in addresses
    EXPECT_FALSE(defaults.HomePage.empty());
    EXPECT_FALSE(defaults.SupportPage.empty());
    EXPECT_FALSE(defaults.StudioDownloadPage.empty());

    // Leaves out SupportPage on purpose: each key falls back to its built-in address on its own,
    // so a file with some keys does not blank the others. The lines end in CR LF, and the values
    // must come back without the CR.
    WriteWholeFile(ini, "[Links]\r\nHomePage=https://home.test/\r\nStudioDownloadPage=https://get.test/studio\r\n");
    const TWebLinks links = ReadWebLinks(ini);
    EXPECT_EQ(links.HomePage, "https://home.test/");
    EXPECT_EQ(links.SupportPage, defaults.SupportPage);
    EXPECT_EQ(links.StudioDownloadPage, "https://get.test/studio");
}

#include "moc_UrlCatcher.cpp"
