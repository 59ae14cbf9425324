// GIF pictures through giflib: the first frame, drawn at its place on the
// logical screen. The screen starts as the background colour of the global
// colour map (black without one); the frame's transparent pixels leave it
// as it is.
#include "PictureLoader.h"

#include "PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <gif_lib.h>

namespace {

struct TMemoryReader {
    const uint8_t* Data;
    size_t Size;
    size_t Pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buf, int n) {
    auto* r = static_cast<TMemoryReader*>(gif->UserData);
    if (n <= 0) return 0;
    const size_t take = std::min(size_t(n), r->Size - r->Pos);
    std::memcpy(buf, r->Data + r->Pos, take);
    r->Pos += take;
    return int(take);
}

struct TGifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

[[noreturn]] void Bad(const std::string& why) { throw EPictureFormatError("GIF file: " + why); }

[[noreturn]] void BadGif(GifFileType* gif) {
    const char* msg = GifErrorString(gif->Error);
    Bad(msg ? msg : "damaged data");
}

}  // namespace

void DecodeGif(const uint8_t* data, size_t size, TBitmap32& out) {
    out.SetSize(0, 0);
    TMemoryReader reader{data, size, 0};
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
    if (!gif) {
        const char* msg = GifErrorString(error);
        Bad(msg ? msg : "not a GIF file");
    }
    GifFileType* g = gif.get();
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(g, &type) == GIF_ERROR) BadGif(g);
        if (type == TERMINATE_RECORD_TYPE) Bad("no image");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) BadGif(g);
            if (code == GRAPHICS_EXT_FUNC_CODE && ext != nullptr && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
            }
            while (ext != nullptr)
                if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) BadGif(g);
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(g) == GIF_ERROR) BadGif(g);
        const GifImageDesc& d = g->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : g->SColorMap;
        if (map == nullptr) Bad("no colour map");
        if (d.Width <= 0 || d.Height <= 0) Bad("empty image");
        int64_t screenW = g->SWidth, screenH = g->SHeight;
        if (screenW <= 0 || screenH <= 0) {  // a broken screen size: take the frame's extent
            screenW = int64_t(d.Left) + d.Width;
            screenH = int64_t(d.Top) + d.Height;
        }
        if (!PictureSizeAllowed(screenW, screenH)) Bad("picture too large");
        if (!PictureSizeAllowed(d.Width, d.Height)) Bad("picture too large");

        TColor32 background = Color32(0, 0, 0);
        if (g->SColorMap && g->SBackGroundColor >= 0 && g->SBackGroundColor < g->SColorMap->ColorCount) {
            const GifColorType& c = g->SColorMap->Colors[g->SBackGroundColor];
            background = Color32(c.Red, c.Green, c.Blue);
        }
        TColor32 palette[256];
        for (int i = 0; i < 256; ++i) {
            if (i < map->ColorCount) {
                const GifColorType& c = map->Colors[i];
                palette[i] = Color32(c.Red, c.Green, c.Blue);
            } else {
                palette[i] = Color32(0, 0, 0);
            }
        }

        TBitmap32 canvas(static_cast<int>(screenW), static_cast<int>(screenH));
        canvas.Clear(background);
        std::vector<GifPixelType> line(size_t(d.Width));
        // Interlaced frames deliver rows in four passes.
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = d.Interlace ? kStart[pass] : 0, step = d.Interlace ? kStep[pass] : 1;
            for (int row = start; row < d.Height; row += step) {
                if (DGifGetLine(g, line.data(), d.Width) == GIF_ERROR) BadGif(g);
                const int64_t y = int64_t(d.Top) + row;
                if (y < 0 || y >= screenH) continue;
                TColor32* dst = canvas.ScanLine(int(y));
                for (int x = 0; x < d.Width; ++x) {
                    const int64_t cx = int64_t(d.Left) + x;
                    if (cx >= screenW) break;
                    const int index = line[size_t(x)];
                    if (index == transparent) continue;
                    dst[cx] = palette[index];
                }
            }
        }
        out = std::move(canvas);
        return;
    }
}
