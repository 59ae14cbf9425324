// Small GIF files written with giflib record by record, for the readers'
// tests: a logical screen with an optional global colour table, the looping
// extension, graphic control extensions and images with their own tables,
// interlaced or not.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

class TGifBuilder {
public:
    using TColors = std::vector<GifColorType>;

    // global: the global colour table (a power-of-two size), none when empty.
    TGifBuilder(int width, int height, const TColors& global = {}, int background = 0) {
        int err = 0;
        FGif = EGifOpen(&FBytes, Append, &err);
        if (FGif == nullptr) throw std::runtime_error("EGifOpen");
        EGifSetGifVersion(FGif, true);
        ColorMapObject* map = global.empty() ? nullptr : GifMakeMapObject(int(global.size()), global.data());
        EGifPutScreenDesc(FGif, width, height, 8, background, map);
        GifFreeMapObject(map);
    }
    ~TGifBuilder() {
        if (FGif) Bytes();
    }
    TGifBuilder(const TGifBuilder&) = delete;
    TGifBuilder& operator=(const TGifBuilder&) = delete;

    TGifBuilder& Loop(int count) {
        const GifByteType loop[3] = {1, GifByteType(count & 0xFF), GifByteType(count >> 8)};
        EGifPutExtensionLeader(FGif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(FGif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(FGif, 3, loop);
        EGifPutExtensionTrailer(FGif);
        return *this;
    }
    // disposal: DISPOSAL_UNSPECIFIED, DISPOSE_DO_NOT, DISPOSE_BACKGROUND, DISPOSE_PREVIOUS.
    TGifBuilder& Control(int disposal, int delayCs, int transparent = NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = disposal;
        gcb.DelayTime = delayCs;
        gcb.TransparentColor = transparent;
        GifByteType ext[4];
        EGifPutExtension(FGif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
        return *this;
    }
    // indices: w x h, top row first (written in pass order when interlaced).
    TGifBuilder& Image(int left, int top, int w, int h, std::vector<uint8_t> indices, bool interlace = false,
                       const TColors& local = {}) {
        ColorMapObject* map = local.empty() ? nullptr : GifMakeMapObject(int(local.size()), local.data());
        if (map == nullptr && FGif->Image.ColorMap != nullptr) {  // giflib would lose its copy of the last one
            GifFreeMapObject(FGif->Image.ColorMap);
            FGif->Image.ColorMap = nullptr;
        }
        EGifPutImageDesc(FGif, left, top, w, h, interlace, map);
        GifFreeMapObject(map);
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < (interlace ? 4 : 1); ++pass)
            for (int y = interlace ? kStart[pass] : 0; y < h; y += interlace ? kStep[pass] : 1)
                EGifPutLine(FGif, indices.data() + size_t(y) * size_t(w), w);
        return *this;
    }
    // Ends the file (with its trailer) and gives its bytes.
    std::vector<uint8_t> Bytes() {
        if (FGif) {
            int err = 0;
            EGifCloseFile(FGif, &err);
            FGif = nullptr;
        }
        return FBytes;
    }

private:
    static int Append(GifFileType* gif, const GifByteType* data, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(gif->UserData);
        v->insert(v->end(), data, data + n);
        return n;
    }
    std::vector<uint8_t> FBytes;
    GifFileType* FGif = nullptr;
};
