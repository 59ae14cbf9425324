/*
 * Builds a 16-bit PCM wave file in memory, and recognises a wave file by its first 12 bytes,
 * whether they are at hand or still on disk.
 */
#include "WavFile.h"

#include "FileUtil.h"
#include "LittleEndian.h"

#include <algorithm>
#include <cstring>

std::string EncodeWav16(const std::vector<int16_t>& samples, int channels, int sampleRate) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    uint8_t h[44];
    std::copy_n("RIFF", 4, h);
    // The RIFF size leaves out its own tag and length field, 8 bytes: 44 + dataBytes - 8.
    PutLE32(h + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    PutLE32(h + 16, 16);  // format chunk size
    PutLE16(h + 20, 1);   // PCM
    PutLE16(h + 22, uint16_t(channels));
    PutLE32(h + 24, uint32_t(sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    PutLE32(h + 28, uint32_t(sampleRate * channels * 2));
    PutLE16(h + 32, uint16_t(channels * 2));
    PutLE16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    PutLE32(h + 40, dataBytes);
    std::string file(reinterpret_cast<const char*>(h), sizeof h);
    file.resize(sizeof h + dataBytes);
    for (size_t i = 0; i < samples.size(); ++i) PutLE16(reinterpret_cast<uint8_t*>(file.data()) + sizeof h + 2 * i, uint16_t(samples[i]));
    return file;
}

// The size test comes first because the second compare reads up to byte 11.
bool IsWaveHead(const char* head, size_t size) {
    return size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

bool IsWaveFile(const std::string& path) {
    const std::string head = ReadFileHead(path, 12);
    return IsWaveHead(head.data(), head.size());
}
