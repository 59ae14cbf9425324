/*
 * Recognises a picture by its first bytes, not by its file name, and hands the data to the decoder
 * for that format. The file functions read the whole file and then take the same path as the
 * memory functions. The unscaled functions are the scaled ones with a minimum size of 0 x 0.
 * Failures are reported as exceptions, while IsPictureFile answers from the head of the file
 * without decoding.
 */
#include "PictureLoader.h"

#include "FileUtil.h"
#include "Jpeg.h"
#include "LittleEndian.h"
#include "PictureLimits.h"
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

EPictureTooLarge::EPictureTooLarge(const std::string& format, int64_t width, int64_t height)
    : EPictureFormatError(format + ": picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")"),
      FWidth(width),
      FHeight(height) {}

void RequirePictureSizeAllowed(const char* format, int64_t width, int64_t height) {
    if (!PictureSizeAllowed(width, height)) throw EPictureTooLarge(format, width, height);
}

void RequirePictureDataHolds(const char* format, int64_t width, int64_t height, uint64_t dataBytes,
                             int64_t pixelsPerByte) {
    if (PictureDataCanHold(width, height, dataBytes, pixelsPerByte)) return;
    throw EPictureFormatError(std::string(format) + ": damaged: " + std::to_string(dataBytes) +
                              " bytes of data cannot hold a " + std::to_string(width) + " x " +
                              std::to_string(height) + " picture");
}

TPictureFormat DetectPictureFormat(const uint8_t* data, size_t size) {
    if (data == nullptr) return TPictureFormat::Unknown;
    // The tests check the size before they touch a byte, so short or empty data ends as Unknown.
    if (LooksLikeJpeg(data, size)) return TPictureFormat::Jpeg;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return TPictureFormat::Bmp;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) return TPictureFormat::Gif;
    return TPictureFormat::Unknown;
}

bool IsPictureFile(const std::string& path) {
    const std::string head = ReadFileHead(path, 64);
    const auto* data = reinterpret_cast<const uint8_t*>(head.data());
    switch (DetectPictureFormat(data, head.size())) {
    case TPictureFormat::Jpeg:
        return true;
    case TPictureFormat::Gif:
        return head.size() >= 13;  // signature and logical screen
    case TPictureFormat::Bmp: {
        // Covers the fields read below, the last of which ends at offset 28.
        if (head.size() < 30) return false;
        const uint32_t info = GetLE32(data + 14);
        // The plane count follows the width and height. In the 12-byte header these take 2 bytes
        // each, so it lies at 14 + 4 + 2 + 2 = 22; in the longer ones they take 4 bytes each,
        // which gives 14 + 4 + 4 + 4 = 26.
        const uint16_t planes = info == 12 ? GetLE16(data + 22) : GetLE16(data + 26);
        // Any text may begin with "BM", so the header size and the plane count must fit as well.
        const bool known = info == 12 || info == 40 || info == 52 || info == 56 || info == 64 || info == 108 || info == 124;
        return known && planes == 1;
    }
    case TPictureFormat::Unknown:
        break;
    }
    return false;
}

void LoadPictureFromMemory(const uint8_t* data, size_t size, TBitmap32& out) { LoadPictureFromMemoryScaled(data, size, 0, 0, out); }

void LoadPictureFromMemoryScaled(const uint8_t* data, size_t size, int minWidth, int minHeight, TBitmap32& out) {
    switch (DetectPictureFormat(data, size)) {
    case TPictureFormat::Jpeg:
        try {
            DecodeJpegScaled(data, size, minWidth, minHeight, out);
        } catch (const EPictureFormatError&) {
            throw;
        } catch (const EOrvaneError& e) {  // a JPEG that does not decode is no picture to us
            throw EPictureFormatError(e.what());
        }
        return;
    case TPictureFormat::Bmp:
        // The minimum size is a hint that only the JPEG decoder gets; BMP and GIF pictures come
        // out without it.
        DecodeBmp(data, size, out);
        return;
    case TPictureFormat::Gif:
        DecodeGif(data, size, out);
        return;
    case TPictureFormat::Unknown:
        break;
    }
    // Empties the bitmap so that a caller who catches the error does not go on with an earlier
    // picture.
    out.SetSize(0, 0);
    throw EPictureFormatError("Unknown picture format");
}

std::vector<uint8_t> ReadFileBytes(const std::string& path, uint64_t maxBytes) {
    const TUniqueFd fd = OpenRegularFile(path, "Cannot read file");
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) RaiseLastOSError("Cannot read file", path);
    // Checked before the buffer is allocated, so a file over the limit costs no memory. No system
    // call has failed here, so errno is set by hand for the error raised next.
    if (uint64_t(st.st_size) > maxBytes) {
        errno = EFBIG;
        RaiseLastOSError("Cannot read file", path);
    }
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t got = 0;
    // A single read may return less than asked for, so reading goes on until the buffer is full.
    // Bytes added to the file after fstat are not read.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            RaiseLastOSError("Cannot read file", path);
        }
        if (n == 0) break;  // the file shrank while we read it
        got += size_t(n);
    }
    // Drops the zero bytes left at the end when the file turned out shorter than fstat said.
    bytes.resize(got);
    return bytes;
}

void LoadPictureFile(const std::string& path, TBitmap32& out) { LoadPictureFileScaled(path, 0, 0, out); }

void LoadPictureFileScaled(const std::string& path, int minWidth, int minHeight, TBitmap32& out) {
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (...) {
        // The decoder is not reached when reading fails, so the bitmap is emptied here.
        out.SetSize(0, 0);
        throw;
    }
    LoadPictureFromMemoryScaled(bytes.data(), bytes.size(), minWidth, minHeight, out);
}
