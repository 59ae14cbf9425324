// Writing 16-bit PCM wave files ("RIFF" / "WAVE"), the format of every sound
// slot: the sample tools and the tests make their sounds with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file: header and the interleaved 16-bit samples.
std::string EncodeWav16(const std::vector<int16_t>& interleavedSamples, int channels, int sampleRate);
