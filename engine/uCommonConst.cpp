/*
 * Moves the scene's records between memory and their fixed little-endian byte layouts, each Store
 * function paired with a Load function that uses the same offsets. A change to an offset on one
 * side must be made on the other too. The caller supplies buffers of the full stored size; nothing
 * here checks it.
 */
#include "uCommonConst.h"

#include "LittleEndian.h"

#include <algorithm>
#include <cstring>

void TSoundSlot::SetFileName(const std::string& name) {
    // The cut keeps the length within one byte: a name of 300 bytes is stored as its first 255.
    NameLength = uint8_t(std::min<size_t>(name.size(), NameBytes.size()));
    std::memcpy(NameBytes.data(), name.data(), NameLength);
}

void StoreWaveParam(const TWaveParam& p, uint8_t out[kWaveParamStoredSize]) {
    std::memcpy(out, &p, kWaveParamStoredSize);  // keeps padding and the reserved byte
    PutLEInt32(out + 0, p.Amplitude);
    PutLEInt32(out + 4, p.Frequency);
    PutLEInt32(out + 8, p.Speed);
    PutLEInt32(out + 12, p.Direction);
    PutLEInt32(out + 20, p.Ripple);
    PutLEInt32(out + 24, p.Distortion);
}

TWaveParam LoadWaveParam(const uint8_t in[kWaveParamStoredSize]) {
    TWaveParam p;
    // Brings over the single-byte fields, which no later line sets; the integers are then read
    // again in little-endian order.
    std::memcpy(&p, in, kWaveParamStoredSize);
    p.Amplitude = GetLEInt32(in + 0);
    p.Frequency = GetLEInt32(in + 4);
    p.Speed = GetLEInt32(in + 8);
    p.Direction = GetLEInt32(in + 12);
    p.Ripple = GetLEInt32(in + 20);
    p.Distortion = GetLEInt32(in + 24);
    return p;
}

void StoreWeatherParam(const TWeatherParam& p, uint8_t out[kWeatherParamStoredSize]) {
    const int32_t v[6] = {p.WeatherType, p.ParticleCount, p.Speed, p.Wind, p.Length, p.Opacity};
    // The place in v fixes the offset: Wind, at index 3, goes to byte 12.
    for (int i = 0; i < 6; ++i) PutLEInt32(out + 4 * i, v[i]);
}

TWeatherParam LoadWeatherParam(const uint8_t in[kWeatherParamStoredSize]) {
    TWeatherParam p;
    p.WeatherType = GetLEInt32(in + 0);
    p.ParticleCount = GetLEInt32(in + 4);
    p.Speed = GetLEInt32(in + 8);
    p.Wind = GetLEInt32(in + 12);
    p.Length = GetLEInt32(in + 16);
    p.Opacity = GetLEInt32(in + 20);
    return p;
}

void StoreSoundSlot(const TSoundSlot& s, uint8_t out[kSoundSlotStoredSize]) {
    out[0] = s.NameLength;
    std::memcpy(out + 1, s.NameBytes.data(), s.NameBytes.size());
    PutLEInt32(out + 256, s.PlayMode);
    PutLEInt32(out + 260, s.MinDelay);
    PutLEInt32(out + 264, s.MaxDelay);
}

TSoundSlot LoadSoundSlot(const uint8_t in[kSoundSlotStoredSize]) {
    TSoundSlot s;
    // Any length byte fits, since its highest value, 255, is the size of NameBytes.
    s.NameLength = in[0];
    std::memcpy(s.NameBytes.data(), in + 1, s.NameBytes.size());
    s.PlayMode = GetLEInt32(in + 256);
    s.MinDelay = GetLEInt32(in + 260);
    s.MaxDelay = GetLEInt32(in + 264);
    return s;
}
