// Looks inside a JPEG file for the tests: its markers (to check for a
// baseline SOF0 frame), its frame header and its quantisation tables (to
// check the quality it was written at).
#pragma once


#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct TJpegInspection {
    std::vector<uint8_t> Markers;  // every marker code up to the first SOS, in order (0xD8 = SOI first)
    // Stays -1 when no frame header comes before the first scan.
    int SofMarker = -1;            // 0xC0 baseline, 0xC1 extended, 0xC2 progressive ...
    int Width = 0, Height = 0, Components = 0, Precision = 0;
    // Quantisation tables 0 and 1 in natural (row-major) order.
    std::array<std::array<uint16_t, 64>, 2> Quant{};
    // Tells a table that was read from one that is still all zeros.
    bool HasQuant[2] = {false, false};
};

// Steps from segment to segment by their length fields and throws when the chain breaks. Fewer
// than four bytes left over end the walk without an error.
inline TJpegInspection InspectJpeg(const std::vector<uint8_t>& j) {
    // The file stores coefficients in zigzag order; entry i gives the row-major place of the i-th.
    // The third value (i = 2) goes to 8, which is row 1, column 0.
    static const int kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                     12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                     35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                     58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    TJpegInspection r;
    if (j.size() < 4 || j[0] != 0xFF || j[1] != 0xD8) throw std::runtime_error("no SOI");
    r.Markers.push_back(0xD8);
    size_t p = 2;
    while (p + 4 <= j.size()) {
        if (j[p] != 0xFF) throw std::runtime_error("marker expected at " + std::to_string(p));
        const uint8_t m = j[p + 1];
        r.Markers.push_back(m);
        // Big-endian, and it counts its own two bytes but not the marker. A segment with one 8-bit
        // table has length 67: 2 + 1 + 64.
        const size_t len = size_t(j[p + 2]) << 8 | j[p + 3];
        const uint8_t* seg = j.data() + p + 4;
        if (p + 2 + len > j.size()) throw std::runtime_error("segment runs past the end");
        // C4, C8 and CC lie in the frame header range but are not frame headers (C4 holds Huffman
        // tables, CC arithmetic coding conditions).
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            r.SofMarker = m;
            r.Precision = seg[0];
            r.Height = seg[1] << 8 | seg[2];
            r.Width = seg[3] << 8 | seg[4];
            r.Components = seg[5];
        } else if (m == 0xDB) {
            size_t q = 0;
            // One segment may hold several tables back to back, so the loop runs until its payload
            // is used up.
            while (q < len - 2) {
                // The high half gives the entry size (0 for 8 bits, otherwise 16), the low half
                // the table number.
                const int pq = seg[q] >> 4, tq = seg[q] & 15;
                ++q;
                for (int i = 0; i < 64; ++i) {
                    const uint16_t v = pq ? uint16_t(seg[q + 2 * i] << 8 | seg[q + 2 * i + 1]) : seg[q + i];
                    // Tables 2 and 3 are not kept, but q still moves past them.
                    if (tq < 2) r.Quant[size_t(tq)][size_t(kNatural[i])] = v;
                }
                if (tq < 2) r.HasQuant[tq] = true;
                q += pq ? 128 : 64;
            }
        } else if (m == 0xDA) {
            // Coded data follows the scan header and has no length fields to step by.
            break;
        }
        p += 2 + len;
    }
    return r;
}

// libjpeg's tables for a quality (jpeg_set_quality with force_baseline), natural order.
inline std::array<uint16_t, 64> ExpectedQuantTable(int table, int quality) {
    static const uint16_t kLum[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                      14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                      18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                      49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    static const uint16_t kChr[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                      24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    // Quality 25 gives 200 percent, 50 gives 100 and 75 gives 50.
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::array<uint16_t, 64> t{};
    for (int i = 0; i < 64; ++i) {
        // Adding 50 rounds to nearest: at quality 75 the first entry is (16 * 50 + 50) / 100 = 8.
        long v = ((table == 0 ? kLum[i] : kChr[i]) * long(scale) + 50) / 100;
        // Quality 100 makes the scale 0, so each entry becomes 1 here. The upper limit keeps
        // entries within the 8 bits a baseline table allows.
        if (v <= 0) v = 1;
        if (v > 255) v = 255;
        t[size_t(i)] = uint16_t(v);
    }
    return t;
}
