// The mask's undo store: at most five snapshots, the current one included.
#include "uUndoRedo.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A 3 x 2 mask whose every pixel is value.
TBitmap32 MaskOf(TColor32 value) {
    TBitmap32 b(3, 2);
    b.Clear(value);
    return b;
}

struct TScriptCase {
    const char* Name;
    std::string Script;  // P: push the next stroke's mask (1, 2, ...), U: undo, R: redo
    int Count, Position;
    TColor32 Shown;  // the mask's value afterwards
    bool CanUndo, CanRedo;
};
void PrintTo(const TScriptCase& c, std::ostream* os) { *os << c.Name; }

class UndoScript : public testing::TestWithParam<TScriptCase> {};

TEST_P(UndoScript, EndsInState) {
    const TScriptCase& c = GetParam();
    TUndoRedo history;
    TBitmap32 mask = MaskOf(0);
    history.Push(mask);  // the project's mask when it was attached
    TColor32 stroke = 0;
    for (char op : c.Script) {
        if (op == 'P') {
            mask.Clear(++stroke);
            history.Push(mask);
        } else if (op == 'U') {
            history.Undo(mask);
        } else {
            history.Redo(mask);
        }
    }
    EXPECT_EQ(history.Count(), c.Count);
    EXPECT_EQ(history.Position(), c.Position);
    EXPECT_EQ(mask.Pixel(2, 1), c.Shown);
    EXPECT_EQ(mask.Pixel(0, 0), c.Shown);
    EXPECT_EQ(history.CanUndo(), c.CanUndo);
    EXPECT_EQ(history.CanRedo(), c.CanRedo);
    for (int i = 1; i <= history.Count(); ++i) EXPECT_FALSE(history.Snapshot(i).Empty()) << i;
    for (int i = history.Count() + 1; i <= TUndoRedo::MaxSnapshots; ++i) EXPECT_TRUE(history.Snapshot(i).Empty()) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoScript,
    testing::Values(TScriptCase{"JustAttached", "", 1, 1, 0, false, false},
                    TScriptCase{"UndoAndRedoOutOfRangeDoNothing", "URR", 1, 1, 0, false, false},
                    TScriptCase{"OneStrokeUndone", "PU", 2, 1, 0, false, true},
                    TScriptCase{"OneStrokeUndoneAndRedone", "PUR", 2, 2, 1, true, false},
                    // Six strokes: the attach-time mask is gone; four steps back is stroke 2.
                    TScriptCase{"SixStrokes", "PPPPPP", 5, 5, 6, true, false},
                    TScriptCase{"SixStrokesFourUndos", "PPPPPPUUUU", 5, 1, 2, false, true},
                    TScriptCase{"SixStrokesFiveUndos", "PPPPPPUUUUU", 5, 1, 2, false, true},
                    // A stroke after two undos drops both redo steps.
                    TScriptCase{"StrokeAfterTwoUndos", "PPPUUP", 3, 3, 4, true, false},
                    TScriptCase{"RedoAfterStrokeAfterUndos", "PPPUUPR", 3, 3, 4, true, false},
                    // Full store, position below 5: the redo steps go, not the oldest.
                    TScriptCase{"FullStoreUndoThenStroke", "PPPPUUP", 4, 4, 5, true, false},
                    TScriptCase{"FullStoreUndoThenStrokeReachesBack", "PPPPUUPUUU", 4, 1, 0, false, true},
                    TScriptCase{"FullStoreOneUndoThenStroke", "PPPPUP", 5, 5, 5, true, false}),
    [](const testing::TestParamInfo<TScriptCase>& info) { return std::string(info.param.Name); });

TEST(UndoRedo, EmptyStoreDoesNothing) {
    TUndoRedo history;
    TBitmap32 mask = MaskOf(7);
    history.Undo(mask);
    history.Redo(mask);
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(history.Position(), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(mask.Pixel(1, 1), 7u);
}

TEST(UndoRedo, SnapshotsAreCopiesAndClearEmpties) {
    TUndoRedo history;
    TBitmap32 mask = MaskOf(1);
    history.Push(mask);
    mask.SetPixel(1, 0, 9);  // painting after the push does not reach the snapshot
    history.Push(mask);
    history.Undo(mask);
    EXPECT_EQ(mask.Pixel(1, 0), 1u);
    history.Redo(mask);
    EXPECT_EQ(mask.Pixel(1, 0), 9u);
    EXPECT_EQ(mask.Pixel(0, 0), 1u);
    history.Clear();
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(history.Position(), 0);
    for (int i = 1; i <= TUndoRedo::MaxSnapshots; ++i) EXPECT_TRUE(history.Snapshot(i).Empty());
}

TEST(UndoRedo, FullStoreReusesTheDroppedBuffer) {
    TUndoRedo history;
    TBitmap32 mask = MaskOf(0);
    for (TColor32 v = 0; v < 5; ++v) {
        mask.Clear(v);
        history.Push(mask);
    }
    const TColor32* oldest = history.Snapshot(1).Bits();
    const TColor32* second = history.Snapshot(2).Bits();
    mask.Clear(5);
    history.Push(mask);
    EXPECT_EQ(history.Count(), 5);
    EXPECT_EQ(history.Snapshot(5).Bits(), oldest);  // no new allocation
    EXPECT_EQ(history.Snapshot(1).Bits(), second);
    EXPECT_EQ(history.Snapshot(5).Pixel(2, 1), 5u);
    EXPECT_EQ(history.Snapshot(1).Pixel(2, 1), 1u);
}

TEST(UndoRedo, RestoringOntoAMaskOfAnotherSizeStaysInsideIt) {
    TUndoRedo history;
    TBitmap32 big(4, 4);
    big.Clear(3);
    history.Push(big);
    big.Clear(4);
    history.Push(big);
    TBitmap32 small(2, 5);
    small.Clear(8);
    history.Undo(small);
    EXPECT_EQ(small.Width(), 2);
    EXPECT_EQ(small.Height(), 5);
    EXPECT_EQ(small.Pixel(1, 3), 3u);
    EXPECT_EQ(small.Pixel(1, 4), 8u);  // below the snapshot: as it was
}

}  // namespace
