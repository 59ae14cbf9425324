// Owners of giflib's objects: a decoder or encoder handle is closed, and a
// colour map freed, whichever way the code that holds it is left.
#pragma once

#include <memory>

#include <gif_lib.h>

struct TGifDecoderCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using TGifDecoderHandle = std::unique_ptr<GifFileType, TGifDecoderCloser>;

// Closing an encoder writes the file's trailer through its output function
// before it frees the handle.
struct TGifEncoderCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
using TGifEncoderHandle = std::unique_ptr<GifFileType, TGifEncoderCloser>;

struct TGifColorMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using TGifColorMap = std::unique_ptr<ColorMapObject, TGifColorMapFree>;
