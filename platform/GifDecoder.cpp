/*
 * Walks a GIF file held in memory and hands out one image per NextImage call, while giflib undoes
 * the compression. giflib pulls its bytes through Read, which moves FReader.Pos along the caller's
 * buffer. ReadExtension leaves control values and the loop count in fields; ReadImage copies the
 * pending control values into the image and clears FHasControl. DrawGifImage paints a decoded
 * image on a canvas that the caller owns.
 */
#include "GifDecoder.h"

#include "PictureLimits.h"
#include "PictureLoader.h"

#include <algorithm>
#include <cstring>

namespace {

[[noreturn]] void Bad(const std::string& why) { throw EPictureFormatError("GIF file: " + why); }

std::string ErrorText(int code, const char* otherwise) {
    const char* msg = GifErrorString(code);
    return msg ? msg : otherwise;
}

TGifDisposal DisposalOf(int mode) {
    switch (mode) {
    case DISPOSE_DO_NOT: return TGifDisposal::Keep;
    case DISPOSE_BACKGROUND: return TGifDisposal::Background;
    case DISPOSE_PREVIOUS: return TGifDisposal::Previous;
    default: return TGifDisposal::None;
    }
}

}  // namespace

void DrawGifImage(const TGifImage& image, TBitmap32& canvas) {
    // The part of the image that lies on the canvas.
    const int64_t x0 = std::max<int64_t>(image.Left, 0), y0 = std::max<int64_t>(image.Top, 0);
    // 64-bit sums keep Left + Width from overflowing. With Left -3, Width 10 and a canvas 5 wide,
    // x runs from 0 to 4 and reads source columns 3 to 7.
    const int64_t x1 = std::min<int64_t>(int64_t(image.Left) + image.Width, canvas.Width());
    const int64_t y1 = std::min<int64_t>(int64_t(image.Top) + image.Height, canvas.Height());
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* src = image.Indices.data() + size_t(y - image.Top) * size_t(image.Width);
        TColor32* dst = canvas.ScanLine(int(y));
        for (int64_t x = x0; x < x1; ++x) {
            const int index = src[x - image.Left];
            if (index != image.Transparent) dst[x] = image.Palette[size_t(index)];
        }
    }
}

int TGifDecoder::Read(GifFileType* gif, GifByteType* buf, int n) {
    auto* r = static_cast<TReader*>(gif->UserData);
    if (n <= 0) return 0;
    // A short count tells giflib that the data has ended. Pos never passes Size, so the
    // subtraction cannot wrap.
    const size_t take = std::min(size_t(n), r->Size - r->Pos);
    if (take == 0) return 0;
    std::memcpy(buf, r->Data + r->Pos, take);
    r->Pos += take;
    return int(take);
}

TGifDecoder::TGifDecoder(const uint8_t* data, size_t size) : FReader{data, data ? size : 0, 0} {
    int error = 0;
    // DGifOpen reads the header at once and keeps the address of FReader, so FReader has to be
    // declared, and thus filled, before FGif.
    FGif.reset(DGifOpen(&FReader, Read, &error));
    if (!FGif) Bad(ErrorText(error, "not a GIF file"));
}

void TGifDecoder::Fail() const { Bad(ErrorText(FGif->Error, "damaged data")); }

int TGifDecoder::ScreenWidth() const { return FGif->SWidth; }

int TGifDecoder::ScreenHeight() const { return FGif->SHeight; }

TColor32 TGifDecoder::Background() const {
    const ColorMapObject* map = FGif->SColorMap;
    const int index = FGif->SBackGroundColor;
    if (map == nullptr || index < 0 || index >= map->ColorCount) return Color32(0, 0, 0);
    const GifColorType& c = map->Colors[index];
    return Color32(c.Red, c.Green, c.Blue);
}

bool TGifDecoder::NextImage(TGifImage& image) {
    GifFileType* g = FGif.get();
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(g, &type) == GIF_ERROR) {
            // Many files end without their trailer: the data simply stops
            // after the last image.
            if (FImages > 0 && FReader.Pos >= FReader.Size) return false;
            Fail();
        }
        switch (type) {
        case TERMINATE_RECORD_TYPE:
            return false;
        case EXTENSION_RECORD_TYPE:
            ReadExtension();
            break;
        case IMAGE_DESC_RECORD_TYPE:
            ReadImage(image);
            ++FImages;
            return true;
        default:
            break;
        }
    }
}

void TGifDecoder::ReadExtension() {
    GifFileType* g = FGif.get();
    int code = 0;
    GifByteType* ext = nullptr;
    if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) Fail();
    if (code == GRAPHICS_EXT_FUNC_CODE && ext != nullptr && ext[0] == 4) {
        if (DGifExtensionToGCB(ext[0], ext + 1, &FControl) == GIF_OK) FHasControl = true;
    } else if (code == APPLICATION_EXT_FUNC_CODE && ext != nullptr && ext[0] == 11 &&
               (std::memcmp(ext + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(ext + 1, "ANIMEXTS1.0", 11) == 0)) {
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) Fail();
        // Low byte first: a sub-block of length 3 holding 1, 44, 1 gives 44 + 256 = 300.
        if (ext != nullptr && ext[0] >= 3 && ext[1] == 1) FLoopCount = ext[2] | (ext[3] << 8);
    }
    // The remaining sub-blocks have to be read up to the terminator, where ext turns null, or the
    // next record type would be read from the middle of this extension.
    while (ext != nullptr)
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) Fail();
}

void TGifDecoder::ReadImage(TGifImage& image) {
    GifFileType* g = FGif.get();
    if (DGifGetImageDesc(g) == GIF_ERROR) Fail();
    const GifImageDesc& d = g->Image;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : g->SColorMap;
    if (map == nullptr) Bad("no colour map");
    if (d.Width <= 0 || d.Height <= 0) Bad("empty image");
    RequirePictureSizeAllowed("GIF file", d.Width, d.Height);
    // Keeps a short file from claiming a huge picture before the indices are allocated: at 4096 *
    // 8 / 12 = 2730 pixels a byte, 1000 bytes account for 2,730,000 pixels.
    RequirePictureDataHolds("GIF file", d.Width, d.Height, FReader.Size, kLzwPixelsPerByte);

    image.Left = d.Left;
    image.Top = d.Top;
    image.Width = d.Width;
    image.Height = d.Height;
    // All 256 entries are set again, since the caller may pass the same image each time and a
    // pixel's index may lie past the map.
    for (int i = 0; i < 256; ++i) {
        if (i < map->ColorCount) {
            const GifColorType& c = map->Colors[i];
            image.Palette[size_t(i)] = Color32(c.Red, c.Green, c.Blue);
        } else {
            image.Palette[size_t(i)] = Color32(0, 0, 0);
        }
    }
    image.Transparent = FHasControl ? FControl.TransparentColor : -1;
    image.Disposal = FHasControl ? DisposalOf(FControl.DisposalMode) : TGifDisposal::None;
    image.DelayCs = FHasControl ? FControl.DelayTime : 0;
    FHasControl = false;  // a control extension applies to the one image after it

    const size_t w = size_t(d.Width);
    image.Indices.resize(w * size_t(d.Height));
    // Interlaced images deliver their rows in four passes.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // For 10 rows the passes deliver 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9;
        // each row goes straight to its display place.
        const int start = d.Interlace ? kStart[pass] : 0, step = d.Interlace ? kStep[pass] : 1;
        for (int row = start; row < d.Height; row += step)
            if (DGifGetLine(g, image.Indices.data() + size_t(row) * w, d.Width) == GIF_ERROR) Fail();
    }
    // giflib keeps a record of every image it has read; drop them so that a
    // file of many images costs no more than its largest one.
    GifFreeSavedImages(g);
    // giflib places the next record at index ImageCount, so the count has to go back to zero along
    // with the freed list.
    g->ImageCount = 0;
}
