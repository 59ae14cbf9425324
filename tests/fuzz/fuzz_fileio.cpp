// Whole project files: read, then every copy-out the project model makes.
#include "Errors.h"
#include "FuzzCommon.h"
#include "uFileIO.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    TFileLoader loader;
    try {
        loader.LoadFromMemory(data, size);
    } catch (const EOrvaneError&) {
        return 0;
    }
    TBitmap32 bmp;
    std::array<TWaveParam, kRegionCount> waves;
    TWeatherParam weather;
    std::array<TSoundSlot, kSoundSlotCount> slots;
    loader.GetWaveParams(waves);
    loader.GetWeatherParam(weather);
    loader.GetSoundSlots(slots);
    // Every count in a file that loaded was checked against the file.
    if (loader.MaskCodes().size() * 4 > size || loader.PictureJpeg().size() > size || loader.Title.size() > size ||
        loader.ObjectsText.size() > size)
        std::abort();
    try {
        loader.GetMask(bmp);
        if (int64_t(bmp.Width()) * bmp.Height() > MaxPicturePixels()) std::abort();
    } catch (const EOrvaneError&) {
    }
    try {
        loader.GetThumbnail(bmp);
    } catch (const EOrvaneError&) {
    }
    try {
        loader.GetPicture(bmp);
    } catch (const EOrvaneError&) {
    }
    return 0;
}
