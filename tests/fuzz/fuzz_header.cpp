// The head of project files (magic, title, description, thumbnail), as the
// playlist and the thumbnail grids read it.
#include "Errors.h"
#include "FuzzCommon.h"
#include "uFileIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    TFileLoader loader;
    try {
        loader.LoadHeaderFromMemory(data, size);
    } catch (const EOrvaneError&) {
        return 0;
    }
    TBitmap32 thumbnail;
    try {
        loader.GetThumbnail(thumbnail);
    } catch (const EOrvaneError&) {
    }
    return 0;
}
