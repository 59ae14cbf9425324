// JPEG files made for the tests and the fuzz seeds: written with libjpeg
// directly (any component count, progressive or not), and damaged on
// purpose (a frame header that declares another size, coded data that
// stops inside its scan).
#pragma once

#include "TBitmap32.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

// components 1 (gray), 3 (RGB) or 4 (CMYK as given); samples row by row.
inline std::vector<uint8_t> MakeJpeg(int w, int h, int components, const std::vector<uint8_t>& samples,
                                     bool progressive = false) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(c.next_scanline) * size_t(w * components));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> out(buf, buf + size);
    std::free(buf);
    return out;
}

// The picture's pixels as RGB samples, row by row (for MakeJpeg).
inline std::vector<uint8_t> RgbSamples(const TBitmap32& b) {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(b.Width()) * size_t(b.Height()) * 3);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const TColor32 p = b.Pixel(x, y);
            rgb.insert(rgb.end(), {uint8_t(RedOf(p)), uint8_t(GreenOf(p)), uint8_t(BlueOf(p))});
        }
    return rgb;
}

// Sets the size in the frame header (baseline SOF0 or progressive SOF2).
// False when there is none.
inline bool PatchFrameSize(std::vector<uint8_t>& j, int w, int h) {
    for (size_t p = 2; p + 9 < j.size(); ++p)
        if (j[p] == 0xFF && (j[p + 1] == 0xC0 || j[p + 1] == 0xC2)) {
            j[p + 5] = uint8_t(h >> 8), j[p + 6] = uint8_t(h);
            j[p + 7] = uint8_t(w >> 8), j[p + 8] = uint8_t(w);
            return true;
        }
    return false;
}

// The JPEG cut inside its (last) scan, with an end-of-image marker after the
// cut: the data ends before the last row, the file itself looks complete.
inline std::vector<uint8_t> CutInsideTheScan(const std::vector<uint8_t>& j) {
    std::vector<uint8_t> cut(j.begin(), j.begin() + long(j.size() * 3 / 4));
    while (cut.back() == 0xFF) cut.pop_back();  // never leave half a marker
    cut.insert(cut.end(), {0xFF, 0xD9});
    return cut;
}
