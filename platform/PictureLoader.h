// Picture files by content: JPEG, Windows bitmap (BMP) and GIF (first
// frame), whatever the file's name says. Decoded pixels get a fourth byte
// of 0xFF. Writing: Windows bitmap files.
#pragma once

#include "Errors.h"
#include "TBitmap32.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The data is no picture this system reads: an unknown format, a damaged
// file, or a picture larger than the picture limit (PictureLimits.h). A
// caller tells it from an I/O error (EInOutError) or a lack of memory.
class EPictureFormatError : public EOrvaneError {
public:
    using EOrvaneError::EOrvaneError;
};

// A picture larger than the picture limit in force (PictureLimits.h), with
// the size its header declares; nothing of its size was allocated.
class EPictureTooLarge : public EPictureFormatError {
public:
    EPictureTooLarge(const std::string& format, int64_t width, int64_t height);
    int64_t Width() const { return FWidth; }
    int64_t Height() const { return FHeight; }

private:
    int64_t FWidth, FHeight;
};

// Raises EPictureTooLarge ("<format>: picture too large (W x H)") unless a
// width x height picture is allowed (PictureSizeAllowed).
void RequirePictureSizeAllowed(const char* format, int64_t width, int64_t height);
// Raises EPictureFormatError ("<format>: damaged: N bytes of data cannot
// hold a W x H picture") unless PictureDataCanHold.
void RequirePictureDataHolds(const char* format, int64_t width, int64_t height, uint64_t dataBytes,
                             int64_t pixelsPerByte);

enum class TPictureFormat { Unknown, Jpeg, Bmp, Gif };

// The format the data starts like (magic bytes only).
TPictureFormat DetectPictureFormat(const uint8_t* data, size_t size);
// Whether the file starts as a picture of a format this system reads: a
// JPEG start, a GIF signature with its screen, or a bitmap file header
// with an info header a bitmap has. Reads the first bytes only; no text
// file (or other file) passes.
bool IsPictureFile(const std::string& path);

// Reads the whole file and decodes it. EInOutError when the file cannot be
// read; EPictureFormatError when it is no (intact) picture. On failure out
// is left empty.
void LoadPictureFile(const std::string& path, TBitmap32& out);
void LoadPictureFromMemory(const uint8_t* data, size_t size, TBitmap32& out);
// The same for a picture that will be shown at most about minWidth x
// minHeight: a JPEG is decoded reduced where libjpeg can (DecodeJpegScaled),
// other formats whole. Thumbnails and previews.
void LoadPictureFileScaled(const std::string& path, int minWidth, int minHeight, TBitmap32& out);
void LoadPictureFromMemoryScaled(const uint8_t* data, size_t size, int minWidth, int minHeight, TBitmap32& out);

// Writes the bitmap as a 24-bit bottom-up Windows bitmap file (the fourth
// byte is dropped), through a temporary file beside the target renamed into
// place. EInOutError on failure; the old file then stays as it was.
void SaveBmpFile(const TBitmap32& bmp, const std::string& path);

// The file's bytes in memory, for callers that keep them.
std::vector<uint8_t> EncodeBmp(const TBitmap32& bmp);

// Format readers (BmpFile.cpp, GifFile.cpp); each raises EPictureFormatError.
void DecodeBmp(const uint8_t* data, size_t size, TBitmap32& out);
void DecodeGif(const uint8_t* data, size_t size, TBitmap32& out);

// Reads a whole regular file (EInOutError on failure). Refuses files larger
// than maxBytes with EInOutError.
std::vector<uint8_t> ReadFileBytes(const std::string& path, uint64_t maxBytes = uint64_t(1) << 31);
