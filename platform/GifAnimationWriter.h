// Writes a looping animated GIF (GIF89a) frame by frame. Each frame goes to
// the file as it is added, so memory does not grow with the number of
// frames: the writer keeps only the frame before (to crop the next one to
// the rectangle that changed) and the work buffers of one frame.
//
// The file starts with the NETSCAPE2.0 extension asking to loop for ever.
// Each frame gets a graphic control extension (its delay, transparency, and
// "leave in place" so that a cropped frame draws over the one before) and a
// colour table of its own: the 20 system colours and up to 236 colours
// chosen from the changed rectangle, every pixel mapped to the nearest one
// without dithering. A frame identical to the one before is written as one
// transparent pixel.
//
// Everything goes to a temporary file beside the target, which replaces the
// target only when Finish succeeds. Cancel, a failure, or destroying the
// writer unfinished removes the temporary file and leaves the target as it
// was.
#pragma once

#include "GifColorMapper.h"
#include "GifHandles.h"
#include "GifQuantizer.h"
#include "SafeFile.h"
#include "TBitmap32.h"

#include <exception>
#include <string>
#include <vector>

class TGifAnimationWriter {
public:
    // Creates the temporary file and writes the header, the logical screen
    // (width x height, each 1 to 65535) and the looping extension.
    // EOrvaneError for a size outside that range or beyond the picture limit
    // (PictureLimits.h), before any file is made; EInOutError when the file
    // cannot be created or written.
    TGifAnimationWriter(const std::string& path, int width, int height);
    ~TGifAnimationWriter();
    TGifAnimationWriter(const TGifAnimationWriter&) = delete;
    TGifAnimationWriter& operator=(const TGifAnimationWriter&) = delete;

    // Appends a frame of the screen's size; its delay is delayMs div 10
    // hundredths of a second (0 to 65535). With transparent, the frame's
    // colour index of its bottom-left pixel is its transparent colour, so
    // pixels of that index show the frame before. EOrvaneError for a frame of
    // another size or after a failure, EInOutError when writing fails; after
    // any failure the temporary file is gone and the writer is finished.
    void AddFrame(const TBitmap32& frame, int delayMs, bool transparent);

    // Ends the file and renames it over the target. EOrvaneError without a
    // frame; EInOutError when writing or renaming fails (the target then
    // stays as it was).
    void Finish();
    // Drops the temporary file; the target stays as it was.
    void Cancel();

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int FrameCount() const { return FFrames; }
    const std::string& TargetPath() const { return FFile.TargetPath(); }
    const std::string& TempPath() const { return FFile.TempPath(); }

private:
    static int Output(GifFileType* gif, const GifByteType* data, int n);
    void Check(int giflibResult);
    void Fail();
    TRect ChangedRect(const TBitmap32& frame) const;
    void WriteUnchangedFrame(int delayCs);
    void WriteFrame(const TBitmap32& frame, const TRect& r, int delayCs, bool transparent);
    void WriteControl(int delayCs, int transparentIndex);
    void WriteImage(const TRect& r, const TGifPalette& palette);

    int FWidth = 0, FHeight = 0;
    TSafeFileWriter FFile;
    TGifEncoderHandle FGif;           // closed before FFile goes
    std::exception_ptr FOutputError;  // what the output function met
    bool FOpen = false;               // frames may still be added
    int FFrames = 0;
    TBitmap32 FShown;  // the source pixels of what the file shows so far
    TGifQuantizer FQuantizer;
    TGifColorMapper FMapper;
    std::vector<uint8_t> FIndices;
};
