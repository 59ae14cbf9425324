// The result codes of the video writer (TAVICompressor) and their texts,
// which the video export shows when a build fails.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t AVIERR_OK = 0;
constexpr int32_t REGDB_E_CLASSNOTREG = int32_t(0x80040154u);
constexpr int32_t AVIERR_UNSUPPORTED = int32_t(0x80044065u);
constexpr int32_t AVIERR_BADFORMAT = int32_t(0x80044066u);
constexpr int32_t AVIERR_MEMORY = int32_t(0x80044067u);
constexpr int32_t AVIERR_INTERNAL = int32_t(0x80044068u);
constexpr int32_t AVIERR_BADFLAGS = int32_t(0x80044069u);
constexpr int32_t AVIERR_BADPARAM = int32_t(0x8004406Au);
constexpr int32_t AVIERR_BADSIZE = int32_t(0x8004406Bu);
constexpr int32_t AVIERR_BADHANDLE = int32_t(0x8004406Cu);
constexpr int32_t AVIERR_FILEREAD = int32_t(0x8004406Du);
constexpr int32_t AVIERR_FILEWRITE = int32_t(0x8004406Eu);
constexpr int32_t AVIERR_FILEOPEN = int32_t(0x8004406Fu);
constexpr int32_t AVIERR_COMPRESSOR = int32_t(0x80044070u);
constexpr int32_t AVIERR_NOCOMPRESSOR = int32_t(0x80044071u);
constexpr int32_t AVIERR_READONLY = int32_t(0x80044072u);
constexpr int32_t AVIERR_NODATA = int32_t(0x80044073u);
constexpr int32_t AVIERR_BUFFERTOOSMALL = int32_t(0x80044074u);
constexpr int32_t AVIERR_CANTCOMPRESS = int32_t(0x80044075u);
constexpr int32_t AVIERR_USERABORT = int32_t(0x800440C6u);
constexpr int32_t AVIERR_ERROR = int32_t(0x800440C7u);

// The text of a result code ("disk error while writing file"); empty for a
// code without one (0 and -1 among them).
std::string AVIErrorText(int32_t code);
