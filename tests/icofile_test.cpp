// Icon files: the directory, each picture's header, colour rows bottom-up
// and the mask of its transparent pixels; pictures an icon cannot hold.
#include "Errors.h"
#include "IcoFile.h"
#include "LittleEndian.h"

#include <gtest/gtest.h>

namespace {

TEST(IcoFile, PicturesAreStoredBottomUpWithTheirMask) {
    TBitmap32 small(2, 3), large(33, 1);
    small.Clear(Color32(10, 20, 30));
    small.SetPixel(1, 0, Color32(1, 2, 3, 0));  // transparent, top right
    large.Clear(Color32(0, 0, 0, 0));
    const std::vector<uint8_t> ico = EncodeIco({&small, &large});
    const uint8_t* d = ico.data();
    EXPECT_EQ(GetLE16(d), 0);
    EXPECT_EQ(GetLE16(d + 2), 1);
    EXPECT_EQ(GetLE16(d + 4), 2);
    // First entry: 2 x 3, 32 bits, its data right after the directory.
    const uint8_t* e = d + 6;
    EXPECT_EQ(e[0], 2);
    EXPECT_EQ(e[1], 3);
    EXPECT_EQ(GetLE16(e + 6), 32);
    const uint32_t size = GetLE32(e + 8), offset = GetLE32(e + 12);
    EXPECT_EQ(offset, 6u + 2 * 16);
    EXPECT_EQ(size, 40u + 2 * 3 * 4 + 4 * 3);  // header, colours, mask rows of 4 bytes
    const uint8_t* image = d + offset;
    EXPECT_EQ(GetLE32(image), 40u);
    EXPECT_EQ(GetLEInt32(image + 4), 2);
    EXPECT_EQ(GetLEInt32(image + 8), 6);  // colour and mask rows
    // The top row is stored last; its right pixel is transparent.
    const uint8_t* colours = image + 40;
    EXPECT_EQ(GetLE32(colours + 2 * 2 * 4 + 4), Color32(1, 2, 3, 0));
    const uint8_t* mask = colours + 2 * 3 * 4;
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[2 * 4], 0x40);
    // The second: 33 pixels wide, a mask row of 8 bytes, all transparent.
    const uint8_t* e2 = d + 6 + 16;
    EXPECT_EQ(GetLE32(e2 + 12), offset + size);
    const uint8_t* mask2 = d + GetLE32(e2 + 12) + 40 + 33 * 4;
    EXPECT_EQ(mask2[0], 0xFF);
    EXPECT_EQ(mask2[4], 0x80);
    EXPECT_EQ(ico.size(), size_t(GetLE32(e2 + 12)) + GetLE32(e2 + 8));
}

TEST(IcoFile, PicturesAnIconCannotHold) {
    TBitmap32 big(257, 4), full(256, 256);
    EXPECT_THROW(EncodeIco({}), EOrvaneError);
    EXPECT_THROW(EncodeIco({&big}), EOrvaneError);
    const std::vector<uint8_t> ico = EncodeIco({&full});
    EXPECT_EQ(ico[6], 0);  // 256 is written as 0
    EXPECT_EQ(ico[7], 0);
}

}  // namespace
