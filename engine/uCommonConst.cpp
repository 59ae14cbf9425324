#include "uCommonConst.h"

#include <algorithm>
#include <cstring>

namespace {

void PutInt32(uint8_t* p, int32_t v) {
    const uint32_t u = uint32_t(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
    p[2] = uint8_t(u >> 16);
    p[3] = uint8_t(u >> 24);
}

int32_t GetInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

}  // namespace

void TSoundSlot::SetFileName(const std::string& name) {
    NameLength = uint8_t(std::min<size_t>(name.size(), NameBytes.size()));
    std::memcpy(NameBytes.data(), name.data(), NameLength);
}

void StoreWaveParam(const TWaveParam& p, uint8_t out[kWaveParamStoredSize]) {
    std::memcpy(out, &p, kWaveParamStoredSize);  // keeps padding and the reserved byte
    PutInt32(out + 0, p.Amplitude);
    PutInt32(out + 4, p.Frequency);
    PutInt32(out + 8, p.Speed);
    PutInt32(out + 12, p.Direction);
    PutInt32(out + 20, p.Ripple);
    PutInt32(out + 24, p.Distortion);
}

TWaveParam LoadWaveParam(const uint8_t in[kWaveParamStoredSize]) {
    TWaveParam p;
    std::memcpy(&p, in, kWaveParamStoredSize);
    p.Amplitude = GetInt32(in + 0);
    p.Frequency = GetInt32(in + 4);
    p.Speed = GetInt32(in + 8);
    p.Direction = GetInt32(in + 12);
    p.Ripple = GetInt32(in + 20);
    p.Distortion = GetInt32(in + 24);
    return p;
}

void StoreWeatherParam(const TWeatherParam& p, uint8_t out[kWeatherParamStoredSize]) {
    const int32_t v[6] = {p.WeatherType, p.ParticleCount, p.Speed, p.Wind, p.Length, p.Opacity};
    for (int i = 0; i < 6; ++i) PutInt32(out + 4 * i, v[i]);
}

TWeatherParam LoadWeatherParam(const uint8_t in[kWeatherParamStoredSize]) {
    TWeatherParam p;
    p.WeatherType = GetInt32(in + 0);
    p.ParticleCount = GetInt32(in + 4);
    p.Speed = GetInt32(in + 8);
    p.Wind = GetInt32(in + 12);
    p.Length = GetInt32(in + 16);
    p.Opacity = GetInt32(in + 20);
    return p;
}

void StoreSoundSlot(const TSoundSlot& s, uint8_t out[kSoundSlotStoredSize]) {
    out[0] = s.NameLength;
    std::memcpy(out + 1, s.NameBytes.data(), s.NameBytes.size());
    PutInt32(out + 256, s.PlayMode);
    PutInt32(out + 260, s.MinDelay);
    PutInt32(out + 264, s.MaxDelay);
}

TSoundSlot LoadSoundSlot(const uint8_t in[kSoundSlotStoredSize]) {
    TSoundSlot s;
    s.NameLength = in[0];
    std::memcpy(s.NameBytes.data(), in + 1, s.NameBytes.size());
    s.PlayMode = GetInt32(in + 256);
    s.MinDelay = GetInt32(in + 260);
    s.MaxDelay = GetInt32(in + 264);
    return s;
}
