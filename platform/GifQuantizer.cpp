#include "GifQuantizer.h"

#include "Rounding.h"

#include <algorithm>

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr size_t kSeenSlots = 1024;  // a power of two, well above 20 + 236
constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;  // no RGB value has a set fourth byte after masking

uint32_t CellOf(uint32_t rgb) { return ((rgb >> 19) & 31) << 10 | ((rgb >> 11) & 31) << 5 | ((rgb >> 3) & 31); }

// One channel of a histogram cell: 0 red, 1 green, 2 blue (5 bits each).
int CellChannel(uint32_t cell, int channel) { return int(cell >> (10 - 5 * channel)) & 31; }

size_t SlotOf(uint32_t rgb) { return size_t((rgb * 2654435761u) >> 22) & (kSeenSlots - 1); }

struct TBox {
    size_t Begin = 0, End = 0;  // its cells in the occupied list
    uint64_t Count = 0;         // pixels
    int Lo[3] = {}, Hi[3] = {};
    int LongestChannel() const {
        int best = 0;
        for (int c = 1; c < 3; ++c)
            if (Hi[c] - Lo[c] > Hi[best] - Lo[best]) best = c;
        return best;
    }
};

}  // namespace

TGifQuantizer::TGifQuantizer() : FSeen(kSeenSlots, kEmptySlot), FCells(32768) {}

const TGifPalette& TGifQuantizer::BuildPalette(const TBitmap32& frame, const TRect& area) {
    TRect a = area;
    a.Left = std::max(a.Left, 0);
    a.Top = std::max(a.Top, 0);
    a.Right = std::min(a.Right, frame.Width());
    a.Bottom = std::min(a.Bottom, frame.Height());
    std::copy(kGifSystemColors.begin(), kGifSystemColors.end(), FPalette.Colors.begin());
    FPalette.Count = kGifSystemColorCount;
    if (a.Width() <= 0 || a.Height() <= 0) return FPalette;
    if (!TakeExactColors(frame, a)) MedianCut(frame, a);
    return FPalette;
}

// Adds every colour of the area that is not a system colour, as long as
// there are no more than 236 of them; false (the palette back to the system
// colours) when there are more.
bool TGifQuantizer::TakeExactColors(const TBitmap32& frame, const TRect& a) {
    std::fill(FSeen.begin(), FSeen.end(), kEmptySlot);
    auto insert = [this](uint32_t rgb) {  // true when the colour is new
        for (size_t s = SlotOf(rgb);; s = (s + 1) & (kSeenSlots - 1)) {
            if (FSeen[s] == rgb) return false;
            if (FSeen[s] == kEmptySlot) {
                FSeen[s] = rgb;
                return true;
            }
        }
    };
    for (TColor32 c : kGifSystemColors) insert(c & kRgbMask);
    uint32_t last = kEmptySlot;
    for (int y = a.Top; y < a.Bottom; ++y) {
        const TColor32* row = frame.ScanLine(y);
        for (int x = a.Left; x < a.Right; ++x) {
            const uint32_t rgb = row[x] & kRgbMask;
            if (rgb == last) continue;
            last = rgb;
            if (!insert(rgb)) continue;
            if (FPalette.Count == 256) {
                FPalette.Count = kGifSystemColorCount;
                return false;
            }
            FPalette.Colors[size_t(FPalette.Count++)] = rgb | 0xFF000000u;
        }
    }
    return true;
}

void TGifQuantizer::MedianCut(const TBitmap32& frame, const TRect& a) {
    FOccupied.clear();
    for (int y = a.Top; y < a.Bottom; ++y) {
        const TColor32* row = frame.ScanLine(y);
        for (int x = a.Left; x < a.Right; ++x) {
            const uint32_t rgb = row[x] & kRgbMask;
            const uint32_t cell = CellOf(rgb);
            TCell& c = FCells[cell];
            if (c.Count++ == 0) FOccupied.push_back(uint16_t(cell));
            c.Red += (rgb >> 16) & 0xFF;
            c.Green += (rgb >> 8) & 0xFF;
            c.Blue += rgb & 0xFF;
        }
    }

    auto measure = [this](TBox& b) {
        b.Count = 0;
        for (int ch = 0; ch < 3; ++ch) b.Lo[ch] = 31, b.Hi[ch] = 0;
        for (size_t i = b.Begin; i < b.End; ++i) {
            const uint32_t cell = FOccupied[i];
            b.Count += FCells[cell].Count;
            for (int ch = 0; ch < 3; ++ch) {
                b.Lo[ch] = std::min(b.Lo[ch], CellChannel(cell, ch));
                b.Hi[ch] = std::max(b.Hi[ch], CellChannel(cell, ch));
            }
        }
    };
    std::vector<TBox> boxes(1);
    boxes[0].End = FOccupied.size();
    measure(boxes[0]);
    boxes.reserve(size_t(kGifChosenColorCount));
    while (int(boxes.size()) < kGifChosenColorCount) {
        // The box with the most pixels times its longest side is cut next.
        TBox* widest = nullptr;
        uint64_t bestScore = 0;
        for (TBox& b : boxes) {
            if (b.End - b.Begin < 2) continue;
            const int ch = b.LongestChannel();
            const uint64_t score = b.Count * uint64_t(b.Hi[ch] - b.Lo[ch]);
            if (score > bestScore) bestScore = score, widest = &b;
        }
        if (widest == nullptr) break;
        TBox& b = *widest;
        const int ch = b.LongestChannel();
        std::sort(FOccupied.begin() + long(b.Begin), FOccupied.begin() + long(b.End),
                  [ch](uint16_t p, uint16_t q) { return CellChannel(p, ch) < CellChannel(q, ch); });
        // Cut where half the pixels lie on each side, keeping a cell on each.
        uint64_t below = 0;
        size_t cut = b.Begin;
        while (cut < b.End - 1 && (below += FCells[FOccupied[cut]].Count) * 2 < b.Count) ++cut;
        cut = std::clamp(cut + 1, b.Begin + 1, b.End - 1);
        TBox upper;
        upper.Begin = cut;
        upper.End = b.End;
        b.End = cut;
        measure(b);
        measure(upper);
        boxes.push_back(upper);  // b may move now; it is not used again
    }

    for (const TBox& b : boxes) {
        uint64_t red = 0, green = 0, blue = 0;
        for (size_t i = b.Begin; i < b.End; ++i) {
            const TCell& c = FCells[FOccupied[i]];
            red += c.Red, green += c.Green, blue += c.Blue;
        }
        const double n = double(b.Count);
        FPalette.Colors[size_t(FPalette.Count++)] =
            Color32(uint8_t(RoundHalfEven(double(red) / n)), uint8_t(RoundHalfEven(double(green) / n)),
                    uint8_t(RoundHalfEven(double(blue) / n)));
    }
    for (uint16_t cell : FOccupied) FCells[cell] = TCell();
}
