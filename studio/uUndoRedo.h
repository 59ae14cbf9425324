// Undo and redo store of the studio's region mask: up to five full copies of
// the mask, the current state included, so that four steps can be undone.
#pragma once

#include "TBitmap32.h"

#include <array>

class TUndoRedo {
public:
    static constexpr int MaxSnapshots = 5;

    // Stores a copy of bitmap as the newest snapshot and makes it current.
    // Redo steps are dropped; on a full store the oldest snapshot goes and
    // its buffer takes the new copy.
    void Push(const TBitmap32& bitmap);
    // Steps back (forward) and copies that snapshot onto bitmap at (0, 0);
    // nothing when there is no step to take.
    void Undo(TBitmap32& bitmap);
    void Redo(TBitmap32& bitmap);
    bool CanUndo() const { return FPosition > 1; }
    bool CanRedo() const { return FPosition < FCount; }
    // Frees every snapshot.
    void Clear();

    int Count() const { return FCount; }
    // 1-based index of the snapshot equal to the current mask; 0 when empty.
    int Position() const { return FPosition; }
    // Snapshot index (1-based, 1 the oldest).
    const TBitmap32& Snapshot(int index) const { return FSnapshots[size_t(index - 1)]; }

private:
    void Restore(TBitmap32& bitmap) const;

    std::array<TBitmap32, MaxSnapshots> FSnapshots;  // oldest first; entries above FCount empty
    int FCount = 0;
    int FPosition = 0;
};
