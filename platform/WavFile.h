// Wave files ("RIFF" / "WAVE"), the format of every sound slot: writing
// 16-bit PCM (the sample tools and the tests make their sounds with it) and
// telling a wave file from anything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The whole file: header and the interleaved 16-bit samples.
std::string EncodeWav16(const std::vector<int16_t>& interleavedSamples, int channels, int sampleRate);

// True for a regular file that begins with a RIFF/WAVE header. Anything else
// (a missing file, a folder, a FIFO, another format) is false; never blocks
// and never raises.
bool IsWaveFile(const std::string& path);
// Whether the first bytes of a file (size of them) start a WAV file.
bool IsWaveHead(const char* head, size_t size);
