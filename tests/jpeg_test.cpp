// JPEG writing (baseline, 24-bit, the quality given) and reading (from
// memory, straight into the bitmap, grayscale and CMYK, damaged data).
#include "Errors.h"
#include "Jpeg.h"
#include "JpegForge.h"
#include "JpegInspect.h"
#include "PictureLimits.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

TBitmap32 Gradient(int w, int h) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 255 / std::max(1, w - 1)), uint8_t(y * 255 / std::max(1, h - 1)), 128, 0));
    return b;
}

int MaxChannelDiff(const TBitmap32& a, const TBitmap32& b) {
    int m = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
            m = std::max({m, std::abs(RedOf(p) - RedOf(q)), std::abs(GreenOf(p) - GreenOf(q)), std::abs(BlueOf(p) - BlueOf(q))});
        }
    return m;
}

// A photo-like picture: a gradient with noise, so that its JPEG has the
// size of a real one (a 256 x 256 picture at quality 90 takes about 22 KB).
TBitmap32 Noisy(int w, int h) {
    TBitmap32 b = Gradient(w, h);
    std::mt19937 rng(5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor32 p = b.Pixel(x, y);
            const int n = int(rng() % 48);
            b.SetPixel(x, y, Color32(uint8_t((RedOf(p) + n) & 255), uint8_t((GreenOf(p) + n) & 255), uint8_t(BlueOf(p) ^ n)));
        }
    return b;
}

}  // namespace

TEST(Jpeg, EncodesBaselineColourAtTheQualityGiven) {
    const TBitmap32 pic = Gradient(123, 77);
    for (int quality : {90, 50}) {
        const std::vector<uint8_t> j = EncodeJpeg(pic, quality);
        const TJpegInspection info = InspectJpeg(j);
        EXPECT_EQ(info.SofMarker, 0xC0) << "baseline SOF0 expected";
        EXPECT_EQ(info.Width, 123);
        EXPECT_EQ(info.Height, 77);
        EXPECT_EQ(info.Components, 3);
        EXPECT_EQ(info.Precision, 8);
        ASSERT_TRUE(info.HasQuant[0] && info.HasQuant[1]);
        EXPECT_EQ(info.Quant[0], ExpectedQuantTable(0, quality)) << "quality " << quality;
        EXPECT_EQ(info.Quant[1], ExpectedQuantTable(1, quality)) << "quality " << quality;
        for (uint8_t m : info.Markers) EXPECT_NE(m, 0xC2) << "no progressive frame";
        EXPECT_EQ(j[j.size() - 2], 0xFF);
        EXPECT_EQ(j[j.size() - 1], 0xD9);  // EOI
    }
}

TEST(Jpeg, QualityIsClamped) {
    const TBitmap32 pic = Gradient(16, 16);
    EXPECT_EQ(InspectJpeg(EncodeJpeg(pic, 0)).Quant[0], ExpectedQuantTable(0, 1));
    EXPECT_EQ(InspectJpeg(EncodeJpeg(pic, 500)).Quant[0], ExpectedQuantTable(0, 100));
}

TEST(Jpeg, RoundTripKeepsThePictureAndSetsTheFourthByte) {
    const TBitmap32 pic = Gradient(200, 150);
    TBitmap32 back;
    DecodeJpeg(EncodeJpeg(pic, 90), back);
    ASSERT_EQ(back.Width(), 200);
    ASSERT_EQ(back.Height(), 150);
    EXPECT_LE(MaxChannelDiff(pic, back), 12);
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x) ASSERT_EQ(AlphaOf(back.Pixel(x, y)), 0xFF);
}

TEST(Jpeg, ReducedDecodingKeepsAtLeastTheSizeAskedFor) {
    const std::vector<uint8_t> jpeg = EncodeJpeg(Gradient(1921, 1080), 90);
    struct TCase {
        int MinW, MinH, W, H;
    };
    // The largest of 1/8, 1/4 and 1/2 that keeps the size (sides rounded
    // up), else the whole picture.
    for (const TCase c : {TCase{80, 60, 241, 135}, TCase{300, 100, 481, 270}, TCase{500, 300, 961, 540},
                          TCase{1000, 60, 1921, 1080}, TCase{0, 0, 1921, 1080}}) {
        TBitmap32 out;
        DecodeJpegScaled(jpeg.data(), jpeg.size(), c.MinW, c.MinH, out);
        EXPECT_EQ(out.Width(), c.W) << c.MinW;
        EXPECT_EQ(out.Height(), c.H) << c.MinW;
    }
    // The reduced picture is the whole picture, made smaller.
    TBitmap32 small, whole;
    DecodeJpegScaled(jpeg.data(), jpeg.size(), 80, 60, small);
    DecodeJpeg(jpeg, whole);
    TBitmap32 shrunk(small.Width(), small.Height());
    whole.StretchSmoothTo(shrunk, shrunk.BoundsRect());
    EXPECT_LE(MaxChannelDiff(small, shrunk), 12);
    // Damage fails as it does at full size.
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + ptrdiff_t(jpeg.size() / 2));
    EXPECT_THROW(DecodeJpegScaled(cut.data(), cut.size(), 80, 60, small), EOrvaneError);
    EXPECT_TRUE(small.Empty());
}

TEST(Jpeg, OddSizesAndOnePixel) {
    for (auto [w, h] : {std::pair{1, 1}, {17, 1}, {1, 33}, {15, 17}}) {
        TBitmap32 pic(w, h);
        pic.Clear(Color32(200, 30, 60));
        TBitmap32 back;
        DecodeJpeg(EncodeJpeg(pic, 90), back);
        EXPECT_EQ(back.Width(), w);
        EXPECT_EQ(back.Height(), h);
        EXPECT_LE(MaxChannelDiff(pic, back), 8);
    }
}

TEST(Jpeg, EmptyBitmapCannotBeEncoded) {
    TBitmap32 empty;
    EXPECT_THROW(EncodeJpeg(empty, 90), EOrvaneError);
    TBitmap32 noWidth(0, 10);
    EXPECT_THROW(EncodeJpeg(noWidth, 90), EOrvaneError);
}

TEST(Jpeg, DecodesGrayscale) {
    std::vector<uint8_t> g(32 * 16);
    for (size_t i = 0; i < g.size(); ++i) g[i] = uint8_t(i % 32 * 8);
    TBitmap32 out;
    DecodeJpeg(MakeJpeg(32, 16, 1, g), out);
    ASSERT_EQ(out.Width(), 32);
    ASSERT_EQ(out.Height(), 16);
    const TColor32 p = out.Pixel(20, 5);
    EXPECT_NEAR(RedOf(p), 160, 4);
    EXPECT_EQ(RedOf(p), GreenOf(p));
    EXPECT_EQ(GreenOf(p), BlueOf(p));
    EXPECT_EQ(AlphaOf(p), 0xFF);
}

TEST(Jpeg, DecodesAdobeCmyk) {
    // Photoshop-style CMYK (values stored inverted, Adobe marker): pure red is
    // C 0, M 255, Y 255, K 0, stored as 255, 0, 0, 255.
    std::vector<uint8_t> s;
    for (int i = 0; i < 16 * 16; ++i) s.insert(s.end(), {255, 0, 0, 255});
    const std::vector<uint8_t> j = MakeJpeg(16, 16, 4, s);
    EXPECT_EQ(InspectJpeg(j).Components, 4);
    TBitmap32 out;
    DecodeJpeg(j, out);
    ASSERT_EQ(out.Width(), 16);
    const TColor32 p = out.Pixel(8, 8);
    EXPECT_GE(RedOf(p), 245);
    EXPECT_LE(GreenOf(p), 10);
    EXPECT_LE(BlueOf(p), 10);
    EXPECT_EQ(AlphaOf(p), 0xFF);
}

TEST(Jpeg, DecodesProgressive) {
    std::vector<uint8_t> rgb(40 * 30 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 250, rgb[i + 1] = 120, rgb[i + 2] = 10;
    const std::vector<uint8_t> j = MakeJpeg(40, 30, 3, rgb, true);
    EXPECT_EQ(InspectJpeg(j).SofMarker, 0xC2);
    EXPECT_TRUE(ReadJpegInfo(j.data(), j.size()).Progressive);
    TBitmap32 out;
    DecodeJpeg(j, out);
    EXPECT_NEAR(RedOf(out.Pixel(3, 3)), 250, 4);
    EXPECT_NEAR(GreenOf(out.Pixel(3, 3)), 120, 4);
}

TEST(Jpeg, ReadsTheHeaderOnly) {
    const std::vector<uint8_t> j = EncodeJpeg(Gradient(321, 123), 50);
    const TJpegInfo info = ReadJpegInfo(j.data(), j.size());
    EXPECT_EQ(info.Width, 321);
    EXPECT_EQ(info.Height, 123);
    EXPECT_EQ(info.Components, 3);
    EXPECT_FALSE(info.Progressive);
}

TEST(Jpeg, DamagedDataRaisesAndLeavesTheBitmapEmpty) {
    const std::vector<uint8_t> good = EncodeJpeg(Gradient(64, 64), 90);
    TBitmap32 out(5, 5);
    // Empty, garbage, no SOI.
    EXPECT_THROW(DecodeJpeg(nullptr, 0, out), EOrvaneError);
    EXPECT_TRUE(out.Empty());
    const uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_THROW(DecodeJpeg(garbage, sizeof garbage, out), EOrvaneError);
    // Cut short at many places: never a crash, always an error.
    for (size_t cut = 0; cut < good.size() - 2; cut += 7) {
        out.SetSize(3, 3);
        EXPECT_THROW(DecodeJpeg(good.data(), cut, out), EOrvaneError) << "cut at " << cut;
        EXPECT_TRUE(out.Empty());
    }
    // A frame header with a sample precision of 3 bits and one with no components.
    for (int field : {4, 9}) {
        std::vector<uint8_t> bad = good;
        for (size_t p = 2; p + 10 < bad.size(); ++p)
            if (bad[p] == 0xFF && bad[p + 1] == 0xC0) {
                bad[p + size_t(field)] = field == 4 ? 3 : 0;
                break;
            }
        EXPECT_THROW(DecodeJpeg(bad, out), EOrvaneError) << field;
    }
}

TEST(Jpeg, CorruptEntropyDataNeverCrashes) {
    std::vector<uint8_t> good = EncodeJpeg(Gradient(96, 64), 90);
    srand(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> d = good;
        for (int k = 0; k < 8; ++k) d[size_t(rand()) % d.size()] = uint8_t(rand());
        TBitmap32 out;
        try {
            DecodeJpeg(d, out);
        } catch (const EOrvaneError&) {
            EXPECT_TRUE(out.Empty());
        }
    }
}

TEST(Jpeg, AForgedSizeIsRefusedBeforeAnythingIsAllocated) {
    std::vector<uint8_t> j = EncodeJpeg(Gradient(16, 16), 90);
    ASSERT_TRUE(PatchFrameSize(j, 60000, 60000));  // 3.6e9 pixels
    TBitmap32 out;
    try {
        DecodeJpeg(j, out);
        FAIL() << "a 60000 x 60000 JPEG must be refused";
    } catch (const EOrvaneError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ReadJpegInfo(j.data(), j.size()), EOrvaneError);
    // A lowered limit applies as well.
    const std::vector<uint8_t> small = EncodeJpeg(Gradient(100, 100), 90);
    SetMaxPicturePixels(99 * 100);
    EXPECT_THROW(DecodeJpeg(small, out), EOrvaneError);
    SetMaxPicturePixels(kDefaultMaxPicturePixels);
    EXPECT_NO_THROW(DecodeJpeg(small, out));
}

// libjpeg pads a picture whose data runs out with grey and only warns: the
// header promises more rows than the data holds (a doubled height), or the
// data stops inside the scan before an end-of-image marker.
TEST(Jpeg, DataThatEndsBeforeTheLastRowIsDamaged) {
    const TBitmap32 pic = Noisy(96, 64);
    const std::vector<uint8_t> rgb = RgbSamples(pic);
    const std::vector<uint8_t> sequential = EncodeJpeg(pic, 90);
    const std::vector<uint8_t> progressive = MakeJpeg(96, 64, 3, rgb, true);
    std::vector<uint8_t> tallSequential = sequential, tallProgressive = progressive;
    ASSERT_TRUE(PatchFrameSize(tallSequential, 96, 128));
    ASSERT_TRUE(PatchFrameSize(tallProgressive, 96, 128));
    const struct {
        const char* Name;
        std::vector<uint8_t> Data;
    } cases[] = {
        {"sequential, height doubled", tallSequential},
        {"progressive, height doubled", tallProgressive},
        {"sequential, cut inside the scan", CutInsideTheScan(sequential)},
        {"progressive, cut inside the last scan", CutInsideTheScan(progressive)},
    };
    for (const auto& c : cases) {
        TBitmap32 out(4, 4);
        EXPECT_THROW(DecodeJpeg(c.Data, out), EOrvaneError) << c.Name;
        EXPECT_TRUE(out.Empty()) << c.Name;
    }
    // The intact files still decode.
    TBitmap32 out;
    EXPECT_NO_THROW(DecodeJpeg(sequential, out));
    EXPECT_NO_THROW(DecodeJpeg(progressive, out));
}

// Every 8 x 8 block of a JPEG costs at least one bit: a 22 KB file whose
// header says 16384 x 16384 cannot be intact. It fails from its header, at
// the cost of a small file, never at the cost of the picture it declares.
TEST(Jpeg, ASizeTheDataCannotFillFailsBeforeItCostsMemory) {
    const TBitmap32 pic = Noisy(256, 256);
    const std::vector<uint8_t> rgb = RgbSamples(pic);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "sequential");
        std::vector<uint8_t> j = progressive ? MakeJpeg(256, 256, 3, rgb, true) : EncodeJpeg(pic, 90);
        EXPECT_LT(j.size(), 50000u);
        ASSERT_TRUE(PatchFrameSize(j, 16384, 16384));
        try {
            ReadJpegInfo(j.data(), j.size());
            ADD_FAILURE() << "the header of a 16384 x 16384 picture in " << j.size() << " bytes must fail";
        } catch (const EOrvaneError& e) {
            EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("16384 x 16384"), std::string::npos) << e.what();
        }
        const auto [code, peakMb] = RunInChild([&j] {
            TBitmap32 out;
            try {
                DecodeJpeg(j, out);
            } catch (const EOrvaneError&) {
                return out.Empty() ? 0 : 2;
            }
            return 1;
        });
        EXPECT_EQ(code, 0) << "refused, nothing left in the bitmap";
        EXPECT_LT(peakMb, 256);
    }
    // A flat picture, the smallest a real file of its size gets, still loads.
    for (int components : {1, 3}) {
        const std::vector<uint8_t> flat(size_t(1024 * 1024 * components), 77);
        for (bool progressive : {false, true}) {
            TBitmap32 out;
            EXPECT_NO_THROW(DecodeJpeg(MakeJpeg(1024, 1024, components, flat, progressive), out))
                << components << " components, " << (progressive ? "progressive" : "sequential");
            EXPECT_EQ(out.Width(), 1024);
        }
    }
}
