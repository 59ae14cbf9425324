// Picture files by content: JPEG, BMP, GIF.
#include "Errors.h"
#include "FuzzCommon.h"
#include "PictureLoader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    TBitmap32 out;
    // Only format errors are expected; another exception escapes and ends the run as a failure.
    try {
        LoadPictureFromMemory(data, size, out);
    } catch (const EPictureFormatError&) {
        if (!out.Empty()) std::abort();
        return 0;
    }
    // Widened before multiplying, so large sizes cannot overflow int.
    if (int64_t(out.Width()) * out.Height() > MaxPicturePixels()) std::abort();
    return 0;
}
