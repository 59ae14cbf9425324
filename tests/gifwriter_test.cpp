// The animated GIF writer: frames, delays, the endless loop, the closing
// transparent frame and the cropping read back; the file replaces its
// target only when finished.
#include "GifAnimationReader.h"
#include "GifAnimationWriter.h"
#include "GifDecoder.h"
#include "PictureLoader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// The tests write small drawn scenes through TGifAnimationWriter and read the file back in two
// ways. Images() gives the raw stored rectangles, which show how a frame was cropped, while
// DecodeGifAnimation gives the composed pictures, which show what a viewer sees. A writer takes
// its size first, then frames, then Finish. Until that succeeds the target path must keep its
// former content, so several tests also count the files in the folder to catch a leftover
// temporary file.
constexpr TColor32 kSky = Color32(90, 140, 220), kSea = Color32(20, 60, 120), kSun = Color32(250, 220, 60);

// A 40 x 30 scene whose sun (a 6 x 4 block) moves right by step pixels per frame.
TBitmap32 Scene(int step) {
    // FillRect takes left, top, right and bottom with the last two exclusive: step 2 puts the sun
    // on columns 7 to 12 and rows 6 to 9. The expected rectangles below depend on these numbers.
    TBitmap32 b(40, 30);
    b.Clear(kSky);
    b.FillRect({0, 20, 40, 30}, kSea);
    b.FillRect({5 + step, 6, 11 + step, 10}, kSun);
    return b;
}

std::vector<uint8_t> Bytes(const std::string& path) {
    const std::string s = ReadWholeFile(path);
    return {s.begin(), s.end()};
}

// The raw images of a file: rectangle, transparency, delay.
std::vector<TGifImage> Images(const std::vector<uint8_t>& bytes) {
    // The decoder is given only a pointer and a length, so the bytes must stay alive until the
    // loop ends. One image object is refilled on each turn and copied into the result.
    TGifDecoder d(bytes.data(), bytes.size());
    std::vector<TGifImage> out;
    for (TGifImage image; d.NextImage(image);) out.push_back(image);
    return out;
}

// Counts the direct entries of the folder without descending into subfolders.
size_t FilesIn(const fs::path& dir) { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }

}  // namespace

TEST(GifAnimationWriter, FramesDelaysAndLoopReadBack) {
    TTempDir dir;
    const std::string path = dir / "out.gif";
    TGifAnimationWriter w(path, 40, 30);
    // GIF delays are stored in hundredths of a second. The values tell cutting off from rounding:
    // 9 ms must become 0, where rounding would give 1.
    const int delaysMs[] = {100, 33, 142, 0, 9};
    for (int i = 0; i < 5; ++i) w.AddFrame(Scene(i * 3), delaysMs[i], false);
    EXPECT_EQ(w.FrameCount(), 5);
    EXPECT_FALSE(fs::exists(path)) << "nothing at the target before Finish";
    w.Finish();

    const std::vector<uint8_t> bytes = Bytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    TGifAnimation anim;
    DecodeGifAnimation(bytes.data(), bytes.size(), anim);
    EXPECT_EQ(anim.Width, 40);
    EXPECT_EQ(anim.Height, 30);
    EXPECT_EQ(anim.LoopCount, 0) << "loops for ever";
    ASSERT_EQ(anim.Frames.size(), 5u);
    const int delaysCs[] = {10, 3, 14, 0, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(anim.Frames[size_t(i)].DelayCs, delaysCs[i]) << i;
        const TBitmap32 expected = Scene(i * 3);
        // Compares the composed picture with the whole scene, so an area wrongly left out by
        // cropping shows up here. The match is exact, fourth byte included.
        for (int p = 0; p < 40 * 30; ++p)
            ASSERT_EQ(anim.Frames[size_t(i)].Picture.Bits()[p], expected.Bits()[p]) << "frame " << i << " pixel " << p;
    }
    // The writer is still in scope, so Finish itself must have removed the temporary file; the
    // destructor has not run yet.
    EXPECT_EQ(FilesIn(dir.Path()), 1u) << "no temporary file left";
}

TEST(GifAnimationWriter, FramesAreCroppedToWhatChanged) {
    TTempDir dir;
    const std::string path = dir / "crop.gif";
    TGifAnimationWriter w(path, 40, 30);
    w.AddFrame(Scene(0), 100, false);
    w.AddFrame(Scene(2), 100, false);  // the sun moves from 5..10 to 7..12
    TBitmap32 same = Scene(2);
    // A frame that differs only in this byte must count as unchanged, because the comparison is
    // about visible colour.
    same.SetPixel(0, 0, same.Pixel(0, 0) & 0x00FFFFFFu);  // only the fourth byte differs
    w.AddFrame(same, 100, false);
    TBitmap32 corner = Scene(2);
    corner.SetPixel(39, 29, kSun);
    w.AddFrame(corner, 100, false);
    w.Finish();

    const std::vector<TGifImage> images = Images(Bytes(path));
    ASSERT_EQ(images.size(), 4u);
    const auto rect = [](const TGifImage& i) { return std::vector<int>{i.Left, i.Top, i.Width, i.Height}; };
    EXPECT_EQ(rect(images[0]), (std::vector<int>{0, 0, 40, 30}));
    // The rectangle must cover both the old and the new place of the sun: columns 5 to 10 joined
    // with 7 to 12 give 5 to 12, hence left 5 and width 8. The vacated columns 5 and 6 have to be
    // repainted with sky.
    EXPECT_EQ(rect(images[1]), (std::vector<int>{5, 6, 8, 4}));
    EXPECT_EQ(rect(images[2]), (std::vector<int>{0, 0, 1, 1})) << "an unchanged frame is one pixel";
    EXPECT_EQ(images[2].Transparent, images[2].Indices[0]) << "... that lets the frame before show";
    EXPECT_EQ(images[2].DelayCs, 10);
    EXPECT_EQ(rect(images[3]), (std::vector<int>{39, 29, 1, 1}));
    for (const TGifImage& i : images) {
        EXPECT_EQ(i.Disposal, TGifDisposal::Keep) << "cropped frames draw over the one before";
        // The system colours keep their fixed places at the start of each frame's palette.
        for (int k = 0; k < kGifSystemColorCount; ++k) EXPECT_EQ(i.Palette[size_t(k)], kGifSystemColors[size_t(k)]);
    }
    // A frame with a real change has no transparent colour, even though columns 7 to 10 of its
    // rectangle hold the same sun as before.
    EXPECT_EQ(images[1].Transparent, -1);
}

TEST(GifAnimationWriter, ClosingTransparentFrameUsesTheBottomLeftColour) {
    TTempDir dir;
    const std::string path = dir / "loop.gif";
    TGifAnimationWriter w(path, 40, 30);
    w.AddFrame(Scene(0), 100, false);
    w.AddFrame(Scene(1), 100, false);
    // The closing frame: the sea (bottom-left) turns white, the sun moves on.
    TBitmap32 last = Scene(4);
    last.FillRect({0, 20, 40, 30}, Color32(255, 255, 255));
    // A patch in the former sea colour tells the two candidates for transparency apart. Only
    // white, the closing frame's own bottom-left colour, may be transparent; if the sea colour
    // were, sky would show through at (1, 1).
    last.FillRect({0, 0, 3, 3}, kSea);
    w.AddFrame(last, 100, true);
    w.Finish();

    const std::vector<uint8_t> bytes = Bytes(path);
    const std::vector<TGifImage> images = Images(bytes);
    ASSERT_EQ(images.size(), 3u);
    const TGifImage& closing = images[2];
    ASSERT_GE(closing.Transparent, 0);
    EXPECT_EQ(closing.Palette[size_t(closing.Transparent)], Color32(255, 255, 255)) << "the bottom-left pixel's colour";

    TGifAnimation anim;
    DecodeGifAnimation(bytes.data(), bytes.size(), anim);
    const TBitmap32& shown = anim.Frames.at(2).Picture;
    EXPECT_EQ(shown.Pixel(0, 29), kSea) << "white is transparent: the sea below shows";
    EXPECT_EQ(shown.Pixel(1, 1), kSea);
    // Step 4 puts the sun on columns 9 to 14, so column 10 is sun. Column 6 was covered by the
    // frame before, at step 1, and must have been repainted with sky.
    EXPECT_EQ(shown.Pixel(10, 7), kSun);
    EXPECT_EQ(shown.Pixel(6, 7), kSky) << "the sun left this place";
}

TEST(GifAnimationWriter, TheTargetIsReplacedOnlyWhenFinished) {
    TTempDir dir;
    const std::string path = dir / "keep.gif";
    WriteWholeFile(path, "the old file");
    {
        TGifAnimationWriter w(path, 40, 30);
        w.AddFrame(Scene(0), 100, false);
        EXPECT_TRUE(fs::exists(w.TempPath()));
        EXPECT_EQ(fs::path(w.TempPath()).parent_path(), dir.Path()) << "beside the target";
        w.Cancel();
        EXPECT_FALSE(fs::exists(w.TempPath()));
        EXPECT_THROW(w.AddFrame(Scene(1), 100, false), EOrvaneError);
    }
    {
        // Leaving the scope without Finish or Cancel must discard the temporary file too; the file
        // count further down checks this.
        TGifAnimationWriter w(path, 40, 30);
        w.AddFrame(Scene(0), 100, false);
    }  // abandoned unfinished
    {
        TGifAnimationWriter w(path, 40, 30);
        EXPECT_THROW(w.Finish(), EOrvaneError) << "no frame";
    }
    {
        TGifAnimationWriter w(path, 40, 30);
        // The frame is one column wider than the animation. The refusal also ends the writer, so a
        // later Finish cannot put a partial file at the target.
        EXPECT_THROW(w.AddFrame(TBitmap32(41, 30), 100, false), EOrvaneError);
        EXPECT_THROW(w.Finish(), EOrvaneError) << "a failed writer is closed";
    }
    EXPECT_EQ(ReadWholeFile(path), "the old file");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);

    // GIF stores each side in 16 bits, so 65536 does not fit. In the last pair each side fits, but
    // the area of over four thousand million pixels is refused.
    for (const auto& size : {std::pair{0, 30}, {40, 0}, {65536, 1}, {1, -5}, {65535, 65535}})
        EXPECT_THROW(TGifAnimationWriter(path, size.first, size.second), EOrvaneError);
    EXPECT_THROW(TGifAnimationWriter(dir / "missing/a.gif", 40, 30), EInOutError);
    EXPECT_EQ(FilesIn(dir.Path()), 1u);

    TGifAnimationWriter w(path, 40, 30);
    w.AddFrame(Scene(0), 100, false);
    w.Finish();
    TBitmap32 b;
    LoadPictureFile(path, b);
    EXPECT_EQ(b.Pixel(6, 7), kSun);
}

// Writes noise frames with files limited to 20000 bytes: true when the
// writer reports the failure and leaves the old file alone.
bool WriteFailureIsReported(const fs::path& dir, const std::string& path) {
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::mt19937 rng(5);
    TBitmap32 noise(64, 64);
    try {
        TGifAnimationWriter w(path, 64, 64);
        for (int i = 0; i < 50; ++i) {
            // Noise hardly compresses: 50 frames of 4096 pixels go far beyond 20000 bytes. The
            // fixed seed makes each run write the same data.
            for (int p = 0; p < 64 * 64; ++p) noise.Bits()[p] = rng();
            w.AddFrame(noise, 100, false);
        }
        w.Finish();
    } catch (const EInOutError&) {
        // The writer was destroyed while the exception left the try block, so its cleanup is
        // already done when the files are counted.
        return ReadWholeFile(path) == "the old file" && FilesIn(dir) == 1;
    }
    return false;
}

TEST(GifAnimationWriter, AWriteFailureLeavesTheOldFile) {
    TTempDir dir;
    const std::string path = dir / "full.gif";
    WriteWholeFile(path, "the old file");
    // In a child process: the file size limit stays there.
    EXPECT_EXIT(std::exit(WriteFailureIsReported(dir.Path(), path) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
