// Writes an AVI video one frame at a time through FFmpeg: uncompressed
// 32-bit frames, or frames compressed by the libavcodec encoder whose AVI
// four-character code is asked for.
//
// The video goes to a temporary file beside the target, which replaces the
// target only when Finish succeeds: a failed, cancelled or abandoned video
// leaves no file behind and an existing file of that name as it was.
//
// Frames are converted on the caller's thread and encoded and written on a
// thread of the writer, so the caller prepares the next frame meanwhile. An
// encoder or write failure therefore comes back from the next WriteFrame or
// from Finish.
#pragma once

#include "TBitmap32.h"
#include "VideoError.h"

#include <cstdint>
#include <memory>
#include <string>

struct TAviVideoFormat {
    int Width = 0;
    int Height = 0;
    int FrameRate = 0;  // frames per second
    // Four-character code of the encoder, compared without regard to case
    // and trailing blanks; empty: uncompressed frames of 32 bits (blue,
    // green, red, fourth byte), rows stored bottom-up.
    std::string Code;
    int Quality = -1;          // 0 (worst) .. 10000 (best), more counts as 10000; negative: the encoder's default
    int64_t BitRate = 0;       // bits per second the encoder aims at; 0: none
    int KeyFrameInterval = 0;  // a key frame every n frames; 0: the encoder's default
    std::string StreamName;    // the stream's name in the file; empty: none
};

class TAviWriter {
public:
    TAviWriter();
    // Abandons a video that was not finished.
    ~TAviWriter();
    TAviWriter(const TAviWriter&) = delete;
    TAviWriter& operator=(const TAviWriter&) = delete;

    // Starts a video at path (abandoning one still open): picks and opens the
    // encoder, creates the temporary file, writes the file's header.
    // EVideoError on failure; nothing is left on disk then.
    void Open(const std::string& path, const TAviVideoFormat& format);
    // Adds one frame of the video's size. EVideoError on failure (also for a
    // failure of an earlier frame); the video is abandoned then.
    void WriteFrame(const TBitmap32& frame);
    // Ends the stream, writes the file's index and puts the file in place of
    // the target. EVideoError on failure; the video is abandoned then.
    void Finish();
    // Drops the video: the temporary file is removed, the target untouched.
    void Abandon();

    bool IsOpen() const { return FState != nullptr; }
    // The temporary file the video is written to while it is open.
    std::string TempPath() const;
    // Frames handed to WriteFrame since Open.
    int64_t FrameCount() const;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
