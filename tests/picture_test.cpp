// Picture files by content (JPEG, BMP in its common forms, GIF first frame)
// and BMP writing.
#include "Errors.h"
#include "GifBuilder.h"
#include "Jpeg.h"
#include "PictureLimits.h"
#include "PictureLoader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <gif_lib.h>

namespace fs = std::filesystem;

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A bitmap file: file header, an info header of headerSize bytes (40, 108 or
// 124; 12 for the core header), extra bytes after it (masks, palette), then
// the pixel bytes.
std::vector<uint8_t> MakeBmp(int headerSize, int w, int h, int bpp, uint32_t compression, const std::vector<uint8_t>& extra,
                             const std::vector<uint8_t>& pixels, uint32_t colorsUsed = 0) {
    std::vector<uint8_t> b(14 + size_t(headerSize), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, uint32_t(headerSize));
    if (headerSize == 12) {
        Put16(b, 18, uint32_t(w));
        Put16(b, 20, uint32_t(h));
        Put16(b, 22, 1);
        Put16(b, 24, uint32_t(bpp));
    } else {
        Put32(b, 18, uint32_t(w));
        Put32(b, 22, uint32_t(h));
        Put16(b, 26, 1);
        Put16(b, 28, uint32_t(bpp));
        Put32(b, 30, compression);
        Put32(b, 46, colorsUsed);
    }
    b.insert(b.end(), extra.begin(), extra.end());
    Put32(b, 10, uint32_t(b.size()));
    b.insert(b.end(), pixels.begin(), pixels.end());
    Put32(b, 2, uint32_t(b.size()));
    return b;
}

TBitmap32 Load(const std::vector<uint8_t>& bytes) {
    TBitmap32 out;
    LoadPictureFromMemory(bytes.data(), bytes.size(), out);
    return out;
}

constexpr TColor32 kOpaqueRed = 0xFFFF0000, kOpaqueGreen = 0xFF00FF00, kOpaqueBlue = 0xFF0000FF, kOpaqueWhite = 0xFFFFFFFF,
                   kOpaqueBlack = 0xFF000000;

int WriteToVector(GifFileType* gif, const GifByteType* data, int n) {
    auto* v = static_cast<std::vector<uint8_t>*>(gif->UserData);
    v->insert(v->end(), data, data + n);
    return n;
}

// A GIF: an 8 x 6 screen with background colour 3 (white); frame 1 is a 4 x 3
// image at (2, 1) (interlaced when asked) whose index 2 is transparent;
// frame 2 covers everything in red.
std::vector<uint8_t> MakeGif(bool interlace) {
    std::vector<uint8_t> out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, WriteToVector, &err);
    EXPECT_NE(g, nullptr);
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, 8, 6, 2, 3, map);
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.DelayTime = 10;
    gcb.TransparentColor = 2;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(len), ext);
    EGifPutImageDesc(g, 2, 1, 4, 3, interlace, nullptr);
    GifPixelType rows[3][4] = {{0, 0, 0, 0}, {1, 2, 1, 1}, {0, 1, 2, 0}};
    if (interlace) {
        // Pass order for three rows: 0 (pass 1), 2 (pass 3), 1 (pass 4).
        EGifPutLine(g, rows[0], 4);
        EGifPutLine(g, rows[2], 4);
        EGifPutLine(g, rows[1], 4);
    } else {
        for (auto& r : rows) EGifPutLine(g, r, 4);
    }
    EGifPutImageDesc(g, 0, 0, 8, 6, false, nullptr);
    GifPixelType red[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int y = 0; y < 6; ++y) EGifPutLine(g, red, 8);
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

}  // namespace

TEST(Bmp, TwentyFourBitsBottomUpAndTopDown) {
    // 3 x 2: row stride 12 bytes (9 + 3 padding).
    const std::vector<uint8_t> bottomUp = {
        // file row 0 = bottom row: blue, green, red
        255, 0, 0, 0, 255, 0, 0, 0, 255, 0xEE, 0xEE, 0xEE,
        // file row 1 = top row: white, black, white
        255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0};
    TBitmap32 b = Load(MakeBmp(40, 3, 2, 24, 0, {}, bottomUp));
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixel(0, 1), kOpaqueBlue);
    EXPECT_EQ(b.Pixel(1, 1), kOpaqueGreen);
    EXPECT_EQ(b.Pixel(2, 1), kOpaqueRed);
    EXPECT_EQ(b.Pixel(0, 0), kOpaqueWhite);
    EXPECT_EQ(b.Pixel(1, 0), kOpaqueBlack);

    TBitmap32 t = Load(MakeBmp(40, 3, -2, 24, 0, {}, bottomUp));
    EXPECT_EQ(t.Pixel(0, 0), kOpaqueBlue);
    EXPECT_EQ(t.Pixel(0, 1), kOpaqueWhite);

    // The core header.
    TBitmap32 c = Load(MakeBmp(12, 3, 2, 24, 0, {}, bottomUp));
    EXPECT_EQ(c.Pixel(2, 1), kOpaqueRed);
}

TEST(Bmp, ThirtyTwoBits) {
    const std::vector<uint8_t> px = {0, 0, 255, 0, 0, 255, 0, 7};  // red (fourth byte 0), green
    TBitmap32 b = Load(MakeBmp(40, 2, 1, 32, 0, {}, px));
    EXPECT_EQ(b.Pixel(0, 0), kOpaqueRed);
    EXPECT_EQ(b.Pixel(1, 0), kOpaqueGreen);
    // Bit fields in a V5 header: red in the low byte.
    std::vector<uint8_t> v5 = MakeBmp(124, 2, 1, 32, 3, {}, {255, 0, 0, 0, 0, 0, 255, 0});
    Put32(v5, 14 + 40, 0x000000FF);  // red mask
    Put32(v5, 14 + 44, 0x0000FF00);  // green
    Put32(v5, 14 + 48, 0x00FF0000);  // blue
    TBitmap32 f = Load(v5);
    EXPECT_EQ(f.Pixel(0, 0), kOpaqueRed);
    EXPECT_EQ(f.Pixel(1, 0), kOpaqueBlue);
}

TEST(Bmp, SixteenBits) {
    // 5-6-5 bit fields after a 40-byte header: pure green, pure blue.
    std::vector<uint8_t> masks(12);
    Put32(masks, 0, 0xF800);
    Put32(masks, 4, 0x07E0);
    Put32(masks, 8, 0x001F);
    TBitmap32 b = Load(MakeBmp(40, 2, 1, 16, 3, masks, {0xE0, 0x07, 0x1F, 0x00}));
    EXPECT_EQ(b.Pixel(0, 0), kOpaqueGreen);
    EXPECT_EQ(b.Pixel(1, 0), kOpaqueBlue);
    // 5-5-5 without fields: red.
    TBitmap32 d = Load(MakeBmp(40, 1, 1, 16, 0, {}, {0x00, 0x7C, 0, 0}));
    EXPECT_EQ(d.Pixel(0, 0), kOpaqueRed);
}

TEST(Bmp, Palettes) {
    const std::vector<uint8_t> palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // red, green, blue
    TBitmap32 b8 = Load(MakeBmp(40, 3, 1, 8, 0, palette, {2, 1, 0, 0}, 3));
    EXPECT_EQ(b8.Pixel(0, 0), kOpaqueBlue);
    EXPECT_EQ(b8.Pixel(1, 0), kOpaqueGreen);
    EXPECT_EQ(b8.Pixel(2, 0), kOpaqueRed);
    TBitmap32 b4 = Load(MakeBmp(40, 3, 1, 4, 0, palette, {0x21, 0x00, 0, 0}, 3));
    EXPECT_EQ(b4.Pixel(0, 0), kOpaqueBlue);
    EXPECT_EQ(b4.Pixel(1, 0), kOpaqueGreen);
    EXPECT_EQ(b4.Pixel(2, 0), kOpaqueRed);
    TBitmap32 b1 = Load(MakeBmp(40, 9, 1, 1, 0, {0, 0, 0, 0, 255, 255, 255, 0}, {0xA0, 0x80, 0, 0}, 2));
    EXPECT_EQ(b1.Pixel(0, 0), kOpaqueWhite);
    EXPECT_EQ(b1.Pixel(1, 0), kOpaqueBlack);
    EXPECT_EQ(b1.Pixel(2, 0), kOpaqueWhite);
    EXPECT_EQ(b1.Pixel(8, 0), kOpaqueWhite);
    // An index beyond the palette is black.
    TBitmap32 beyond = Load(MakeBmp(40, 1, 1, 8, 0, palette, {200, 0, 0, 0}, 3));
    EXPECT_EQ(beyond.Pixel(0, 0), kOpaqueBlack);
}

TEST(Bmp, Rle8) {
    const std::vector<uint8_t> palette = {0, 0, 255, 0, 0, 255, 0, 0};  // red, green
    // Bottom row: 3 x red then end of line; top row: absolute run green, red, green; end of bitmap.
    const std::vector<uint8_t> px = {3, 0, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1};
    TBitmap32 b = Load(MakeBmp(40, 3, 2, 8, 1, palette, px, 2));
    EXPECT_EQ(b.Pixel(0, 1), kOpaqueRed);
    EXPECT_EQ(b.Pixel(2, 1), kOpaqueRed);
    EXPECT_EQ(b.Pixel(0, 0), kOpaqueGreen);
    EXPECT_EQ(b.Pixel(1, 0), kOpaqueRed);
    EXPECT_EQ(b.Pixel(2, 0), kOpaqueGreen);
    // Codes cut short fail and leave the bitmap empty.
    const std::vector<uint8_t> cut = MakeBmp(40, 3, 2, 8, 1, palette, {3, 0, 0, 0, 0, 9, 1}, 2);
    TBitmap32 out(2, 2);
    EXPECT_THROW(LoadPictureFromMemory(cut.data(), cut.size(), out), EPictureFormatError);
    EXPECT_TRUE(out.Empty());
}

TEST(Bmp, DamagedFilesAreNoPictures) {
    // Pixel data cut short.
    EXPECT_THROW(Load(MakeBmp(40, 3, 2, 24, 0, {}, std::vector<uint8_t>(20))), EPictureFormatError);
    // A forged size with a few bytes of data: refused before allocation.
    EXPECT_THROW(Load(MakeBmp(40, 60000, 60000, 24, 0, {}, std::vector<uint8_t>(16))), EPictureFormatError);
    EXPECT_THROW(Load(MakeBmp(40, 1 << 20, 1 << 10, 8, 1, {}, {0, 1})), EPictureFormatError);
    // Unsupported forms.
    EXPECT_THROW(Load(MakeBmp(40, 1, 1, 24, 4, {}, std::vector<uint8_t>(16))), EPictureFormatError);
    EXPECT_THROW(Load(MakeBmp(40, 1, 1, 7, 0, {}, std::vector<uint8_t>(16))), EPictureFormatError);
    EXPECT_THROW(Load(MakeBmp(40, 0, 1, 24, 0, {}, std::vector<uint8_t>(16))), EPictureFormatError);
    std::vector<uint8_t> header = {'B', 'M', 1, 2, 3};
    EXPECT_THROW(Load(header), EPictureFormatError);
}

TEST(Bmp, SaveWritesTwentyFourBitBottomUp) {
    TTempDir dir;
    TBitmap32 pic(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) pic.SetPixel(x, y, Color32(uint8_t(x * 50), uint8_t(y * 100), 77, 0x12));
    const std::string path = dir / "out.bmp";
    SaveBmpFile(pic, path);
    const std::string file = ReadWholeFile(path);
    const size_t stride = 16;  // 15 bytes padded to 16
    ASSERT_EQ(file.size(), 54 + stride * 3);
    EXPECT_EQ(file.substr(0, 2), "BM");
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 | uint32_t(uint8_t(file[at + 2])) << 16 | uint32_t(uint8_t(file[at + 3])) << 24; };
    EXPECT_EQ(u32(2), file.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 5u);
    EXPECT_EQ(u32(22), 3u);  // positive: bottom-up
    EXPECT_EQ(uint8_t(file[28]), 24);
    EXPECT_EQ(u32(30), 0u);
    // The first stored row is the bottom row (y = 2): pixel (1, 2) = r 50, g 200, b 77.
    EXPECT_EQ(uint8_t(file[54 + 3]), 77);
    EXPECT_EQ(uint8_t(file[54 + 4]), 200);
    EXPECT_EQ(uint8_t(file[54 + 5]), 50);

    TBitmap32 back;
    LoadPictureFile(path, back);
    ASSERT_EQ(back.Width(), 5);
    ASSERT_EQ(back.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back.Pixel(x, y), (pic.Pixel(x, y) & 0xFFFFFF) | 0xFF000000u);
}

TEST(Bmp, SaveReplacesSafely) {
    TTempDir dir;
    const std::string path = dir / "w.bmp";
    WriteWholeFile(path, "old");
    TBitmap32 pic(4, 4);
    SaveBmpFile(pic, path);
    EXPECT_NE(ReadWholeFile(path), "old");
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) ++files, (void)e;
    EXPECT_EQ(files, 1);
    EXPECT_THROW(SaveBmpFile(pic, dir / "missing/w.bmp"), EInOutError);
    EXPECT_THROW(SaveBmpFile(pic, dir.Path().string()), EInOutError);
}

TEST(Gif, FirstFrameOnItsScreen) {
    for (bool interlace : {false, true}) {
        TBitmap32 b = Load(MakeGif(interlace));
        ASSERT_EQ(b.Width(), 8) << interlace;
        ASSERT_EQ(b.Height(), 6);
        EXPECT_EQ(b.Pixel(0, 0), kOpaqueWhite) << "background outside the frame";
        EXPECT_EQ(b.Pixel(2, 1), kOpaqueRed);
        EXPECT_EQ(b.Pixel(2, 2), kOpaqueGreen);
        EXPECT_EQ(b.Pixel(3, 2), kOpaqueWhite) << "transparent index shows the background";
        EXPECT_EQ(b.Pixel(3, 3), kOpaqueGreen);
        EXPECT_EQ(b.Pixel(4, 3), kOpaqueWhite);
        EXPECT_EQ(b.Pixel(5, 3), kOpaqueRed);
        EXPECT_EQ(b.Pixel(7, 5), kOpaqueWhite) << "the second frame is not drawn";
    }
}

TEST(Gif, DamagedGifsAreNoPictures) {
    const std::vector<uint8_t> good = MakeGif(false);
    for (size_t cut = 0; cut < good.size() - 1; ++cut) {
        std::vector<uint8_t> part(good.begin(), good.begin() + long(cut));
        TBitmap32 out;
        try {
            LoadPictureFromMemory(part.data(), part.size(), out);
            // giflib may stop decoding once the first frame is complete.
        } catch (const EPictureFormatError&) {
            EXPECT_TRUE(out.Empty());
        }
    }
    std::vector<uint8_t> forged = good;
    forged[6] = 0xFF, forged[7] = 0xFF, forged[8] = 0xFF, forged[9] = 0xFF;  // 65535 x 65535 screen
    EXPECT_THROW(Load(forged), EPictureFormatError);
}

TEST(PictureLoader, ByContentNotByName) {
    TTempDir dir;
    TBitmap32 pic(10, 10);
    pic.Clear(Color32(10, 200, 30));
    const std::vector<uint8_t> jpeg = EncodeJpeg(pic, 90);
    WriteWholeFile(dir / "photo.bmp", std::string(jpeg.begin(), jpeg.end()));
    TBitmap32 out;
    LoadPictureFile(dir / "photo.bmp", out);
    EXPECT_EQ(out.Width(), 10);
    EXPECT_NEAR(GreenOf(out.Pixel(5, 5)), 200, 4);
    const std::vector<uint8_t> gif = MakeGif(false);
    WriteWholeFile(dir / "anim.jpg", std::string(gif.begin(), gif.end()));
    LoadPictureFile(dir / "anim.jpg", out);
    EXPECT_EQ(out.Width(), 8);
    EXPECT_EQ(DetectPictureFormat(jpeg.data(), jpeg.size()), TPictureFormat::Jpeg);
    EXPECT_EQ(DetectPictureFormat(gif.data(), gif.size()), TPictureFormat::Gif);
}

TEST(PictureLoader, ErrorsTellNoPictureFromIOErrors) {
    TTempDir dir;
    TBitmap32 out(3, 3);
    EXPECT_THROW(LoadPictureFile(dir / "missing.jpg", out), EInOutError);
    EXPECT_TRUE(out.Empty());
    EXPECT_THROW(LoadPictureFile(dir.Path().string(), out), EInOutError);
    WriteWholeFile(dir / "text.jpg", "This is no picture at all.");
    try {
        LoadPictureFile(dir / "text.jpg", out);
        FAIL();
    } catch (const EInOutError&) {
        FAIL() << "no I/O error";
    } catch (const EPictureFormatError&) {
    }
    WriteWholeFile(dir / "empty.jpg", "");
    EXPECT_THROW(LoadPictureFile(dir / "empty.jpg", out), EPictureFormatError);
    // A damaged JPEG is no picture either.
    TBitmap32 pic(50, 50);
    std::vector<uint8_t> jpeg = EncodeJpeg(pic, 90);
    jpeg.resize(jpeg.size() - 40);
    EXPECT_THROW(LoadPictureFromMemory(jpeg.data(), jpeg.size(), out), EPictureFormatError);
}

// A header that declares more pixels than its data can describe is damaged:
// refused before anything of its size is allocated. Data that can hold its
// picture still loads, however large.
TEST(PictureLimits, HeadersLargerThanTheirDataAreDamaged) {
    const std::vector<uint8_t> palette(1024, 0);
    std::vector<uint8_t> rows;  // 3000 x 2000 in full runs of 200 pixels
    for (int y = 0; y < 2000; ++y) {
        for (int x = 0; x < 15; ++x) rows.insert(rows.end(), {200, 1});
        rows.insert(rows.end(), {0, 0});
    }
    rows.insert(rows.end(), {0, 1});
    const auto filledGif = [](int w, int h) {
        return TGifBuilder(w, h, {{0, 0, 0}, {255, 255, 255}})
            .Image(0, 0, w, h, std::vector<uint8_t>(size_t(w) * size_t(h), 1))
            .Bytes();
    };
    const auto emptyScreenGif = [](int w, int h) {
        return TGifBuilder(w, h, {{0, 0, 0}, {255, 255, 255}}).Image(0, 0, 1, 1, {1}).Bytes();
    };
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        int width;  // 0: refused as damaged
    };
    const Row rows_[] = {
        {"RLE8 of 16384 x 16384 holding only its end", MakeBmp(40, 16384, 16384, 8, 1, palette, {0, 1}), 0},
        {"RLE4 of 8192 x 8192 holding one run", MakeBmp(40, 8192, 8192, 4, 2, {}, {255, 0x11, 0, 1}), 0},
        {"GIF screen of 16384 x 16384 around one pixel", emptyScreenGif(16384, 16384), 0},
        {"GIF screen of 5000 x 4000 around one pixel", emptyScreenGif(5000, 4000), 0},
        {"RLE8 of 3000 x 2000 in runs", MakeBmp(40, 3000, 2000, 8, 1, palette, rows), 3000},
        {"GIF of 3000 x 2000 filled", filledGif(3000, 2000), 3000},
        {"GIF screen of 2048 x 2048 around one pixel", emptyScreenGif(2048, 2048), 2048},
    };
    for (const Row& r : rows_) {
        SCOPED_TRACE(r.name);
        const int64_t before = PixelBytesInUse();
        TBitmap32 out;
        if (r.width == 0) {
            try {
                LoadPictureFromMemory(r.bytes.data(), r.bytes.size(), out);
                ADD_FAILURE() << "loaded";
            } catch (const EPictureFormatError& e) {
                EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
            }
            EXPECT_TRUE(out.Empty());
            EXPECT_EQ(PixelBytesInUse(), before);
        } else {
            LoadPictureFromMemory(r.bytes.data(), r.bytes.size(), out);
            EXPECT_EQ(out.Width(), r.width);
        }
    }
}

// Every picture the program holds counts against one budget: a reader
// refuses a picture that would not fit what is left, whichever window or
// reader holds the rest, and takes it again once memory is given back.
TEST(PictureLimits, OneBudgetForTheWholeProgram) {
    const int64_t saved = PixelBudgetBytes();
    const std::vector<uint8_t> bmp = MakeBmp(40, 300, 300, 24, 0, {}, std::vector<uint8_t>(900 * 300));
    SetPixelBudgetBytes(PixelBytesInUse() + 1000000);  // room for two 300 x 300 pictures (360,000 bytes each)
    {
        TBitmap32 first = Load(bmp);
        const int64_t held = PixelBytesInUse();
        TBitmap32 second = Load(bmp);
        EXPECT_EQ(PixelBytesInUse(), held + 300 * 300 * 4);
        TBitmap32 third;
        EXPECT_THROW(LoadPictureFromMemory(bmp.data(), bmp.size(), third), EPictureTooLarge);
        EXPECT_FALSE(PictureSizeAllowed(300, 300));
        first = TBitmap32();
        EXPECT_NO_THROW(LoadPictureFromMemory(bmp.data(), bmp.size(), third));
        EXPECT_EQ(third.Width(), 300);
    }
    SetPixelBudgetBytes(saved);
    EXPECT_TRUE(PictureSizeAllowed(300, 300));
}
