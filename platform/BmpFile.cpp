// Windows bitmap files: reading the common forms (1, 4, 8 bits with a
// palette, RLE4 and RLE8, 16, 24 and 32 bits with or without bit fields,
// bottom-up and top-down, the core, info and V2 to V5 headers) and writing a
// 24-bit bottom-up file.
#include "PictureLoader.h"

#include "LittleEndian.h"
#include "PictureLimits.h"
#include "SafeFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// The densest RLE code: two bytes paint a run of at most 255 pixels.
constexpr int64_t kRlePixelsPerByte = 128;

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

[[noreturn]] void Bad(const char* why) { throw EPictureFormatError(std::string("Bitmap file: ") + why); }

// One colour channel described by a bit mask: shift and width, scaled to 8 bits.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    // 0 for an empty mask, otherwise 1 to 8 once Set has run.
    int Bits = 0;
    // Shift is the position of the mask's lowest set bit and Bits the number of set bits from
    // there up: 0x7C00 gives Shift 10 and Bits 5. A 10-bit mask such as 0x3FF00000 starts as Shift
    // 20, Bits 10 and ends as Shift 22, Bits 8, dropping the two lowest bits.
    void Set(uint32_t mask) {
        Mask = mask;
        Shift = mask ? std::countr_zero(mask) : 0;
        Bits = mask ? std::popcount(mask >> Shift) : 0;
        if (Bits > 8) {  // keep the top 8 bits
            Shift += Bits - 8;
            Bits = 8;
        }
    }
    // Scales 0..max to 0..255, rounding to nearest by adding half of max before dividing. For 5
    // bits, raw 16 gives (16 * 255 + 15) / 31 = 132 and raw 31 gives exactly 255. An empty mask
    // returns 0 early, since max would be 0 and the division would fail.
    uint8_t Extract(uint32_t v) const {
        if (Bits == 0) return 0;
        const uint32_t raw = (v >> Shift) & ((1u << Bits) - 1);
        const uint32_t max = (1u << Bits) - 1;
        return uint8_t((raw * 255 + max / 2) / max);
    }
};

}  // namespace

// Checks the headers, then the palette or masks, then the pixel data, and fills out only at the
// end. out is emptied first and gets its size only after the checks, so a file refused by Bad
// leaves an empty bitmap, never a partly painted one.
void DecodeBmp(const uint8_t* data, size_t size, TBitmap32& out) {
    out.SetSize(0, 0);
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') Bad("not a bitmap file");
    const uint32_t offBits = GetLE32(data + 10);
    const uint8_t* h = data + 14;
    const uint32_t headerSize = GetLE32(h);
    // Widened to 64 bits so that a huge header size cannot wrap around and pass the test.
    if (headerSize < 12 || uint64_t(headerSize) + 14 > size) Bad("damaged header");
    int64_t width, height;
    int bitCount;
    uint32_t compression = kBiRgb, colorsUsed = 0;
    bool core = headerSize == 12;
    // The 12-byte header holds 16-bit unsigned sizes, so such a file is always bottom-up and
    // uncompressed, with 3-byte palette entries.
    if (core) {
        width = GetLE16(h + 4);
        height = GetLE16(h + 6);
        bitCount = GetLE16(h + 10);
    } else {
        if (headerSize < 40) Bad("damaged header");
        width = int32_t(GetLE32(h + 4));
        height = int32_t(GetLE32(h + 8));
        bitCount = GetLE16(h + 14);
        compression = GetLE32(h + 16);
        colorsUsed = GetLE32(h + 32);
        // With this header size the number 3 does not mean bit fields, so it must be caught before
        // the mask branch below takes it.
        if (headerSize == 64 && compression == 3) Bad("OS/2 Huffman compression is not supported");
    }
    const bool topDown = height < 0;
    // height is 64 bits wide, so even the lowest 32-bit value can be negated without overflow.
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) Bad("empty picture");
    RequirePictureSizeAllowed("Bitmap file", width, height);

    // Bit-field masks: inside the V2+ header, else right behind the 40-byte one.
    TChannel red, green, blue;
    // Where the palette is read from; moved on below when masks sit between it and the header.
    size_t afterHeader = 14 + headerSize;
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        if (bitCount != 16 && bitCount != 32) Bad("bit fields need 16 or 32 bits per pixel");
        const uint8_t* masks;
        if (headerSize >= 52) {
            masks = h + 40;
        } else {
            // Three masks or four. The fourth is stepped over but not read.
            const size_t n = compression == kBiAlphaBitfields ? 16 : 12;
            if (afterHeader + n > size) Bad("damaged header");
            masks = data + afterHeader;
            afterHeader += n;
        }
        red.Set(GetLE32(masks));
        green.Set(GetLE32(masks + 4));
        blue.Set(GetLE32(masks + 8));
    } else if (bitCount == 16) {
        red.Set(0x7C00);
        green.Set(0x03E0);
        blue.Set(0x001F);
    } else if (bitCount == 32) {
        red.Set(0x00FF0000);
        green.Set(0x0000FF00);
        blue.Set(0x000000FF);
    }

    // Palette.
    std::array<TColor32, 256> palette;
    // Entries the file does not supply stay black. With 256 slots, every 8-bit index is in range
    // even when the file's palette is shorter.
    palette.fill(Color32(0, 0, 0));
    if (bitCount <= 8) {
        if (bitCount != 1 && bitCount != 4 && bitCount != 8) Bad("unsupported bit count");
        const size_t entrySize = core ? 3 : 4;
        // A count of 0 stands for the full palette: 16 entries at 4 bits.
        size_t count = colorsUsed ? colorsUsed : (size_t(1) << bitCount);
        count = std::min<size_t>(count, 256);
        // The inner min keeps the subtraction from wrapping below zero when the header ends at the
        // end of the file. A palette cut short is accepted with the entries that are whole.
        const size_t available = (size - std::min(size, afterHeader)) / entrySize;
        count = std::min(count, available);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* e = data + afterHeader + i * entrySize;
            palette[i] = Color32(e[2], e[1], e[0]);
        }
    } else if (bitCount != 16 && bitCount != 24 && bitCount != 32) {
        Bad("unsupported bit count");
    }

    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    if (rle) {
        if ((compression == kBiRle8 && bitCount != 8) || (compression == kBiRle4 && bitCount != 4)) Bad("damaged header");
    } else if (compression != kBiRgb && compression != kBiBitfields && compression != kBiAlphaBitfields) {
        Bad("unsupported compression");
    }
    if (offBits < 14 + 12 || offBits >= size) Bad("no pixel data");
    const uint8_t* pixels = data + offBits;
    const size_t pixelBytes = size - offBits;
    const int w = int(width), hh = int(height);
    // Maps a row in file order to a bitmap row: in a bottom-up picture 3 rows high, file row 0 is
    // bitmap row 2.
    auto rowOf = [&](int fileRow) { return topDown ? fileRow : hh - 1 - fileRow; };

    if (!rle) {
        // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes of data in a stride of 16.
        // The last row needs only its 15 bytes, so a file without the final padding is still
        // accepted.
        const uint64_t stride = ((uint64_t(w) * uint64_t(bitCount) + 31) / 32) * 4;
        const uint64_t lastRow = (uint64_t(w) * uint64_t(bitCount) + 7) / 8;
        if (stride * uint64_t(hh - 1) + lastRow > pixelBytes) Bad("pixel data cut short");
        out.SetSize(w, hh);
        for (int r = 0; r < hh; ++r) {
            const uint8_t* src = pixels + stride * uint64_t(r);
            TColor32* dst = out.ScanLine(rowOf(r));
            switch (bitCount) {
            case 1:
                // The leftmost pixel is the highest bit of its byte.
                for (int x = 0; x < w; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                for (int x = 0; x < w; ++x) dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                break;
            case 8:
                for (int x = 0; x < w; ++x) dst[x] = palette[src[x]];
                break;
            case 16:
                for (int x = 0; x < w; ++x) {
                    const uint32_t v = GetLE16(src + 2 * x);
                    dst[x] = Color32(red.Extract(v), green.Extract(v), blue.Extract(v));
                }
                break;
            case 24:
                for (int x = 0; x < w; ++x, src += 3) dst[x] = Color32(src[2], src[1], src[0]);
                break;
            case 32:
                if (compression == kBiRgb) {
                    // The file's top byte is ignored and replaced by 0xFF.
                    for (int x = 0; x < w; ++x) dst[x] = (GetLE32(src + 4 * x) & 0x00FFFFFFu) | 0xFF000000u;
                } else {
                    for (int x = 0; x < w; ++x) {
                        const uint32_t v = GetLE32(src + 4 * x);
                        dst[x] = Color32(red.Extract(v), green.Extract(v), blue.Extract(v));
                    }
                }
                break;
            }
        }
        return;
    }

    // RLE8 / RLE4: pixels no code reaches stay black. Rows run bottom-up in
    // the file (a top-down RLE file is taken top-down).
    // Decoded into a bitmap of its own: codes that fail half-way leave out empty.
    RequirePictureDataHolds("Bitmap file", w, hh, pixelBytes, kRlePixelsPerByte);
    TBitmap32 rleOut(w, hh);
    rleOut.Clear(Color32(0, 0, 0));
    const bool four = compression == kBiRle4;
    size_t i = 0;
    int x = 0, r = 0;  // r counts file rows
    // Drops pixels outside the picture but still advances x, so codes running past the right edge
    // or the last row write nothing.
    auto put = [&](int index) {
        if (x < w && r < hh) rleOut.ScanLine(rowOf(r))[x] = palette[size_t(index)];
        ++x;
    };
    // Ends at the last row even when the end-of-bitmap code is missing.
    while (r < hh) {
        if (i + 2 > pixelBytes) Bad("pixel data cut short");
        const int count = pixels[i], value = pixels[i + 1];
        i += 2;
        if (count > 0) {  // a run
            // In RLE4 the two halves of the value alternate, high half first: count 3 with value
            // 0x12 paints 1, 2, 1.
            for (int k = 0; k < count && x < w; ++k) put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++r;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta
            // The two bytes after the code move the position right and onward in file rows; x is
            // not reset.
            if (i + 2 > pixelBytes) Bad("pixel data cut short");
            x += pixels[i];
            r += pixels[i + 1];
            i += 2;
        } else {  // absolute run of value pixels, padded to 16 bits
            const size_t n = size_t(value);
            // Five RLE4 pixels take 3 bytes and advance i by 4. Only the 3 data bytes must be
            // present here; the check at the top of the loop catches an i beyond the end.
            const size_t bytes = four ? (n + 1) / 2 : n;
            if (i + bytes > pixelBytes) Bad("pixel data cut short");
            for (size_t k = 0; k < n; ++k) {
                const uint8_t b = pixels[i + (four ? k / 2 : k)];
                put(four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            i += (bytes + 1) & ~size_t(1);
        }
    }
    out = std::move(rleOut);
}

// Builds the whole file in memory: 54 bytes of headers, then the rows. Throws EOrvaneError for an
// empty picture or one whose file size would not fit the 32-bit size field.
std::vector<uint8_t> EncodeBmp(const TBitmap32& bmp) {
    if (bmp.Width() <= 0 || bmp.Height() <= 0) throw EOrvaneError("Bitmap file: cannot write an empty picture");
    const uint64_t stride = ((uint64_t(bmp.Width()) * 3 + 3) / 4) * 4;
    const uint64_t imageSize = stride * uint64_t(bmp.Height());
    if (imageSize + 54 > 0xFFFFFFFFu) throw EOrvaneError("Bitmap file: picture too large");
    // The zero fill supplies the row padding and the header fields not set below.
    std::vector<uint8_t> file(size_t(54 + imageSize), 0);
    uint8_t* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    PutLE32(p + 2, uint32_t(file.size()));
    PutLE32(p + 10, 54);
    PutLE32(p + 14, 40);
    PutLE32(p + 18, uint32_t(bmp.Width()));
    PutLE32(p + 22, uint32_t(bmp.Height()));  // positive: bottom-up
    PutLE16(p + 26, 1);
    PutLE16(p + 28, 24);
    PutLE32(p + 30, kBiRgb);
    PutLE32(p + 34, uint32_t(imageSize));
    PutLE32(p + 38, 2835);  // 72 dpi
    PutLE32(p + 42, 2835);
    for (int y = 0; y < bmp.Height(); ++y) {
        // Bitmap row 0 goes last in the file, matching the positive height in the header.
        uint8_t* dst = p + 54 + stride * uint64_t(bmp.Height() - 1 - y);
        const TColor32* src = bmp.ScanLine(y);
        for (int x = 0; x < bmp.Width(); ++x, dst += 3) {
            dst[0] = BlueOf(src[x]);
            dst[1] = GreenOf(src[x]);
            dst[2] = RedOf(src[x]);
        }
    }
    return file;
}

// Encoding comes first, so a picture EncodeBmp refuses throws before a writer for path exists.
void SaveBmpFile(const TBitmap32& bmp, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodeBmp(bmp);
    TSafeFileWriter writer(path);
    writer.Write(bytes.data(), bytes.size());
    writer.Commit();
}
