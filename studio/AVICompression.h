// The studio's video writer: an AVI file of one video stream, uncompressed
// 32-bit frames ("DIB") or frames compressed by the encoder whose
// four-character code the options name, written one frame at a time.
//
// The video is written to a temporary file beside the chosen name and put in
// its place by a successful Close; Abandon, a failure, or destroying the
// compressor before Close removes it. A file that already has the name is
// never touched before the video is complete.
#pragma once

#include "AVIErrors.h"
#include "AviWriter.h"
#include "Errors.h"
#include "TBitmap32.h"

#include <cstdint>
#include <string>
#include <vector>

// CompressFlags bits: the key-frame interval and the data rate apply.
constexpr int32_t AVICOMPRESSF_DATARATE = 0x2;
constexpr int32_t AVICOMPRESSF_KEYFRAMES = 0x4;

struct TAVIWriterOptions {
    int32_t Width = 0;
    int32_t Height = 0;
    std::string Codec;           // four-character code (the first four characters count); "DIB": none
    int32_t Quality = 0;         // 0..10000, more counts as 10000; negative: the encoder's default
    int32_t FrameRate = 0;       // frames per second
    std::string StreamName;      // the stream's name, at most 63 bytes
    int32_t KeyFrameEvery = 0;   // key-frame interval (with AVICOMPRESSF_KEYFRAMES)
    int32_t BytesPerSecond = 0;  // data rate; x 8 is the encoder's bit rate (with AVICOMPRESSF_DATARATE)
    int32_t CompressFlags = 0;
    bool Compress = false;       // false: uncompressed frames whatever Codec says
    bool ShowDialog = false;     // there is no system compression dialog: ignored
};

// A failed AddFrame: Code() is one of the AVIERR_ codes.
class EAVIError : public EOrvaneError {
public:
    EAVIError(int32_t code, const std::string& message) : EOrvaneError(message), FCode(code) {}
    int32_t Code() const { return FCode; }

private:
    int32_t FCode;
};

class TAVICompressor {
public:
    TAVICompressor();
    // Abandons a video that was not closed.
    ~TAVICompressor();
    TAVICompressor(const TAVICompressor&) = delete;
    TAVICompressor& operator=(const TAVICompressor&) = delete;

    // Width and height 0, "CVID", quality 5000, 18 frames per second, no
    // stream name, a key frame every 18 frames, 153600 bytes per second,
    // both flags, compressed, dialog asked for.
    static void SetDefaultOptions(TAVIWriterOptions& Options);

    // Starts a video named FileName (abandoning one still open). 0 on
    // success, else an AVIERR_ code: AVIERR_NOCOMPRESSOR for a code no
    // encoder has, AVIERR_UNSUPPORTED for a size or rate the encoder
    // refuses, AVIERR_BADSIZE, AVIERR_BADPARAM, AVIERR_FILEOPEN,
    // AVIERR_FILEWRITE, AVIERR_MEMORY. Nothing is left on disk on failure.
    int32_t Open(const std::string& FileName, TAVIWriterOptions& Options);
    // Adds a frame of the video's size. Raises EAVIError when this frame or
    // an earlier one could not be encoded or written (AVIERR_FILEWRITE for
    // a full disk); the video is abandoned then.
    void AddFrame(const TBitmap32& Bitmap);
    // Completes the video and puts it in place: 0 on success (also when no
    // video is open), else the AVIERR_ code of the failure, which leaves no
    // video and the old file as it was. After a failed AddFrame it returns
    // that failure's code.
    int32_t Close();
    // Drops the video being written (a cancelled build).
    void Abandon();

    // Number of the next frame.
    int32_t FrameIndex() const { return FFrameIndex; }
    // Compressors alive in this process (FFmpeg needs no start-up; the count
    // is kept for callers that report it).
    static int32_t LibraryUsers();

private:
    TAviWriter FWriter;
    int32_t FFrameIndex = 0;
    int32_t FFailure = AVIERR_OK;  // the code of a failed AddFrame, until Close reports it
};

// The options of the studio's video build: SetDefaultOptions, then the
// size and frame rate, quality 100000 (the best), a key frame a second,
// 307200 bytes per second, both flags, no dialog, the code's first four
// characters, compressed unless the code is "DIB".
TAVIWriterOptions StudioVideoOptions(int32_t width, int32_t height, int32_t framesPerSecond, const std::string& codec);

// The compressors the studio offers, as "code=description" entries:
// "DIB=(Don't use compressor)" first, then one per encoder AVI files can
// carry (see ListAviEncoders). Builds the list anew on each call.
std::vector<std::string> GetAVICompressorList();
