// Writes the small seed corpora of the fuzz targets into the folder given
// (tests/fuzz/seeds): valid project files in their forms (full, without the
// tail, slots only, wave count 2), masks, small pictures and animated GIFs;
// and JPEGs whose data ends before their last row, alone and inside a project.
#include "Errors.h"
#include "GifAnimationReader.h"
#include "GifAnimationWriter.h"
#include "Jpeg.h"
#include "JpegForge.h"
#include "PictureLoader.h"
#include "uFileIO.h"
#include "uWaveUtil.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Ints(const TDynIntArray& a) {
    std::vector<uint8_t> b(a.size() * 4);
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 4; ++k) b[4 * i + size_t(k)] = uint8_t(uint32_t(a[i]) >> (8 * k));
    return b;
}

int WriteGif(GifFileType* gif, const GifByteType* data, int n) {
    auto* v = static_cast<std::vector<uint8_t>*>(gif->UserData);
    v->insert(v->end(), data, data + n);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <seed folder>\n");
        return 2;
    }
    const fs::path root = argv[1];

    TBitmap32 pic(12, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) pic.SetPixel(x, y, Color32(uint8_t(x * 20), uint8_t(y * 25), 90));
    TBitmap32 mask(12, 9);
    mask.FillRect({0, 5, 12, 9}, RegionColors[0]);
    mask.FillRect({2, 1, 5, 3}, RegionColors[2]);
    mask.SetPixel(11, 0, RegionColors[3]);
    mask.SetPixel(10, 0, RegionColors[1]);

    TFileSaver saver;
    saver.SetPicture(pic);
    saver.SetMask(mask);
    std::array<TWaveParam, 4> waves{};
    waves[0].Amplitude = 5;
    waves[0].Frequency = 10;
    waves[0].Speed = 20;
    waves[0].Ripple = 360;
    waves[0].Vertical = 1;
    waves[0].Reflection = 1;
    waves[2].Amplitude = 3;
    saver.SetWaveParams(waves);
    TWeatherParam weather;
    weather.WeatherType = 1;
    weather.ParticleCount = 300;
    weather.Speed = 10;
    weather.Opacity = 9;
    saver.SetWeatherParam(weather);
    std::array<TSoundSlot, 8> slots{};
    slots[0].SetFileName("Waves.wav");
    slots[1].SetFileName("Sounds\\Gull.wav");
    slots[1].PlayMode = spmRandom;
    slots[1].MinDelay = 3;
    slots[1].MaxDelay = 9;
    saver.SetSoundSlots(slots);
    saver.SetObjectsText("\r\n[Obj0]\r\nLeft=1\r\n");
    saver.Title = "Seed";
    saver.Description = "A small project";
    const std::vector<uint8_t> full = saver.SaveToMemory();

    // The end of the required fields: the full file less the tail.
    const size_t tail = 8 * 268 + 4 + 18;
    const std::vector<uint8_t> noTail(full.begin(), full.end() - long(tail));
    const std::vector<uint8_t> slotsOnly(full.begin(), full.end() - 4 - 18);

    // Wave count 2: the count field follows the thumbnail.
    std::vector<uint8_t> twoWaves = full;
    const size_t countAt = 8 + 4 + saver.Title.size() + 4 + saver.Description.size() + 4 + saver.ThumbnailJpeg().size();
    twoWaves[countAt] = 2;
    twoWaves.erase(twoWaves.begin() + long(countAt + 4 + 64), twoWaves.begin() + long(countAt + 4 + 128));

    Write(root / "fileio/full.ovp", full);
    Write(root / "fileio/no-tail.ovp", noTail);
    Write(root / "fileio/slots-only.ovp", slotsOnly);
    Write(root / "fileio/two-waves.ovp", twoWaves);
    Write(root / "header/full.ovp", full);
    Write(root / "header/head-only.ovp", std::vector<uint8_t>(full.begin(), full.begin() + long(countAt)));

    Write(root / "mask/encoded", Ints(EncodeMask(mask)));
    Write(root / "mask/part-examples", Ints({3, 2, 53, 10}));
    Write(root / "mask/short", Ints({3, 2, 53}));
    Write(root / "mask/size-only", Ints({4, 3}));
    Write(root / "mask/odd-regions", Ints({5, 2, 17, 24, 0, -31, 51}));

    Write(root / "picture/colour.jpg", EncodeJpeg(pic, 75));
    // Truncated JPEGs: the header's height doubled; the data cut inside the
    // scan of a sequential and of a progressive file.
    std::vector<uint8_t> tall = EncodeJpeg(pic, 75);
    PatchFrameSize(tall, 12, 18);
    Write(root / "picture/tall.jpg", tall);
    Write(root / "picture/cut-in-scan.jpg", CutInsideTheScan(EncodeJpeg(pic, 75)));
    Write(root / "picture/progressive-cut.jpg", CutInsideTheScan(MakeJpeg(12, 9, 3, RgbSamples(pic), true)));
    // A project whose picture is the tall one (the frame header patched in place).
    std::vector<uint8_t> tallProject = full;
    const auto picture = std::search(tallProject.begin(), tallProject.end(), saver.PictureJpeg().begin(), saver.PictureJpeg().end());
    std::vector<uint8_t> tallPicture(saver.PictureJpeg());
    PatchFrameSize(tallPicture, 12, 18);
    std::copy(tallPicture.begin(), tallPicture.end(), picture);
    Write(root / "fileio/tall-picture.ovp", tallProject);
    Write(root / "picture/small.bmp", EncodeBmp(pic));
    // An 8-bit RLE bitmap: 3 x 2, palette red, green.
    const std::vector<uint8_t> rle = {'B', 'M', 74, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,   // file header
                                      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0,  // info header
                                      1, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      2, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 255, 0, 0, 255, 0, 0,                          // palette
                                      3, 0, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1};                  // codes
    Write(root / "picture/rle8.bmp", rle);
    // A small GIF made with giflib: 3 x 2 screen, a 2 x 2 frame at (1, 0)
    // whose index 1 is transparent, then a second frame.
    std::vector<uint8_t> gif;
    {
        int err = 0;
        GifFileType* g = EGifOpen(&gif, WriteGif, &err);
        GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
        ColorMapObject* map = GifMakeMapObject(2, colors);
        EGifSetGifVersion(g, true);
        EGifPutScreenDesc(g, 3, 2, 1, 0, map);
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = 1;
        GifByteType ext[4];
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
        EGifPutImageDesc(g, 1, 0, 2, 2, false, nullptr);
        GifPixelType row0[2] = {0, 1}, row1[2] = {1, 0};
        EGifPutLine(g, row0, 2);
        EGifPutLine(g, row1, 2);
        EGifPutImageDesc(g, 0, 0, 3, 2, true, nullptr);
        GifPixelType row[3] = {1, 1, 0};
        EGifPutLine(g, row, 3);
        EGifPutLine(g, row, 3);
        EGifCloseFile(g, &err);
        GifFreeMapObject(map);
    }
    Write(root / "picture/tiny.gif", gif);
    Write(root / "gifanim/tiny.gif", gif);
    // An animation as the studio writes it: whole first frame, cropped
    // frames, an unchanged frame, a closing transparent frame.
    {
        fs::create_directories(root / "gifanim");
        TGifAnimationWriter writer((root / "gifanim/export.gif").string(), 12, 9);
        TBitmap32 frame = pic;
        writer.AddFrame(frame, 100, false);
        frame.FillRect({3, 2, 6, 5}, Color32(250, 220, 60));
        writer.AddFrame(frame, 100, false);
        writer.AddFrame(frame, 100, false);
        frame.FillRect({0, 6, 12, 9}, Color32(20, 60, 120));
        writer.AddFrame(frame, 100, true);
        writer.Finish();
    }
    // Every disposal kind, a loop count, an interlaced image with a local table.
    std::vector<uint8_t> anim;
    {
        int err = 0;
        GifFileType* g = EGifOpen(&anim, WriteGif, &err);
        GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        ColorMapObject* map = GifMakeMapObject(4, colors);
        GifColorType local[2] = {{255, 255, 0}, {0, 0, 0}};
        ColorMapObject* localMap = GifMakeMapObject(2, local);
        EGifSetGifVersion(g, true);
        EGifPutScreenDesc(g, 4, 9, 8, 3, map);
        const GifByteType loop[3] = {1, 3, 0};
        EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(g, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(g, 3, loop);
        EGifPutExtensionTrailer(g);
        const int disposals[4] = {DISPOSE_DO_NOT, DISPOSE_BACKGROUND, DISPOSE_PREVIOUS, DISPOSAL_UNSPECIFIED};
        for (int i = 0; i < 4; ++i) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = disposals[i];
            gcb.DelayTime = 5 * i;
            gcb.TransparentColor = i == 3 ? 1 : NO_TRANSPARENT_COLOR;
            GifByteType ext[4];
            EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
            const bool interlace = i == 3;  // last: giflib keeps a local table it is given until the next one
            EGifPutImageDesc(g, i == 0 ? 0 : 1, i == 0 ? 0 : 1, i == 0 ? 4 : 2, i == 0 ? 9 : 8, interlace,
                             interlace ? localMap : nullptr);
            GifPixelType row[4] = {GifPixelType(i % 4), 1, GifPixelType(i % 2), 0};
            for (int y = 0; y < (i == 0 ? 9 : 8); ++y) EGifPutLine(g, row, i == 0 ? 4 : 2);
        }
        EGifCloseFile(g, &err);
        GifFreeMapObject(map);
        GifFreeMapObject(localMap);
    }
    Write(root / "gifanim/disposals.gif", anim);
    // Headers that declare more than their data holds: a project whose mask
    // record says 16384 x 16384 with no codes, an RLE8 bitmap of that size
    // holding only its end, a GIF screen of that size around one pixel.
    {
        const TDynIntArray encoded = EncodeMask(mask);
        std::vector<uint8_t> needle = Ints({int32_t(encoded.size())});
        const std::vector<uint8_t> codes = Ints(encoded);
        needle.insert(needle.end(), codes.begin(), codes.end());
        std::vector<uint8_t> forged = full;
        const auto at = std::search(forged.begin(), forged.end(), needle.begin(), needle.end());
        const std::vector<uint8_t> sizeOnly = Ints({2, 16384, 16384});
        forged.insert(forged.erase(at, at + long(needle.size())), sizeOnly.begin(), sizeOnly.end());
        Write(root / "fileio/forged-mask.ovp", forged);

        std::vector<uint8_t> bomb(rle.begin(), rle.begin() + 54);
        bomb[18] = 0, bomb[19] = 0x40, bomb[22] = 0, bomb[23] = 0x40;  // 16384 x 16384
        bomb[10] = 54 + 8, bomb[2] = 54 + 8 + 2;
        bomb.insert(bomb.end(), {0, 0, 255, 0, 0, 255, 0, 0, 0, 1});
        Write(root / "picture/rle8-end-only.bmp", bomb);

        std::vector<uint8_t> screen;
        int err = 0;
        GifFileType* g = EGifOpen(&screen, WriteGif, &err);
        GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
        ColorMapObject* map = GifMakeMapObject(2, colors);
        EGifSetGifVersion(g, true);
        EGifPutScreenDesc(g, 16384, 16384, 1, 0, map);
        EGifPutImageDesc(g, 0, 0, 1, 1, false, nullptr);
        GifPixelType one[1] = {1};
        EGifPutLine(g, one, 1);
        EGifCloseFile(g, &err);
        GifFreeMapObject(map);
        Write(root / "picture/screen-only.gif", screen);
        Write(root / "gifanim/screen-only.gif", screen);
    }
    // Every seed is valid.
    for (const auto& name : {"fileio/full.ovp", "fileio/no-tail.ovp", "fileio/slots-only.ovp", "fileio/two-waves.ovp"}) {
        TFileLoader l;
        l.LoadFromFile((root / name).string());
        TBitmap32 b;
        l.GetMask(b);
        l.GetPicture(b);
    }
    for (const auto& name : {"picture/colour.jpg", "picture/small.bmp", "picture/rle8.bmp", "picture/tiny.gif"}) {
        TBitmap32 b;
        LoadPictureFile((root / name).string(), b);
    }
    for (const auto& name : {"gifanim/tiny.gif", "gifanim/export.gif", "gifanim/disposals.gif"}) {
        TGifAnimation a;
        LoadGifAnimation((root / name).string(), a);
    }
    // The truncated ones fail.
    for (const auto& name : {"picture/tall.jpg", "picture/cut-in-scan.jpg", "picture/progressive-cut.jpg"}) {
        TBitmap32 b;
        try {
            LoadPictureFile((root / name).string(), b);
            std::fprintf(stderr, "%s loads but must not\n", name);
            return 1;
        } catch (const EPictureFormatError&) {
        }
    }
    for (const auto& name : {"picture/rle8-end-only.bmp", "picture/screen-only.gif"}) {
        TBitmap32 b;
        try {
            LoadPictureFile((root / name).string(), b);
            std::fprintf(stderr, "%s loads but must not\n", name);
            return 1;
        } catch (const EPictureFormatError&) {
        }
    }
    try {
        TFileLoader l;
        l.LoadFromFile((root / "fileio/forged-mask.ovp").string());
        std::fprintf(stderr, "fileio/forged-mask.ovp loads but must not\n");
        return 1;
    } catch (const EOrvaneError&) {
    }
    // The tall picture does not match its mask: the load (or the picture) fails.
    try {
        TFileLoader l;
        l.LoadFromFile((root / "fileio/tall-picture.ovp").string());
        TBitmap32 b;
        l.GetPicture(b);
        std::fprintf(stderr, "the tall picture of fileio/tall-picture.ovp decodes but must not\n");
        return 1;
    } catch (const EOrvaneError&) {
    }
    std::printf("seeds written to %s\n", root.c_str());
    return 0;
}
