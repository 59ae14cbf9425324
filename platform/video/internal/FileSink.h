// The output of a video file: an FFmpeg I/O context that writes through a
// TSafeFileWriter, so the video goes to a temporary file beside the target
// and replaces the target only on Commit. Seekable, so that the muxer can
// complete its headers and index at the end.
#pragma once

#include "FFmpegObjects.h"
#include "SafeFile.h"

#include <memory>
#include <string>

namespace video {

// The buffer type of FFmpeg's write callback (const from libavformat 61 on).
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using TIoBytes = const uint8_t*;
#else
using TIoBytes = uint8_t*;
#endif

class TFileSink {
public:
    // Creates the temporary file: EVideoError(FileOpen) when it cannot.
    explicit TFileSink(const std::string& path);
    TFileSink(const TFileSink&) = delete;
    TFileSink& operator=(const TFileSink&) = delete;

    AVIOContext* Io() const { return FIo.get(); }
    // True once a write or seek has failed; the message says why.
    bool Failed() const { return !FError.empty(); }
    const std::string& Error() const { return FError; }
    // EVideoError(FileWrite) with the reason when a write or seek has failed.
    void CheckWritten() const;

    // Writes what the I/O context holds, then renames the temporary file
    // over the target: EVideoError(FileWrite) when anything fails (the
    // temporary file is then removed and the target left as it was).
    void Commit();
    // Removes the temporary file; the target stays as it was.
    void Abandon();
    const std::string& TempPath() const { return FFile.TempPath(); }

private:
    static int WritePacket(void* opaque, TIoBytes buf, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    TSafeFileWriter FFile;
    TIoContextPtr FIo;
    int64_t FPosition = 0;
    int64_t FSize = 0;
    std::string FError;
};

}  // namespace video
