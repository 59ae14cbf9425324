/*
 * Checks the colour and picture helpers by exact results: blending, system colours, resizing,
 * greying and saving a small JPEG. Sources are painted in flat colours, so the expected pixels can
 * be worked out by hand. The system colour function is shared by the whole program, so the test
 * that replaces it also puts the default back. The JPEG test works in a temporary folder and also
 * checks that a failed save leaves an existing target as it was.
 */
#include "JpegInspect.h"
#include "PictureLoader.h"
#include "TestSupport.h"
#include "uCreatorGraphicUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(BlendColor, DarkensTheSecondColourByPercentOfTheFirstsDarkness) {
    // The rows follow C2 - (255 - C1) * P / 100 for each channel, held to 0..255. Black at 20
    // percent takes off 51: 255 becomes 204, and 10, 100, 200 become 0, 49, 149, the first stopped
    // at 0. Over white at 100 percent the result is C1 itself, which the last row uses to read a
    // system colour.
    const struct {
        TColor C1, C2;
        int32_t P;
        TColor Result;
    } cases[] = {
        {clBlack, clWhite, 20, RGBColor(204, 204, 204)},
        {clBlack, clWhite, 100, clBlack},
        {clBlack, clWhite, 250, clBlack},  // clamped, not wrapped
        {clBlack, RGBColor(10, 100, 200), 20, RGBColor(0, 49, 149)},
        {clBlack, RGBColor(10, 100, 200), 0, RGBColor(10, 100, 200)},
        {clBlack, clWhite, INT32_MAX, clBlack},
        {clBlack, clWhite, INT32_MIN, clWhite},
        {RGBColor(255, 0, 128), clWhite, 100, RGBColor(255, 0, 128)},
        // The system highlight, resolved through the table in force.
        {clHighlight, clWhite, 100, RGBColor(10, 36, 106)},
    };
    for (const auto& c : cases) EXPECT_EQ(BlendColor(c.C1, c.C2, c.P), c.Result) << c.P;
    EXPECT_EQ(BlendChannel(0, 255, 20), 204);
    EXPECT_EQ(BlendChannel(0, 10, 20), -41);  // before clamping
}

TEST(BlendColor, SystemColoursComeFromTheInstalledFunction) {
    // Index 13 answers for clHighlight; other indexes give white, so clBtnFace below must turn
    // white too.
    SetSystemColorFunction([](int index) { return index == 13 ? RGBColor(1, 2, 3) : clWhite; });
    EXPECT_EQ(BlendColor(clHighlight, clWhite, 100), RGBColor(1, 2, 3));
    EXPECT_EQ(ColorToColor32(clBtnFace), Color32(255, 255, 255));
    // Null brings the built-in table back. Without this line, later tests would see the colours
    // made up here.
    SetSystemColorFunction(nullptr);
    EXPECT_EQ(ColorToRGB(clBtnFace), DefaultSystemColor(15));
    // A plain colour keeps its low three bytes; the top byte, here 12, is dropped.
    EXPECT_EQ(ColorToRGB(TColor(0x12345678)), 0x345678);
}

TEST(GraphicUtil, SmoothResizeFillsTheDestinationWithTheWholeSource) {
    // Left half red, right half blue: the halves must stay halves.
    TBitmap32 src(400, 300);
    src.FillRect({0, 0, 200, 300}, Color32(255, 0, 0));
    src.FillRect({200, 0, 400, 300}, Color32(0, 0, 255));
    // 80 by 60 keeps the 4:3 shape of the source and 80 by 80 does not, so the second size shows
    // what happens when the shapes differ.
    for (const auto& [w, h] : {std::pair{80, 60}, std::pair{80, 80}}) {
        TBitmap32 dst(w, h);
        SmoothResize(src, dst);
        EXPECT_EQ(dst.Width(), w);
        EXPECT_EQ(dst.Height(), h);
        EXPECT_EQ(dst.Pixel(0, 0), Color32(255, 0, 0));
        EXPECT_EQ(dst.Pixel(w - 1, h - 1), Color32(0, 0, 255));
        // Column 38 lies two pixels left of the seam at 40, clear of any blending there.
        EXPECT_EQ(dst.Pixel(w / 2 - 2, h - 1), Color32(255, 0, 0));  // squeezed, not letterboxed
    }
    TBitmap32 same(80, 80);
    StretchBitmap32(src, same);
    EXPECT_EQ(same.Pixel(79, 0), Color32(0, 0, 255));
    TBitmap32 empty;
    EXPECT_NO_THROW(SmoothResize(src, empty));
    EXPECT_NO_THROW(StretchBitmap32(TBitmap32(), same));
}

TEST(GraphicUtil, DesaturateBitmapGreysEveryPixel) {
    TBitmap32 b(2, 1);
    // The grey is the whole-number mean of the channels: (30 + 60 + 91) / 3 gives 60, and 764 / 3
    // gives 254, rounded down. Alpha stays 12 hexadecimal.
    b.SetPixel(0, 0, Color32(30, 60, 91, 0x12));
    b.SetPixel(1, 0, Color32(255, 255, 254));
    DesaturateBitmap(b);
    EXPECT_EQ(b.Pixel(0, 0), Color32(60, 60, 60, 0x12));
    EXPECT_EQ(b.Pixel(1, 0), Color32(254, 254, 254));
}

TEST(GraphicUtil, SaveResizedJpegWritesABaselineJpegOfTheSize) {
    TTempDir dir;
    TBitmap32 picture(1024, 768);
    picture.FillRect({0, 0, 512, 768}, Color32(200, 40, 40));
    SaveBmpFile(picture, dir / "preview.bmp");
    SaveResizedJpeg(dir / "preview.bmp", dir / "preview.jpg", 152, 112);
    const std::vector<uint8_t> jpeg = ReadFileBytes(dir / "preview.jpg");
    const TJpegInspection info = InspectJpeg(jpeg);
    // C0 is the marker of a baseline frame; a progressive JPEG would carry C2.
    EXPECT_EQ(info.SofMarker, 0xC0);
    EXPECT_EQ(info.Width, 152);
    EXPECT_EQ(info.Height, 112);
    EXPECT_EQ(info.Components, 3);

    // A source that does not read writes nothing; an old target stays.
    WriteWholeFile(dir / "old.jpg", "old");
    WriteWholeFile(dir / "broken.jpg", "not a picture");
    // Three failures share one target: a source that is no picture, a missing source, and a width
    // of zero. The old content must outlast them all, so the target may not be touched before
    // source and size are accepted.
    EXPECT_THROW(SaveResizedJpeg(dir / "broken.jpg", dir / "old.jpg", 152, 112), EPictureFormatError);
    EXPECT_THROW(SaveResizedJpeg(dir / "missing.jpg", dir / "old.jpg", 152, 112), EInOutError);
    EXPECT_THROW(SaveResizedJpeg(dir / "preview.bmp", dir / "old.jpg", 0, 112), EOrvaneError);
    EXPECT_EQ(ReadWholeFile(dir / "old.jpg"), "old");
    // A missing target folder is an error; it is not created.
    EXPECT_THROW(SaveResizedJpeg(dir / "preview.bmp", dir / "no/such/folder/x.jpg", 152, 112), EInOutError);
}
