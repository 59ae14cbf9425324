// JPEG reading and writing through libjpeg-turbo's libjpeg API.
//
// Encoding: baseline (sequential, not progressive) JPEG, three colour
// components (24 bits per pixel, the fourth byte of the pixels is ignored),
// libjpeg's quality scale 1..100 with its standard tables.
//
// Decoding: from a memory block straight into the rows of a TBitmap32; every
// decoded pixel gets a fourth byte of 0xFF. Grayscale, YCbCr, RGB, CMYK and
// YCCK inputs are accepted. Any libjpeg error, and data that ends before the
// image is complete, raises EOrvaneError; a header whose size exceeds the
// picture limit (PictureLimits.h), or declares more 8 x 8 blocks than the
// data has bits, is refused before anything is allocated.
#pragma once

#include "TBitmap32.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TJpegInfo {
    int Width = 0;
    int Height = 0;
    int Components = 0;    // 1 grayscale, 3 colour, 4 CMYK/YCCK
    bool Progressive = false;
};

// Encodes the whole bitmap. EOrvaneError for an empty bitmap or a libjpeg
// error. quality is clamped to 1..100.
std::vector<uint8_t> EncodeJpeg(const TBitmap32& bmp, int quality);

// Decodes a complete JPEG file held in memory; out is resized to the image's
// size. On failure out is left empty (0 x 0) and EOrvaneError is raised.
void DecodeJpeg(const uint8_t* data, size_t size, TBitmap32& out);
inline void DecodeJpeg(const std::vector<uint8_t>& data, TBitmap32& out) { DecodeJpeg(data.data(), data.size(), out); }
// The same, reduced while decoding by the largest of 1/2, 1/4 and 1/8 that
// keeps the picture at least minWidth x minHeight (sides rounded up); the
// full size when none does. out gets the reduced size. For thumbnails and
// previews, which need a fraction of the pixels.
void DecodeJpegScaled(const uint8_t* data, size_t size, int minWidth, int minHeight, TBitmap32& out);

// Reads only the header: size, components, progressive flag. Raises
// EOrvaneError when the data is no JPEG, its header is damaged, its size
// exceeds the picture limit or the data is too short for it. Costs next to
// nothing.
TJpegInfo ReadJpegInfo(const uint8_t* data, size_t size);

// True when the data starts like a JPEG file (SOI marker followed by a marker).
bool LooksLikeJpeg(const uint8_t* data, size_t size);

// Most scans a progressive JPEG may have; more fails the decode (a file with
// thousands of tiny scans would otherwise take minutes to decode).
inline constexpr int kMaxJpegScans = 500;
