// The region-mask decoder on arbitrary integer arrays; a decoded mask must
// encode and decode back to itself.
#include "Errors.h"
#include "FuzzCommon.h"
#include "uWaveUtil.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp(int64_t(1) << 16);  // small masks: many inputs per second
    TDynIntArray codes(size / 4);
    if (!codes.empty()) std::memcpy(codes.data(), data, codes.size() * 4);
    TBitmap32 mask;
    try {
        DecodeMask(codes, mask);
    } catch (const EOrvaneError&) {
        if (!mask.Empty()) std::abort();  // a failed decode leaves an empty bitmap
        return 0;
    }
    if (mask.Width() != codes[0] || mask.Height() != codes[1]) std::abort();
    const TDynIntArray again = EncodeMask(mask);
    TBitmap32 back;
    DecodeMask(again, back);
    if (back.Width() != mask.Width() || back.Height() != mask.Height() || back.ByteCount() != mask.ByteCount() ||
        (mask.ByteCount() > 0 && std::memcmp(back.Bits(), mask.Bits(), mask.ByteCount()) != 0))
        std::abort();
    return 0;
}
