// Pictures stored in form texts as binary values ("Picture.Data",
// "Glyph.Data", a picture button's "ButtonUp.Data"). The designer writes a
// picture as the length and name of its picture class ("TJPEGImage"), then,
// for most classes, the file's size as a 32-bit little-endian number, then
// the picture file itself; a plain bitmap property holds the size and the
// file without the class name.
#pragma once

#include "TBitmap32.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of the picture file inside a binary value: the class-name
// prefix skipped when there is one, a size in front of the file honoured
// when it fits the bytes that follow.
std::vector<uint8_t> FormPictureFileBytes(const std::vector<uint8_t>& data);

// The largest designed window: as many pixels as the largest screens have
// (7680 x 4320). The pictures of one window together may have as many: no
// window can show more.
inline constexpr int64_t kMaxDesignedWindowPixels = int64_t(7680) * 4320;

// Decodes the picture of a binary value by its content (JPEG, BMP, GIF),
// if it has at most maxPixels pixels. EPictureTooLarge (with the size the
// picture declares) when it has more; nothing of its size is allocated
// then. EPictureFormatError when it holds no picture this system reads; out
// is then empty. The format of the picture in isBitmap, when asked for.
void LoadFormPicture(const std::vector<uint8_t>& data, TBitmap32& out, int64_t maxPixels = kMaxDesignedWindowPixels,
                     bool* isBitmap = nullptr);
