/*
 * Lays out an icon file in one zero-filled buffer: a header, a directory entry per picture, then
 * the picture data in the same order. EncodeIco checks and measures every picture before
 * allocating, because PutImage writes through a bare pointer with no bounds of its own. Saving
 * encodes first, so a refused picture throws before anything is written.
 */
#include "IcoFile.h"

#include "Errors.h"
#include "FileUtil.h"
#include "LittleEndian.h"

namespace {

constexpr size_t kDirectoryHeader = 6;
constexpr size_t kDirectoryEntry = 16;
constexpr size_t kInfoHeader = 40;

// The mask rows are whole 32-bit words.
size_t MaskRowBytes(int width) { return size_t((width + 31) / 32) * 4; }

// Must agree with what PutImage fills, as both the buffer size and the offsets rest on it. A 16 by
// 16 picture takes 40 + 1024 + 64 = 1128 bytes.
size_t ImageBytes(const TBitmap32& p) {
    return kInfoHeader + size_t(p.Width()) * size_t(p.Height()) * 4 + MaskRowBytes(p.Width()) * size_t(p.Height());
}

// Expects zeroed memory at out: mask bits are only ORed in, and header fields not set here stay 0.
void PutImage(uint8_t* out, const TBitmap32& p) {
    const int w = p.Width(), h = p.Height();
    PutLE32(out, kInfoHeader);
    PutLEInt32(out + 4, w);
    PutLEInt32(out + 8, h * 2);  // the colour rows and the mask rows
    PutLE16(out + 12, 1);
    PutLE16(out + 14, 32);
    // compression 0, the rest 0
    uint8_t* colour = out + kInfoHeader;
    uint8_t* mask = colour + size_t(w) * size_t(h) * 4;
    const size_t maskRow = MaskRowBytes(w);
    for (int y = 0; y < h; ++y) {
        const TColor32* row = p.ScanLine(h - 1 - y);  // bottom-up
        for (int x = 0; x < w; ++x) {
            PutLE32(colour + (size_t(y) * size_t(w) + size_t(x)) * 4, row[x]);
            // The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1 of its row.
            if (AlphaOf(row[x]) < 128) mask[size_t(y) * maskRow + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    }
}

}  // namespace

std::vector<uint8_t> EncodeIco(const std::vector<const TBitmap32*>& pictures) {
    if (pictures.empty()) throw EOrvaneError("An icon needs at least one picture.");
    size_t total = kDirectoryHeader + kDirectoryEntry * pictures.size();
    for (const TBitmap32* p : pictures) {
        if (!p || p->Width() < 1 || p->Height() < 1 || p->Width() > 256 || p->Height() > 256)
            throw EOrvaneError("An icon picture must be 1 to 256 pixels a side.");
        total += ImageBytes(*p);
    }
    std::vector<uint8_t> out(total, 0);
    PutLE16(out.data() + 2, 1);  // an icon, not a cursor
    PutLE16(out.data() + 4, uint16_t(pictures.size()));
    // Offsets count from the start of the file; with two pictures the first lies at 6 + 32 = 38.
    size_t offset = kDirectoryHeader + kDirectoryEntry * pictures.size();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const TBitmap32& p = *pictures[i];
        uint8_t* entry = out.data() + kDirectoryHeader + kDirectoryEntry * i;
        // A side of 256 does not fit in the byte and is stored as 0.
        entry[0] = uint8_t(p.Width() == 256 ? 0 : p.Width());
        entry[1] = uint8_t(p.Height() == 256 ? 0 : p.Height());
        PutLE16(entry + 4, 1);
        PutLE16(entry + 6, 32);
        PutLE32(entry + 8, uint32_t(ImageBytes(p)));
        PutLE32(entry + 12, uint32_t(offset));
        PutImage(out.data() + offset, p);
        offset += ImageBytes(p);
    }
    return out;
}

void SaveIcoFile(const std::vector<const TBitmap32*>& pictures, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodeIco(pictures);
    WriteFileAtomic(path, std::string(bytes.begin(), bytes.end()));
}
