// Rules shared by every playing window: closing on input and frame pacing.
#include "FramePacer.h"
#include "InputCloseRule.h"
#include "TextCodec.h"

#include <gtest/gtest.h>

// Each axis is compared on its own: 2 and 2 stay within the limit although the diagonal is longer
// than 2 pixels.
TEST(InputCloseRule, FirstFiveMovesNeverCloseThenMoreThanTwoPixelsDoes) {
    struct Case { int dx, dy; bool closes; } cases[] = {{3, 0, true}, {0, 3, true}, {2, 2, false}, {-2, 0, false}, {-3, 0, true}};
    for (const auto& c : cases) {
        TInputCloseRule rule;
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(rule.MouseMoved(100 + 50 * i, 100)) << "move " << i;
        EXPECT_FALSE(rule.MouseMoved(500, 500));  // sixth move: takes the reference
        EXPECT_EQ(rule.MouseMoved(500 + c.dx, 500 + c.dy), c.closes) << c.dx << "," << c.dy;
    }
}

TEST(InputCloseRule, JitterNeverClosesAndARefusedCloseIgnoresMovesAgain) {
    TInputCloseRule rule;
    rule.IgnoreMoves = 0;
    int x = 10;
    // x alternates between 8 and 10, so no distance ever exceeds 2.
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(rule.MouseMoved(x += (i % 2 ? 2 : -2), 10));
    rule.IgnoreNextMoves();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(rule.MouseMoved(1000 * i, 0));
    // After IgnoreNextMoves five moves are skipped again, but the next one closes at once and is
    // not taken as a new reference.
    EXPECT_TRUE(rule.MouseMoved(0, 900));
}

TEST(FramePacer, WaitsOnlyForWhatIsLeftOfTheInterval) {
    int64_t now = 1000;
    TFramePacer pacer([&] { return now; }, 32);
    pacer.MarkFrameEnd();
    now += 10;  // a fast frame
    // 32 - 10 leaves 22. After 50 ms the difference would be -18, which is held at 0.
    EXPECT_EQ(pacer.RemainingWait(), 22);
    now += 40;  // a slow frame: no wait
    EXPECT_EQ(pacer.RemainingWait(), 0);
}

TEST(TextCodec, ValidUtf8StaysAndOtherBytesAreWindows1252) {
    EXPECT_EQ(StoredToUtf8("Caf\xC3\xA9"), "Caf\xC3\xA9");
    // E9 alone is an incomplete UTF-8 sequence, so it is read as a single Windows-1252 letter.
    EXPECT_EQ(StoredToUtf8("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_EQ(StoredToUtf8("\x80"), "\xE2\x82\xAC");  // the euro sign
    // The limit counts bytes, and a character that would be split is dropped whole.
    EXPECT_EQ(TruncateUtf8("a\xC3\xA9", 2), "a");
    EXPECT_EQ(TruncateUtf8("abc", 2), "ab");
}
