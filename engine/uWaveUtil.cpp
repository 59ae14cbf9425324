/*
 * Turns a region mask into a list of integers and back. The list starts with width and height;
 * each later code holds a run length times ten plus a region digit, and runs continue across row
 * ends. EncodeMask counts the runs before it writes them, while DecodeMask checks the size and the
 * runs before it paints, so the painting loop needs no test for runs that are too long.
 */
#include "uWaveUtil.h"

#include "Errors.h"
#include "PictureLimits.h"

#include <algorithm>
#include <string>

// Code 1203 gives region 3 and run 120. Digits 5 to 9, and the negative remainders of negative
// codes, become region 0.
void UnpackMaskCode(int32_t code, int32_t& region, int32_t& runLength) {
    region = code % 10;
    runLength = code / 10;
    if (region < 0 || region > 4) region = 0;
}

TDynIntArray EncodeMask(const TBitmap32& mask) {
    const int w = mask.Width(), h = mask.Height();
    if (w <= 0 || h <= 0) return TDynIntArray{w, h};

    // First pass: count the runs (a run longer than kMaxMaskRun counts as
    // several).
    size_t runs = 0;
    {
        TColor32 current = mask.ScanLine(0)[0];
        int64_t length = 0;
        for (int y = 0; y < h; ++y) {
            const TColor32* row = mask.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                if (row[x] != current || length == kMaxMaskRun) {
                    ++runs;
                    current = row[x];
                    length = 0;
                }
                ++length;
            }
        }
        ++runs;  // the last run
    }

    // Second pass: the codes.
    TDynIntArray codes(2 + runs);
    codes[0] = w;
    codes[1] = h;
    size_t n = 2;
    TColor32 current = mask.ScanLine(0)[0];
    int32_t length = 0;
    for (int y = 0; y < h; ++y) {
        const TColor32* row = mask.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Must split runs exactly as the first pass did, since codes was sized by that count;
            // a differing test would write past its end or leave unused entries.
            if (row[x] != current || length == kMaxMaskRun) {
                codes[n++] = PackMaskCode(ColorToRegion(current), length);
                current = row[x];
                length = 0;
            }
            ++length;
        }
    }
    codes[n++] = PackMaskCode(ColorToRegion(current), length);
    return codes;
}

namespace {

[[noreturn]] void BadMask(const std::string& why) { throw EOrvaneError("Invalid region mask: " + why); }

// Size checks; returns the pixel count.
int64_t CheckMaskSize(const int32_t* codes, size_t count) {
    if (count < 2) BadMask("no size");
    const int64_t w = codes[0], h = codes[1];
    if (w < 0 || h < 0) BadMask("negative size");
    if (h == 0) BadMask("height 0");
    if (!PictureSizeAllowed(w, h)) BadMask("too large");
    return w * h;
}

}  // namespace

void CheckMaskCodes(const int32_t* codes, size_t count) {
    const int64_t total = CheckMaskSize(codes, count);
    int64_t pos = 0;
    for (size_t i = 2; i < count; ++i) {
        const int32_t run = codes[i] / 10;
        // Zero and negative runs are skipped here as in DecodeMask. A total short of the picture
        // is accepted, and the remaining pixels stay region 0.
        if (run > 0) {
            pos += run;
            if (pos > total) BadMask("runs past the last pixel");
        }
    }
}

void DecodeMask(const TDynIntArray& codes, TBitmap32& bitmap) { DecodeMask(codes.data(), codes.size(), bitmap); }

void DecodeMask(const int32_t* codes, size_t count, TBitmap32& bitmap) {
    const int64_t total = CheckMaskSize(codes, count);
    const int w = codes[0], h = codes[1];
    // The runs are checked before anything is allocated or painted: a
    // failing decode leaves an empty bitmap.
    try {
        CheckMaskCodes(codes, count);
    } catch (...) {
        bitmap.SetSize(0, 0);
        throw;
    }
    bitmap.SetSize(w, h);  // every pixel 0: black, no water
    if (count <= 2 || total == 0) return;
    // Walk the rows with one row pointer; runs of region 0 only move on
    // (the bitmap is black already).
    int y = 0, x = 0;
    TColor32* row = bitmap.ScanLine(0);
    for (size_t i = 2; i < count; ++i) {
        int32_t region, run;
        UnpackMaskCode(codes[i], region, run);
        if (run <= 0) continue;
        const TColor32 color = RegionToColor(region);
        while (run > 0) {
            // With width 3, a run of 4 starting at x = 2 takes 1 pixel to end its row, then 3 in
            // the next.
            const int take = std::min<int64_t>(run, w - x);
            if (color != 0) std::fill(row + x, row + x + take, color);
            x += take;
            run -= take;
            if (x == w) {
                x = 0;
                // A run that ends on the final pixel leaves y equal to h, where there is no row to
                // fetch.
                if (++y < h) row = bitmap.ScanLine(y);
            }
        }
    }
}
