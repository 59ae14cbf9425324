// Window captions are cut to what every window system takes: a caption of
// outside text never reaches the window system whole when it is huge.
#include "GuiTestKit.h"
#include "WindowCaption.h"

#include <QWidget>

TEST(WindowCaption, LongCaptionsAreCutWithoutSplittingACharacter) {
    const QString clef = QString::fromUcs4(U"\U0001D11E");  // two UTF-16 units
    const QString full(kMaxCaptionChars, QChar('a'));
    struct Row {
        const char* name;
        QString text;
        QString expected;
    };
    const Row rows[] = {
        {"short", "Evening Lake", "Evening Lake"},
        {"empty", "", ""},
        {"exactly the limit", full, full},
        {"one more", full + "b", full},
        {"16 MB", QString(16 << 20, QChar('x')), QString(kMaxCaptionChars, QChar('x'))},
        {"a pair across the limit", full.left(kMaxCaptionChars - 1) + clef, full.left(kMaxCaptionChars - 1)},
        {"a pair inside the limit", full.left(kMaxCaptionChars - 2) + clef + "zz", full.left(kMaxCaptionChars - 2) + clef},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CaptionText(r.text), r.expected);
    }

    EnsureApplication();
    QWidget window;
    SetWindowCaption(window, QString(1 << 20, QChar('t')));
    EXPECT_EQ(window.windowTitle().size(), kMaxCaptionChars);
}
