// Encodes audio as an MP3 file through FFmpeg (libavcodec's libmp3lame
// encoder, libavformat's MP3 muxer) into memory; the caller writes the
// bytes out.
#pragma once

#include "SoundSynth.h"

#include <string>

// The complete MP3 file: stereo, kSampleRate, constant bit rate, with the
// muxer's header frame that gives players the exact length. Output is
// bit-exact (no version strings), so the same audio gives the same bytes.
// EOrvaneError when the encoder is missing or fails.
std::string EncodeMp3(const TAudio& audio, int bitRate);
