// The plain records of a living-picture scene and their stored forms: the
// wave settings of one water region, the weather settings, one sound slot,
// the four region colours of the mask and the speed table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// Wave settings of one water region: exactly its 32-byte stored form.
// Padding and the reserved byte are kept as read and written back unchanged.
struct TWaveParam {
    int32_t Amplitude = 0;
    int32_t Frequency = 0;
    int32_t Speed = 0;
    int32_t Direction = 0;  // 0 "Up", 1 "Down"
    uint8_t Horizontal = 0;
    uint8_t Vertical = 0;
    uint8_t Perspective = 0;
    uint8_t Padding1 = 0;
    int32_t Ripple = 0;
    int32_t Distortion = 0;
    uint8_t Reserved = 0;
    uint8_t Reflection = 0;
    uint8_t Padding2[2] = {0, 0};
};
#pragma pack(pop)
static_assert(sizeof(TWaveParam) == 32);
static_assert(offsetof(TWaveParam, Ripple) == 20);
static_assert(offsetof(TWaveParam, Reflection) == 29);

// Weather overlay settings: six little-endian 32-bit integers, 24 bytes.
struct TWeatherParam {
    int32_t WeatherType = 0;  // 0 none, 1 snow, 2 rain
    int32_t ParticleCount = 0;
    int32_t Speed = 0;  // index into SpeedTable
    int32_t Wind = 0;
    int32_t Length = 0;
    int32_t Opacity = 0;  // tenths
};
static_assert(sizeof(TWeatherParam) == 24);

enum TSoundPlayMode : int32_t { spmLoop = 0, spmRandom = 1, spmFixed = 2 };

// One of a project's eight sound slots. Its stored form is 268 bytes:
// length byte, 255 name bytes, PlayMode, MinDelay, MaxDelay.
struct TSoundSlot {
    // The 255 name bytes as held; only the first NameLength count. Bytes past
    // the name are kept so that a loaded slot is written back unchanged.
    uint8_t NameLength = 0;
    std::array<uint8_t, 255> NameBytes{};
    int32_t PlayMode = spmLoop;
    int32_t MinDelay = 0;
    int32_t MaxDelay = 0;

    std::string FileName() const { return std::string(reinterpret_cast<const char*>(NameBytes.data()), NameLength); }
    // Sets the name, cut to its first 255 bytes.
    void SetFileName(const std::string& name);
    bool Empty() const { return NameLength == 0; }
};

constexpr size_t kWaveParamStoredSize = 32;
constexpr size_t kWeatherParamStoredSize = 24;
constexpr size_t kSoundSlotStoredSize = 268;
constexpr int kSoundSlotCount = 8;
constexpr int kRegionCount = 4;

// Stored forms (little-endian) and back.
void StoreWaveParam(const TWaveParam& p, uint8_t out[kWaveParamStoredSize]);
TWaveParam LoadWaveParam(const uint8_t in[kWaveParamStoredSize]);
void StoreWeatherParam(const TWeatherParam& p, uint8_t out[kWeatherParamStoredSize]);
TWeatherParam LoadWeatherParam(const uint8_t in[kWeatherParamStoredSize]);
void StoreSoundSlot(const TSoundSlot& s, uint8_t out[kSoundSlotStoredSize]);
TSoundSlot LoadSoundSlot(const uint8_t in[kSoundSlotStoredSize]);

// Mask colours of water regions 1 to 4 (pixel values as 0xAARRGGBB).
inline constexpr std::array<uint32_t, 4> RegionColors = {0x000000FFu, 0x00FF00FFu, 0x00FF0000u, 0x00FFFF00u};

// Speed percentages, index 0 to 20; index 10 is 100 percent.
inline constexpr std::array<int32_t, 21> SpeedTable = {10,  20,  30,  45,  50,  60,  70,  75,  80,  90, 100,
                                                       120, 140, 160, 180, 200, 220, 240, 360, 480, 500};

// A growable array of 32-bit integers (an encoded region mask: width,
// height, then the run codes).
using TDynIntArray = std::vector<int32_t>;
