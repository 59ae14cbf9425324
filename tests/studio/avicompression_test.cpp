// The studio's video writer: uncompressed and compressed videos read back
// with libavformat, the compressor list, the options, the errors of Open
// and the rule that a video replaces its file only when complete.
#include "AVICompression.h"
#include "AviTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

using namespace avitest;

namespace {

int32_t OpenVideo(TAVICompressor& c, const std::string& path, TAVIWriterOptions o) { return c.Open(path, o); }

// Writes frames 0..count-1 of TestFrame and closes: the result of Close.
int32_t WriteVideo(const std::string& path, TAVIWriterOptions o, int count) {
    TAVICompressor c;
    const int32_t r = c.Open(path, o);
    if (r != 0) return r;
    for (int i = 0; i < count; ++i) c.AddFrame(TestFrame(o.Width, o.Height, i));
    return c.Close();
}

std::string Upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

TEST(AVICompressor, DefaultOptions) {
    TAVIWriterOptions o;
    TAVICompressor::SetDefaultOptions(o);
    EXPECT_EQ(o.Width, 0);
    EXPECT_EQ(o.Height, 0);
    EXPECT_EQ(o.Codec, "CVID");
    EXPECT_EQ(o.Quality, 5000);
    EXPECT_EQ(o.FrameRate, 18);
    EXPECT_EQ(o.StreamName, "");
    EXPECT_EQ(o.KeyFrameEvery, 18);
    EXPECT_EQ(o.BytesPerSecond, 153600);
    EXPECT_EQ(o.CompressFlags, 6);
    EXPECT_TRUE(o.Compress);
    EXPECT_TRUE(o.ShowDialog);

    // The build's options: the best quality, a key frame a second.
    const TAVIWriterOptions b = StudioVideoOptions(320, 240, 25, "MJPGX");
    EXPECT_EQ(b.Width, 320);
    EXPECT_EQ(b.Height, 240);
    EXPECT_EQ(b.FrameRate, 25);
    EXPECT_EQ(b.Codec, "MJPG");
    EXPECT_TRUE(b.Compress);
    EXPECT_EQ(b.Quality, 100000);
    EXPECT_EQ(b.KeyFrameEvery, 25);
    EXPECT_EQ(b.BytesPerSecond, 307200);
    EXPECT_EQ(b.CompressFlags, 6);
    EXPECT_FALSE(b.ShowDialog);
    EXPECT_FALSE(StudioVideoOptions(320, 240, 25, "DIB").Compress);
}

// "DIB": raw BGRA, 32 bits, stored bottom-up (a positive height in the
// frame format), every frame a key frame, decoded back the right way up
// pixel for pixel. An odd width needs no padding at 32 bits.
TEST(AVICompressor, UncompressedVideoReadsBackExactly) {
    TTempDir dir;
    const std::string path = dir / "raw.avi";
    TAVIWriterOptions o = StudioVideoOptions(33, 17, 30, "DIB");
    o.StreamName = "Lake";
    o.ShowDialog = true;  // there is no dialog to show: no effect
    ASSERT_EQ(WriteVideo(path, o, 3), 0);

    const TVideoInfo v = ProbeVideo(path, true);
    EXPECT_EQ(v.Format, "avi");
    EXPECT_EQ(v.Codec, "rawvideo");
    EXPECT_EQ(v.PixelFormat, "bgra");
    EXPECT_EQ(v.CodecTag, 0u);
    EXPECT_EQ(v.BitsPerCodedSample, 32);
    EXPECT_EQ(v.Width, 33);
    EXPECT_EQ(v.Height, 17);
    EXPECT_EQ(v.FrameRate.num, 30);
    EXPECT_EQ(v.FrameRate.den, 1);
    EXPECT_EQ(v.StreamFrames, 3);
    EXPECT_EQ(v.Title, "Lake");
    EXPECT_EQ(v.KeyFrames, std::vector<bool>(3, true));
    ASSERT_EQ(v.Frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TBitmap32 expected = TestFrame(33, 17, i);
        const TDecodedPlanes& f = v.Frames[size_t(i)];
        ASSERT_EQ(f.PixelFormat, "bgra");
        for (int y = 0; y < 17; ++y)
            ASSERT_EQ(0, std::memcmp(f.Planes[0].data() + size_t(y) * 33 * 4, expected.ScanLine(y), 33 * 4))
                << "frame " << i << " row " << y;
    }

    // The frame format (BITMAPINFOHEADER after "strf"): width 33, height +17.
    const std::string bytes = ReadWholeFile(path);
    const size_t strf = bytes.find("strf");
    ASSERT_NE(strf, std::string::npos);
    int32_t width = 0, height = 0;
    std::memcpy(&width, bytes.data() + strf + 12, 4);
    std::memcpy(&height, bytes.data() + strf + 16, 4);
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 17);
}

// The list: "DIB" first, no code twice (without regard to case), no
// hardware encoder, MJPEG among the entries; and every entry writes a
// video that libavformat reads back with that code, size, rate and count.
TEST(AVICompressor, EveryListedCompressorWritesAReadableVideo) {
    const std::vector<std::string> list = GetAVICompressorList();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], "DIB=(Don't use compressor)");
    std::set<std::string> codes;
    for (const std::string& entry : list) {
        const size_t eq = entry.find('=');
        ASSERT_NE(eq, std::string::npos) << entry;
        ASSERT_GT(eq, 0u) << entry;
        ASSERT_LE(eq, 4u) << entry;
        EXPECT_TRUE(codes.insert(Upper(entry.substr(0, eq))).second) << "twice: " << entry;
        for (const char* device : {"nvenc", "vaapi", "qsv", "v4l2", "OpenMAX", "VideoToolbox", "AMF"})
            EXPECT_EQ(entry.find(device), std::string::npos) << entry;
    }
    EXPECT_TRUE(codes.count("MJPG"));

    TTempDir dir;
    for (const std::string& entry : list) {
        const std::string code = entry.substr(0, entry.find('='));
        SCOPED_TRACE(entry);
        const std::string path = dir / "video.avi";
        ASSERT_EQ(WriteVideo(path, StudioVideoOptions(176, 144, 30, code), 4), 0);
        const TVideoInfo v = ProbeVideo(path, true);
        if (code == "DIB") {
            EXPECT_EQ(v.Codec, "rawvideo");
        } else {
            EXPECT_EQ(Upper(TagText(v.CodecTag)), Upper(code));
        }
        EXPECT_EQ(v.Width, 176);
        EXPECT_EQ(v.Height, 144);
        EXPECT_EQ(v.FrameRate.num, 30);
        EXPECT_EQ(v.FrameRate.den, 1);
        EXPECT_EQ(v.StreamFrames, 4);
        EXPECT_EQ(v.KeyFrames.size(), 4u);
        ASSERT_EQ(v.Frames.size(), 4u);
        EXPECT_EQ(v.Frames[3].Width, 176);
        EXPECT_EQ(v.Frames[3].Height, 144);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"video.avi"});
    }
}

// MJPEG: the colours keep their channels and the picture its way up
// (white over red and blue, decoded as Y, Cb and Cr).
TEST(AVICompressor, MjpegKeepsColoursAndOrientation) {
    TTempDir dir;
    const std::string path = dir / "mjpeg.avi";
    TBitmap32 frame(64, 48);
    frame.FillRect({0, 0, 64, 24}, Color32(255, 255, 255));
    frame.FillRect({0, 24, 32, 48}, Color32(255, 0, 0));
    frame.FillRect({32, 24, 64, 48}, Color32(0, 0, 255));
    TAVICompressor c;
    TAVIWriterOptions o = StudioVideoOptions(64, 48, 30, "MJPG");
    ASSERT_EQ(c.Open(path, o), 0);
    c.AddFrame(frame);
    ASSERT_EQ(c.Close(), 0);

    const TVideoInfo v = ProbeVideo(path, true);
    EXPECT_EQ(v.Codec, "mjpeg");
    ASSERT_EQ(v.Frames.size(), 1u);
    const TDecodedPlanes& f = v.Frames[0];
    ASSERT_EQ(f.PixelFormat, "yuvj420p");
    auto at = [&](int plane, int x, int y) { return int(f.Planes[size_t(plane)][size_t(y) * size_t(f.RowBytes[size_t(plane)]) + size_t(x)]); };
    EXPECT_GT(at(0, 10, 5), 240);  // white on top
    // Red below left: Cr high, Cb low; blue below right: Cb high, Cr low.
    EXPECT_GT(at(2, 8, 18), 220);
    EXPECT_LT(at(1, 8, 18), 110);
    EXPECT_GT(at(1, 24, 18), 220);
    EXPECT_LT(at(2, 24, 18), 140);
}

// Quality: above 10000 counts as 10000 (the same bytes), lower quality
// gives smaller frames. KeyFrameEvery sets the key-frame interval and
// BytesPerSecond x 8 the bit rate, each only with its flag.
TEST(AVICompressor, QualityKeyFramesAndDataRate) {
    TTempDir dir;
    auto sizeOf = [&](const std::string& name, TAVIWriterOptions o, int frames) {
        const std::string path = dir / name;
        EXPECT_EQ(WriteVideo(path, o, frames), 0);
        return ReadWholeFile(path);
    };
    TAVIWriterOptions q = StudioVideoOptions(96, 64, 10, "MJPG");
    q.CompressFlags = AVICOMPRESSF_KEYFRAMES;  // constant quality, no data rate
    q.Quality = 100000;
    const std::string beyond = sizeOf("q100000.avi", q, 3);
    q.Quality = 10000;
    const std::string best = sizeOf("q10000.avi", q, 3);
    q.Quality = 0;
    const std::string worst = sizeOf("q0.avi", q, 3);
    EXPECT_EQ(beyond, best);
    EXPECT_LT(worst.size(), best.size());

    TAVIWriterOptions k = StudioVideoOptions(96, 64, 10, "FMP4");
    k.KeyFrameEvery = 5;
    const std::string path = dir / "keys.avi";
    ASSERT_EQ(WriteVideo(path, k, 12), 0);
    std::vector<bool> expected(12, false);
    expected[0] = expected[5] = expected[10] = true;
    EXPECT_EQ(ProbeVideo(path).KeyFrames, expected);

    TAVIWriterOptions r = StudioVideoOptions(176, 144, 10, "FMP4");
    r.BytesPerSecond = 2000;
    const size_t low = sizeOf("low.avi", r, 20).size();
    r.BytesPerSecond = 200000;
    const size_t high = sizeOf("high.avi", r, 20).size();
    r.CompressFlags = AVICOMPRESSF_KEYFRAMES;  // the data rate does not apply
    r.BytesPerSecond = 2000;
    const size_t unbound = sizeOf("unbound.avi", r, 20).size();
    EXPECT_LT(low * 2, high);
    EXPECT_LT(low * 2, unbound);
}

// Open's failures: the code, no file, and an existing file left alone.
TEST(AVICompressor, OpenFailuresLeaveNothingBehind) {
    const bool hasH261 = [] {
        for (const std::string& e : GetAVICompressorList())
            if (e.rfind("H261=", 0) == 0) return true;
        return false;
    }();
    struct TCase {
        const char* name;
        int width, height, fps;
        const char* codec;
        bool compress;
        const char* folder;
        int32_t expected;
    } cases[] = {
        {"unknown code", 64, 48, 30, "ZZZZ", true, "", AVIERR_NOCOMPRESSOR},
        {"empty code", 64, 48, 30, "", true, "", AVIERR_NOCOMPRESSOR},
        {"width 0", 0, 48, 30, "DIB", false, "", AVIERR_BADSIZE},
        {"negative height", 64, -2, 30, "MJPG", true, "", AVIERR_BADSIZE},
        {"beyond the picture limit", 70000, 16, 30, "DIB", false, "", AVIERR_BADSIZE},
        {"no frame rate", 64, 48, 0, "DIB", false, "", AVIERR_BADPARAM},
        {"a size the encoder refuses", 64, 48, 30, "H261", true, "", AVIERR_UNSUPPORTED},
        {"missing folder", 64, 48, 30, "DIB", false, "missing/", AVIERR_FILEOPEN},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        if (std::string(tc.codec) == "H261" && !hasH261) continue;
        TTempDir dir;
        const std::string path = dir / (std::string(tc.folder) + "video.avi");
        if (std::string(tc.folder).empty()) WriteWholeFile(path, "old video");
        TAVIWriterOptions o = StudioVideoOptions(tc.width, tc.height, tc.fps, tc.codec);
        o.Compress = tc.compress;
        TAVICompressor c;
        EXPECT_EQ(OpenVideo(c, path, o), tc.expected);
        EXPECT_EQ(c.Close(), 0);
        if (std::string(tc.folder).empty()) {
            EXPECT_EQ(ReadWholeFile(path), "old video");
            EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"video.avi"});
        } else {
            EXPECT_FALSE(std::filesystem::exists(dir.Path() / tc.folder));
        }
    }
    EXPECT_EQ(AVIErrorText(AVIERR_NOCOMPRESSOR), "a suitable compressor could not be found");
    EXPECT_EQ(AVIErrorText(AVIERR_FILEWRITE), "disk error while writing file");
    EXPECT_EQ(AVIErrorText(-1), "");
    // The other rows ran; the one that needs the encoder is reported as not run.
    if (!hasH261) GTEST_SKIP() << "no H.261 encoder: the row \"a size the encoder refuses\" did not run";
}

// The video is written beside the target and replaces it only on a
// successful Close; Abandon, a failed frame or an unclosed compressor leave
// the old file as it was and no other file.
TEST(AVICompressor, ReplacesTheFileOnlyWhenComplete) {
    enum class TEnd { Close, Abandon, Destroy, WrongFrame };
    for (TEnd end : {TEnd::Close, TEnd::Abandon, TEnd::Destroy, TEnd::WrongFrame}) {
        SCOPED_TRACE(int(end));
        TTempDir dir;
        const std::string path = dir / "video.avi";
        WriteWholeFile(path, "old video");
        {
            TAVICompressor c;
            ASSERT_EQ(OpenVideo(c, path, StudioVideoOptions(32, 24, 30, "MJPG")), 0);
            for (int i = 0; i < 3; ++i) c.AddFrame(TestFrame(32, 24, i));
            EXPECT_EQ(c.FrameIndex(), 3);
            EXPECT_EQ(ReadWholeFile(path), "old video");
            EXPECT_EQ(FilesIn(dir.Path()).size(), 2u);  // the old file and the video being written
            switch (end) {
            case TEnd::Close: EXPECT_EQ(c.Close(), 0); break;
            case TEnd::Abandon: c.Abandon(); break;
            case TEnd::Destroy: break;
            case TEnd::WrongFrame:
                try {
                    c.AddFrame(TestFrame(31, 24, 0));
                    ADD_FAILURE() << "a frame of another size was taken";
                } catch (const EAVIError& e) {
                    EXPECT_EQ(e.Code(), AVIERR_BADSIZE);
                }
                EXPECT_EQ(c.Close(), AVIERR_BADSIZE);
                EXPECT_EQ(c.Close(), 0);
                break;
            }
        }
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"video.avi"});
        if (end == TEnd::Close) {
            EXPECT_EQ(ProbeVideo(path).StreamFrames, 3);
        } else {
            EXPECT_EQ(ReadWholeFile(path), "old video");
        }
    }
}

// Two compressors alive at once are counted; each writes its own video.
TEST(AVICompressor, TwoCompressorsAtOnce) {
    TTempDir dir;
    const int32_t before = TAVICompressor::LibraryUsers();
    {
        TAVICompressor a, b;
        EXPECT_EQ(TAVICompressor::LibraryUsers(), before + 2);
        ASSERT_EQ(OpenVideo(a, dir / "a.avi", StudioVideoOptions(16, 16, 30, "DIB")), 0);
        ASSERT_EQ(OpenVideo(b, dir / "b.avi", StudioVideoOptions(16, 16, 30, "MJPG")), 0);
        for (int i = 0; i < 2; ++i) {
            a.AddFrame(TestFrame(16, 16, i));
            b.AddFrame(TestFrame(16, 16, i));
        }
        EXPECT_EQ(a.Close(), 0);
        EXPECT_EQ(b.Close(), 0);
    }
    EXPECT_EQ(TAVICompressor::LibraryUsers(), before);
    EXPECT_EQ(ProbeVideo(dir / "a.avi").Codec, "rawvideo");
    EXPECT_EQ(ProbeVideo(dir / "b.avi").Codec, "mjpeg");
}
