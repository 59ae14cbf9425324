#include "uUndoRedo.h"

#include <algorithm>
#include <cstring>

void TUndoRedo::Push(const TBitmap32& bitmap) {
    // The redo steps above Position go; the first of them, if any, becomes
    // the new snapshot's slot and keeps its buffer.
    for (int i = FPosition + 2; i <= FCount; ++i) FSnapshots[size_t(i - 1)] = TBitmap32();
    FCount = FPosition + 1;
    FPosition = FPosition + 1;
    if (FPosition > MaxSnapshots) {
        // Drop the oldest: it moves to the last slot, where the new copy
        // overwrites it without a new allocation.
        std::rotate(FSnapshots.begin(), FSnapshots.begin() + 1, FSnapshots.end());
        FPosition = MaxSnapshots;
        FCount = MaxSnapshots;
    }
    TBitmap32& slot = FSnapshots[size_t(FPosition - 1)];
    slot.SetSizeForOverwrite(bitmap.Width(), bitmap.Height());
    if (bitmap.ByteCount() > 0) std::memcpy(slot.Bits(), bitmap.Bits(), bitmap.ByteCount());
}

void TUndoRedo::Undo(TBitmap32& bitmap) {
    if (FPosition <= 1) return;
    --FPosition;
    Restore(bitmap);
}

void TUndoRedo::Redo(TBitmap32& bitmap) {
    if (FPosition >= FCount) return;
    ++FPosition;
    Restore(bitmap);
}

void TUndoRedo::Clear() {
    for (auto& s : FSnapshots) s = TBitmap32();
    FCount = 0;
    FPosition = 0;
}

void TUndoRedo::Restore(TBitmap32& bitmap) const {
    // Source copy at (0, 0), clipped: every pixel of a mask of the same size
    // is replaced.
    FSnapshots[size_t(FPosition - 1)].DrawTo(bitmap, 0, 0);
}
