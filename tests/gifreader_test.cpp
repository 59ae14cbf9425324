// The animated GIF reader: frames composed by their disposal, transparency,
// interlaced rows, local colour tables, the loop count and delays; damaged
// and oversized files refused.
#include "GifAnimationReader.h"
#include "GifBuilder.h"
#include "PictureLimits.h"
#include "PictureLoader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const TGifBuilder::TColors kGlobal = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};  // R G B W
const TGifBuilder::TColors kLocal = {{255, 255, 0}, {0, 0, 0}};                                 // Y K
// Each value is the place of that colour in kGlobal, so both have to change together. Images with
// a local table use plain numbers instead.
constexpr int R = 0, G = 1, B = 2, W = 3;

// A frame written as rows of letters, "RG.|WWB": '.' transparent (0), else
// the opaque colour of R, G, B, W, Y (yellow) or K (black).
std::string Letters(const TBitmap32& b) {
    std::string s;
    for (int y = 0; y < b.Height(); ++y) {
        if (y > 0) s += '|';
        for (int x = 0; x < b.Width(); ++x) {
            // Only exact 32-bit values match. A transparent pixel that still carries a colour, or
            // a half-transparent one, becomes '?' and fails the comparison.
            switch (b.Pixel(x, y)) {
            case 0: s += '.'; break;
            case 0xFFFF0000: s += 'R'; break;
            case 0xFF00FF00: s += 'G'; break;
            case 0xFF0000FF: s += 'B'; break;
            case 0xFFFFFFFF: s += 'W'; break;
            case 0xFFFFFF00: s += 'Y'; break;
            case 0xFF000000: s += 'K'; break;
            default: s += '?';
            }
        }
    }
    return s;
}

std::vector<uint8_t> Fill(int n, uint8_t index) { return std::vector<uint8_t>(size_t(n), index); }

// Frames holds one picture for each image in the file, as the whole screen looks at that moment,
// and Delays holds the matching times in hundredths of a second.
struct TReaderCase {
    const char* Name;
    std::function<void(TGifBuilder&)> Write;  // on a 3 x 2 screen with the global table
    std::vector<std::string> Frames;
    std::vector<int> Delays;
    // A file without a loop extension is reported as -1, which keeps it apart from 0, loop for
    // ever.
    int LoopCount = -1;
};

}  // namespace

TEST(GifAnimationReader, ComposesFramesAsAViewerShowsThem) {
    const TReaderCase cases[] = {
        {"one image, no control", [](TGifBuilder& g) { g.Image(0, 0, 3, 2, {R, G, B, W, W, R}); }, {"RGB|WWR"}, {0}},
        {"screen starts transparent around a small image",
         [](TGifBuilder& g) { g.Control(DISPOSAL_UNSPECIFIED, 5).Image(1, 1, 2, 1, {G, B}); }, {"...|.GB"}, {5}},
        {"keep: the next image draws over it",
         [](TGifBuilder& g) {
             g.Control(DISPOSE_DO_NOT, 10).Image(0, 0, 3, 2, Fill(6, R));
             g.Control(DISPOSE_DO_NOT, 20).Image(1, 0, 1, 1, {G});
         },
         {"RRR|RRR", "RGR|RRR"}, {10, 20}},
        {"unspecified disposal leaves the image too",
         [](TGifBuilder& g) {
             // No control extension is written here, so both delays are 0 as well.
             g.Image(0, 0, 3, 2, Fill(6, W));
             g.Image(2, 1, 1, 1, {B});
         },
         {"WWW|WWW", "WWW|WWB"}, {0, 0}},
        {"background: its rectangle cleared before the next",
         [](TGifBuilder& g) {
             g.Control(DISPOSE_DO_NOT, 1).Image(0, 0, 3, 2, Fill(6, W));
             // Disposal takes effect only after its own frame was shown, so the red pixels are
             // still in the second picture. Before the third they become transparent; the white of
             // the first image does not come back.
             g.Control(DISPOSE_BACKGROUND, 2).Image(0, 0, 2, 1, {R, R});
             g.Control(DISPOSE_DO_NOT, 3).Image(2, 1, 1, 1, {B});
         },
         {"WWW|WWW", "RRW|WWW", "..W|WWB"}, {1, 2, 3}},
        {"previous: its rectangle restored before the next",
         [](TGifBuilder& g) {
             g.Control(DISPOSE_DO_NOT, 0).Image(0, 0, 3, 2, Fill(6, W));
             // Unlike the background case, the white pixels under the red 2 x 2 block return
             // before the third image is drawn.
             g.Control(DISPOSE_PREVIOUS, 0).Image(0, 0, 2, 2, {R, R, R, R});
             g.Control(DISPOSE_DO_NOT, 0).Image(2, 1, 1, 1, {G});
         },
         {"WWW|WWW", "RRW|RRW", "WWW|WWG"}, {0, 0, 0}},
        {"previous on the first image restores the empty screen",
         [](TGifBuilder& g) {
             // Nothing was drawn before this image, so what gets restored is a fully transparent
             // screen. Of the second picture only the one red pixel is left.
             g.Control(DISPOSE_PREVIOUS, 0).Image(0, 0, 3, 2, Fill(6, B));
             g.Image(0, 0, 1, 1, {R});
         },
         {"BBB|BBB", "R..|..."}, {0, 0}},
        {"transparent index shows what lies below",
         [](TGifBuilder& g) {
             g.Image(0, 0, 3, 2, Fill(6, R));
             // B is the transparent index here. The second row B, B, W therefore keeps two red
             // pixels from below and sets only the last one to white.
             g.Control(DISPOSE_DO_NOT, 0, B).Image(0, 0, 3, 2, {G, B, G, B, B, W});
         },
         {"RRR|RRR", "GRG|RRW"}, {0, 0}},
        {"the control extension applies to the next image only",
         [](TGifBuilder& g) {
             // R is transparent for this image alone. In the next image the same index draws
             // opaque red again, and the delay falls back to 0.
             g.Control(DISPOSE_DO_NOT, 7, R).Image(0, 0, 3, 2, {R, G, R, G, R, G});
             g.Image(0, 0, 3, 1, {R, R, B});
         },
         {".G.|G.G", "RRB|G.G"}, {7, 0}},
        {"local colour tables replace the global one for their image",
         [](TGifBuilder& g) {
             // With kLocal, index 0 is yellow and 1 is black. The next image has no table of its
             // own, so its 0, 1, 2 are red, green and blue again.
             g.Image(0, 0, 3, 2, {0, 1, 0, 1, 0, 1}, false, kLocal);
             g.Image(0, 1, 3, 1, {0, 1, 2});
         },
         {"YKY|KYK", "YKY|RGB"}, {0, 0}},
        {"images reaching past the screen are clipped",
         [](TGifBuilder& g) { g.Image(2, 1, 3, 3, Fill(9, G)); }, {"...|..G"}, {0}},
        {"loop for ever", [](TGifBuilder& g) { g.Loop(0).Image(0, 0, 3, 2, Fill(6, W)); }, {"WWW|WWW"}, {0}, 0},
        {"three loops", [](TGifBuilder& g) { g.Loop(3).Image(0, 0, 3, 2, Fill(6, W)); }, {"WWW|WWW"}, {0}, 3},
    };
    for (const TReaderCase& c : cases) {
        TGifBuilder builder(3, 2, kGlobal, W);
        c.Write(builder);
        const std::vector<uint8_t> bytes = builder.Bytes();
        TGifAnimation anim;
        DecodeGifAnimation(bytes.data(), bytes.size(), anim);
        EXPECT_EQ(anim.Width, 3) << c.Name;
        EXPECT_EQ(anim.Height, 2) << c.Name;
        EXPECT_EQ(anim.LoopCount, c.LoopCount) << c.Name;
        std::vector<std::string> frames;
        std::vector<int> delays;
        // The pictures and delays are collected first, so a wrong number of frames shows up as a
        // failed comparison and not as an access past the end.
        for (const TGifAnimationFrame& f : anim.Frames) frames.push_back(Letters(f.Picture)), delays.push_back(f.DelayCs);
        EXPECT_EQ(frames, c.Frames) << c.Name;
        EXPECT_EQ(delays, c.Delays) << c.Name;
    }
}

TEST(GifAnimationReader, InterlacedRowsComeInDisplayOrder) {
    // Nine rows touch all four passes (rows 0 and 8; 4; 2 and 6; 1, 3, 5, 7).
    const uint8_t rows[9] = {R, G, B, W, R, G, B, W, R};
    std::vector<uint8_t> indices;
    // Both pixels of a row have the same colour, so the letters tell where each row ended up.
    for (uint8_t r : rows) indices.insert(indices.end(), 2, r);
    for (bool interlace : {false, true}) {
        TGifBuilder builder(2, 9, kGlobal);
        // The indexes are given in display order both times, and the flag changes only the order
        // in which the rows are stored.
        builder.Image(0, 0, 2, 9, indices, interlace);
        const std::vector<uint8_t> bytes = builder.Bytes();
        TGifAnimation anim;
        DecodeGifAnimation(bytes.data(), bytes.size(), anim);
        ASSERT_EQ(anim.Frames.size(), 1u);
        // Interlaced rows are stored as 0, 8, 4, 2, 6, 1, 3, 5, 7. A reader that did not put them
        // back in place would show RR|RR|RR|BB|BB|GG|WW|GG|WW.
        EXPECT_EQ(Letters(anim.Frames[0].Picture), "RR|GG|BB|WW|RR|GG|BB|WW|RR") << interlace;
    }
}

TEST(GifAnimationReader, AFileWithoutItsTrailerKeepsItsImages) {
    TGifBuilder builder(3, 2, kGlobal);
    builder.Image(0, 0, 3, 2, Fill(6, R)).Image(0, 0, 1, 1, {G});
    std::vector<uint8_t> bytes = builder.Bytes();
    // This makes sure that the byte removed next is the trailer and not the end of the image data.
    ASSERT_EQ(bytes.back(), ';');
    bytes.pop_back();
    TGifAnimation anim;
    DecodeGifAnimation(bytes.data(), bytes.size(), anim);
    EXPECT_EQ(anim.Frames.size(), 2u);
}

TEST(GifAnimationReader, DamagedFilesAreRefusedCleanly) {
    TGifBuilder builder(3, 2, kGlobal);
    builder.Loop(0).Control(DISPOSE_DO_NOT, 4, B).Image(0, 0, 3, 2, Fill(6, R));
    // Between them the two images use the loop and control extensions, a transparent index, a
    // local table and interlacing, so the cuts below fall inside each of these blocks.
    builder.Control(DISPOSE_PREVIOUS, 4).Image(1, 0, 2, 2, {G, B, W, R}, true, kLocal);
    const std::vector<uint8_t> good = builder.Bytes();
    // Every cut either fails with nothing decoded or (ending right after an
    // image) keeps the whole images before it.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<uint8_t> part(good.begin(), good.begin() + long(cut));
        TGifAnimation anim;
        try {
            DecodeGifAnimation(part.data(), part.size(), anim);
            // Returning without an exception is a promise that at least one frame was decoded.
            EXPECT_FALSE(anim.Frames.empty()) << cut;
        } catch (const EPictureFormatError&) {
            // A failure leaves no half-filled result: the frames are gone and the width is back at
            // 0. An exception of another type is not caught here and fails the test.
            EXPECT_TRUE(anim.Frames.empty()) << cut;
            EXPECT_EQ(anim.Width, 0) << cut;
        }
    }
    // The helper checks the exception itself and returns whether the animation stayed empty, so
    // each call below tests both.
    const auto refused = [](std::vector<uint8_t> bytes) {
        TGifAnimation anim;
        EXPECT_THROW(DecodeGifAnimation(bytes.data(), bytes.size(), anim), EPictureFormatError);
        return anim.Frames.empty();
    };
    EXPECT_TRUE(refused({}));
    // A correct signature with no screen description after it.
    EXPECT_TRUE(refused({'G', 'I', 'F', '8', '9', 'a'}));
    // These 14 bytes are enough for the signature and the screen description, so only the wrong
    // signature can be the reason for the refusal.
    EXPECT_TRUE(refused({'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f', 0, 0, 0, 0, 0}));
    // A screen and a colour table without any image do not make an animation.
    TGifBuilder noImage(3, 2, kGlobal);
    EXPECT_TRUE(refused(noImage.Bytes()));
    // There is neither a global nor a local table, so the indexes of the image have no colours.
    TGifBuilder noColours(3, 2);
    noColours.Image(0, 0, 3, 2, Fill(6, 0));
    EXPECT_TRUE(refused(noColours.Bytes()));
    // LZW data that is not LZW.
    std::vector<uint8_t> scrambled = good;
    // This changes the eleven bytes before the last one and leaves the trailer as it was.
    for (size_t i = scrambled.size() - 12; i < scrambled.size() - 1; ++i) scrambled[i] ^= 0x5A;
    TGifAnimation anim;
    // Altered data may still happen to decode, so both outcomes are accepted. Only a refusal has a
    // condition: it must leave no frames.
    try {
        DecodeGifAnimation(scrambled.data(), scrambled.size(), anim);
    } catch (const EPictureFormatError&) {
        EXPECT_TRUE(anim.Frames.empty());
    }
}

TEST(GifAnimationReader, SizesBeyondThePictureLimitAreRefused) {
    // A forged 65535 x 65535 screen.
    TGifBuilder big(65535, 65535, kGlobal);
    // The image is a single pixel, so the refusal can come only from the size of the screen,
    // 4,294,836,225 pixels.
    big.Image(0, 0, 1, 1, {R});
    const std::vector<uint8_t> bytes = big.Bytes();
    TGifAnimation anim;
    EXPECT_THROW(DecodeGifAnimation(bytes.data(), bytes.size(), anim), EPictureFormatError);
    EXPECT_TRUE(anim.Frames.empty());

    // All composed frames together: 4 frames of 5 x 5 fit 100 pixels, 5 do not.
    const int64_t saved = MaxPicturePixels();
    SetMaxPicturePixels(100);
    // The limit itself is still allowed: 4 x 25 is exactly 100, while 5 x 25 is 125. The images
    // are one pixel each, so it is the composed screens that count.
    for (int frames : {4, 5}) {
        TGifBuilder g(5, 5, kGlobal);
        for (int i = 0; i < frames; ++i) g.Image(0, 0, 1, 1, {uint8_t(i % 4)});
        const std::vector<uint8_t> b = g.Bytes();
        TGifAnimation a;
        if (frames == 4) {
            DecodeGifAnimation(b.data(), b.size(), a);
            EXPECT_EQ(a.Frames.size(), 4u);
        } else {
            EXPECT_THROW(DecodeGifAnimation(b.data(), b.size(), a), EPictureFormatError);
            // The frames that would have fitted are not kept either.
            EXPECT_TRUE(a.Frames.empty());
        }
    }
    // One image larger than the limit, on a small screen.
    TGifBuilder wide(5, 5, kGlobal);
    // The screen has only 25 pixels and clipping would leave 5 of this row. The refusal shows that
    // the image's own 101 pixels are measured, not the part that is visible.
    wide.Image(0, 0, 101, 1, Fill(101, G));
    const std::vector<uint8_t> w = wide.Bytes();
    EXPECT_THROW(DecodeGifAnimation(w.data(), w.size(), anim), EPictureFormatError);
    SetMaxPicturePixels(saved);
}

TEST(GifAnimationReader, TooManyFramesAreRefused) {
    TGifBuilder g(1, 1, kGlobal);
    // The <= writes one image more than kMaxGifFrames. The 1 x 1 screen keeps the pixel total as
    // small as possible, so the test is about the count.
    for (int i = 0; i <= kMaxGifFrames; ++i) g.Image(0, 0, 1, 1, {R});
    const std::vector<uint8_t> bytes = g.Bytes();
    TGifAnimation anim;
    EXPECT_THROW(DecodeGifAnimation(bytes.data(), bytes.size(), anim), EPictureFormatError);
    EXPECT_TRUE(anim.Frames.empty());
}

TEST(GifAnimationReader, FilesAreReadOrReportedAsInputErrors) {
    TTempDir dir;
    TGifBuilder g(3, 2, kGlobal);
    g.Image(0, 0, 3, 2, Fill(6, B));
    const std::vector<uint8_t> bytes = g.Bytes();
    WriteWholeFile(dir / "a.gif", std::string(bytes.begin(), bytes.end()));
    TGifAnimation anim;
    LoadGifAnimation(dir / "a.gif", anim);
    // at() throws when there is no frame, where [] would read past the end.
    EXPECT_EQ(Letters(anim.Frames.at(0).Picture), "BBB|BBB");
    // A file that cannot be read raises EInOutError, not the EPictureFormatError of damaged
    // content, so a caller can tell the two apart.
    EXPECT_THROW(LoadGifAnimation(dir / "missing.gif", anim), EInOutError);
    // The blue frame of a.gif was still in anim before this call; a failed load does not leave the
    // earlier animation behind.
    EXPECT_TRUE(anim.Frames.empty());
    // A directory exists but cannot be read as a file, and it is reported in the same way as a
    // missing one.
    EXPECT_THROW(LoadGifAnimation(dir.Path().string(), anim), EInOutError);
}
