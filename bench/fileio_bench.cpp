// Reading a project must cost next to nothing beyond the picture's JPEG
// decode. A 4000 x 3000 project: a bare libjpeg-turbo decode of its picture
// against the project file reader with every copy-out the project model
// makes (picture, mask, thumbnail, records). Goal: load <= 1.2 x bare decode.
#include "Jpeg.h"
#include "uCommonConst.h"
#include "uFileIO.h"
#include "uOVProject.h"
#include "uWaveUtil.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>

#include <jpeglib.h>

namespace {

constexpr int kW = 4000, kH = 3000;

// A picture with smooth shapes and some noise, so the JPEG has a realistic size.
TBitmap32 MakePicture() {
    TBitmap32 b(kW, kH);
    std::mt19937 rng(1);
    for (int y = 0; y < kH; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < kW; ++x) {
            const int n = int(rng() & 15);
            const int r = (x * 255 / kW + n) & 255, g = (y * 255 / kH + ((x / 50) & 31) + n) & 255, bl = ((x + y) / 40 + n) & 255;
            row[x] = Color32(uint8_t(r), uint8_t(g), uint8_t(bl));
        }
    }
    return b;
}

TBitmap32 MakeMask() {
    TBitmap32 m(kW, kH);
    m.FillRect({0, kH * 2 / 3, kW, kH}, RegionColors[0]);
    m.FillRect({kW / 3, kH / 2, kW / 2, kH * 2 / 3}, RegionColors[1]);
    for (int i = 0; i < 200; ++i) m.FillRect({i * 20, kH * 3 / 4 + (i % 7) * 10, i * 20 + 7, kH * 3 / 4 + (i % 7) * 10 + 5}, 0);
    return m;
}

struct TFixture {
    std::string Path;
    std::vector<uint8_t> PictureJpeg;
    TFixture() {
        const TBitmap32 pic = MakePicture();
        TFileSaver saver;
        saver.SetPicture(pic);
        saver.SetMask(MakeMask());
        saver.Title = "Benchmark";
        Path = (std::filesystem::temp_directory_path() / ("orvane-fileio-bench-" + std::to_string(getpid()) + ".ovp")).string();
        saver.SaveToFile(Path);
        PictureJpeg = saver.PictureJpeg();
    }
    ~TFixture() { std::remove(Path.c_str()); }
};

TFixture& Fixture() {
    static TFixture f;
    return f;
}

// libjpeg-turbo alone: the picture JPEG from memory into buf, four bytes a
// pixel.
void BareDecode(const std::vector<uint8_t>& j, uint8_t* buf) {
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, j.data(), static_cast<unsigned long>(j.size()));
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&c);
    const size_t stride = size_t(c.output_width) * 4;
    while (c.output_scanline < c.output_height) {
        JSAMPROW row = buf + stride * c.output_scanline;
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
}

// Into a fresh buffer each time.
void BM_BareLibjpegDecode(benchmark::State& state) {
    const std::vector<uint8_t>& j = Fixture().PictureJpeg;
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> buf(new uint8_t[size_t(kW) * kH * 4]);
        BareDecode(j, buf.get());
        benchmark::DoNotOptimize(buf.get());
    }
}
BENCHMARK(BM_BareLibjpegDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same into one buffer allocated once (no page faults at all): the
// strictest baseline.
void BM_BareLibjpegDecodeWarmBuffer(benchmark::State& state) {
    const std::vector<uint8_t>& j = Fixture().PictureJpeg;
    std::vector<uint8_t> buf(size_t(kW) * kH * 4);
    for (auto _ : state) {
        BareDecode(j, buf.data());
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_BareLibjpegDecodeWarmBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// DecodeJpeg into a TBitmap32.
void BM_DecodeJpeg(benchmark::State& state) {
    const std::vector<uint8_t>& j = Fixture().PictureJpeg;
    for (auto _ : state) {
        TBitmap32 b;
        DecodeJpeg(j, b);
        benchmark::DoNotOptimize(b.Bits());
    }
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What TProject.LoadFromFile does: read the file, decode mask, picture and
// thumbnail into fresh bitmaps, copy the records.
void BM_LoadProjectFile(benchmark::State& state) {
    const std::string& path = Fixture().Path;
    for (auto _ : state) {
        TFileLoader l;
        l.LoadFromFile(path);
        TBitmap32 picture, mask, thumbnail;
        l.GetMask(mask);
        l.GetPicture(picture);
        l.GetThumbnail(thumbnail);
        std::array<TWaveParam, 4> waves;
        TWeatherParam weather;
        std::array<TSoundSlot, 8> slots;
        l.GetWaveParams(waves);
        l.GetWeatherParam(weather);
        l.GetSoundSlots(slots);
        benchmark::DoNotOptimize(picture.Bits());
        benchmark::DoNotOptimize(mask.Bits());
    }
}
BENCHMARK(BM_LoadProjectFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// TProject.LoadFromFile itself: a fresh project each time, and one project
// loaded again and again (its bitmaps keep their memory).
void BM_ProjectLoadFromFileFresh(benchmark::State& state) {
    const std::string& path = Fixture().Path;
    for (auto _ : state) {
        TProject p;
        if (!p.LoadFromFile(path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p.Picture.Bits());
    }
}
BENCHMARK(BM_ProjectLoadFromFileFresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ProjectLoadFromFileReused(benchmark::State& state) {
    const std::string& path = Fixture().Path;
    TProject p;
    for (auto _ : state) {
        if (!p.LoadFromFile(path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p.Picture.Bits());
    }
}
BENCHMARK(BM_ProjectLoadFromFileReused)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The loader with the mask decoded beside the picture.
void BM_LoadProjectFileParallelMask(benchmark::State& state) {
    const std::string& path = Fixture().Path;
    for (auto _ : state) {
        TFileLoader l;
        l.LoadFromFile(path);
        TBitmap32 picture, mask, thumbnail;
        l.GetPictureAndMask(picture, mask);
        l.GetThumbnail(thumbnail);
        benchmark::DoNotOptimize(picture.Bits());
        benchmark::DoNotOptimize(mask.Bits());
    }
}
BENCHMARK(BM_LoadProjectFileParallelMask)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The mask alone.
void BM_DecodeMask(benchmark::State& state) {
    const TDynIntArray codes = EncodeMask(MakeMask());
    for (auto _ : state) {
        TBitmap32 m;
        DecodeMask(codes, m);
        benchmark::DoNotOptimize(m.Bits());
    }
}
BENCHMARK(BM_DecodeMask)->Unit(benchmark::kMillisecond);

void BM_SaveProjectFile(benchmark::State& state) {
    const TBitmap32 pic = MakePicture(), mask = MakeMask();
    const std::string path = Fixture().Path + ".save";
    for (auto _ : state) {
        TFileSaver saver;
        saver.SetPicture(pic);
        saver.SetMask(mask);
        saver.SaveToFile(path);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveProjectFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
