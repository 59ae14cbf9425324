/*
 * Encodes bitmaps as GIF records through giflib and sends the bytes to a TSafeFileWriter. AddFrame
 * crops the new picture against FShown, then WriteFrame picks a palette, fills FIndices, brings
 * FShown up to date and hands the rectangle to WriteImage. giflib's bytes arrive in Output, which
 * parks an exception in FOutputError until Check or Finish rethrows it. An error while records are
 * being written leads to Fail, and frames are accepted only while FOpen is set.
 */
#include "GifAnimationWriter.h"

#include "Errors.h"
#include "PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;

bool SameRgb(TColor32 a, TColor32 b) { return ((a ^ b) & kRgbMask) == 0; }

// The smallest colour table of a power-of-two size that holds count colours.
int TableSize(int count) {
    // giflib makes colour maps only of power-of-two sizes: 21 colours step through 2, 4, 8 and 16
    // to a table of 32.
    int size = 2;
    while (size < count) size *= 2;
    return size;
}

// The width, once both sides are known to fit the format (checked before
// any file is made).
int CheckedWidth(int width, int height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        throw EOrvaneError("A GIF picture is 1 to 65535 pixels wide and high, not " + size + ".");
    if (!PictureSizeAllowed(width, height))
        throw EOrvaneError("A GIF picture of " + size + " is larger than the largest picture this program handles.");
    return width;
}

}  // namespace

// CheckedWidth runs first because FWidth is declared before FFile; in another member order a bad
// size could be found after the temporary file exists.
TGifAnimationWriter::TGifAnimationWriter(const std::string& path, int width, int height)
    : FWidth(CheckedWidth(width, height)), FHeight(height), FFile(path) {
    int error = 0;
    // giflib keeps this as UserData for Output, so the object has to stay at one address while the
    // handle is open.
    FGif.reset(EGifOpen(this, Output, &error));
    if (!FGif) {
        const char* msg = GifErrorString(error);
        throw EOrvaneError(std::string("Cannot start the GIF file: ") + (msg ? msg : "out of memory"));
    }
    FOpen = true;
    try {
        // Has to come before the screen descriptor, because giflib writes the GIF89a signature
        // along with it.
        EGifSetGifVersion(FGif.get(), true);
        Check(EGifPutScreenDesc(FGif.get(), width, height, 8, 0, nullptr));
        // NETSCAPE2.0: sub-block 1 holds the loop count, 0 for ever.
        static const GifByteType kLoop[3] = {1, 0, 0};
        Check(EGifPutExtensionLeader(FGif.get(), APPLICATION_EXT_FUNC_CODE));
        Check(EGifPutExtensionBlock(FGif.get(), 11, "NETSCAPE2.0"));
        Check(EGifPutExtensionBlock(FGif.get(), 3, kLoop));
        Check(EGifPutExtensionTrailer(FGif.get()));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the cleanup is
        // done here.
        Fail();
        throw;
    }
    FShown.SetSize(width, height);
    FIndices.resize(size_t(width) * size_t(height));
}

TGifAnimationWriter::~TGifAnimationWriter() { Fail(); }

int TGifAnimationWriter::Output(GifFileType* gif, const GifByteType* data, int n) {
    auto* self = static_cast<TGifAnimationWriter*>(gif->UserData);
    // After one failed write the rest are refused, so the first exception is kept and no later
    // bytes land behind a gap.
    if (self->FOutputError) return 0;
    try {
        self->FFile.Write(data, size_t(n));
        return n;
    } catch (...) {  // nothing may unwind through giflib
        self->FOutputError = std::current_exception();
        return 0;
    }
}

void TGifAnimationWriter::Check(int giflibResult) {
    if (FOutputError) std::rethrow_exception(FOutputError);
    if (giflibResult == GIF_ERROR) {
        const char* msg = GifErrorString(FGif->Error);
        throw EOrvaneError(std::string("Cannot write the GIF file: ") + (msg ? msg : "giflib failed"));
    }
}

void TGifAnimationWriter::Fail() {
    FOpen = false;
    // Closing the encoder still writes through Output, so the handle goes while FFile exists, and
    // the file is abandoned after it.
    FGif.reset();
    FFile.Abandon();
}

void TGifAnimationWriter::Cancel() { Fail(); }

void TGifAnimationWriter::AddFrame(const TBitmap32& frame, int delayMs, bool transparent) {
    if (!FOpen) throw EOrvaneError("The GIF file is closed: no more frames can be added.");
    if (frame.Width() != FWidth || frame.Height() != FHeight)
        throw EOrvaneError("A frame of " + std::to_string(frame.Width()) + " x " + std::to_string(frame.Height()) +
                           " does not fit a GIF of " + std::to_string(FWidth) + " x " + std::to_string(FHeight) + ".");
    // Whole hundredths, rounded towards zero: 45 ms becomes 4 and 9 ms becomes 0. The clamp keeps
    // the value within the format's 16-bit delay field.
    const int delayCs = std::clamp(delayMs / 10, 0, 65535);
    try {
        // The first frame is written whole, as FShown holds no earlier frame to compare with.
        // Later an empty rectangle means that no colour changed.
        const TRect r = FFrames == 0 ? frame.BoundsRect() : ChangedRect(frame);
        if (r.Width() <= 0) WriteUnchangedFrame(delayCs);
        else WriteFrame(frame, r, delayCs, transparent);
    } catch (...) {
        Fail();
        throw;
    }
    ++FFrames;
}

void TGifAnimationWriter::Finish() {
    if (!FOpen) throw EOrvaneError("The GIF file is closed.");
    if (FFrames == 0) {
        Fail();
        throw EOrvaneError("A GIF file needs at least one frame.");
    }
    FOpen = false;
    try {
        // Closing writes the trailer; giflib does not report that write.
        GifFileType* gif = FGif.release();
        int error = 0;
        // EGifCloseFile frees the handle, hence the release. FGif is now null, so Check, which
        // reads FGif->Error, cannot be used here.
        const int result = EGifCloseFile(gif, &error);
        if (FOutputError) std::rethrow_exception(FOutputError);
        if (result == GIF_ERROR) {
            const char* msg = GifErrorString(error);
            throw EOrvaneError(std::string("Cannot write the GIF file: ") + (msg ? msg : "giflib failed"));
        }
        FFile.Commit();
    } catch (...) {
        Fail();
        throw;
    }
}

// The rectangle holding every pixel whose colour differs from what is shown.
TRect TGifAnimationWriter::ChangedRect(const TBitmap32& frame) const {
    const size_t rowBytes = size_t(FWidth) * sizeof(TColor32);
    auto rowDiffers = [&](int y) {
        const TColor32 *a = frame.ScanLine(y), *b = FShown.ScanLine(y);
        // Equal bytes settle a row at once. Unequal ones may differ only in the ignored top byte,
        // so the pixels are then compared by colour.
        if (std::memcmp(a, b, rowBytes) == 0) return false;
        for (int x = 0; x < FWidth; ++x)
            if (!SameRgb(a[x], b[x])) return true;
        return false;
    };
    TRect r{0, 0, 0, 0};
    int top = 0;
    while (top < FHeight && !rowDiffers(top)) ++top;
    if (top == FHeight) return r;
    int bottom = FHeight;
    while (!rowDiffers(bottom - 1)) --bottom;
    // Each row is searched only outside the bounds found so far. In a width of 10, a row changed
    // at 3 to 5 gives left 3 and right 6; if the next is changed at 1 and 4, left moves to 1, and
    // the scan from 9 down to 6 leaves right at 6.
    int left = FWidth, right = 0;
    for (int y = top; y < bottom; ++y) {
        const TColor32 *a = frame.ScanLine(y), *b = FShown.ScanLine(y);
        for (int x = 0; x < left; ++x)
            if (!SameRgb(a[x], b[x])) {
                left = x;
                break;
            }
        for (int x = FWidth - 1; x >= right; --x)
            if (!SameRgb(a[x], b[x])) {
                right = x + 1;
                break;
            }
    }
    return {left, top, std::max(left, right), bottom};
}

void TGifAnimationWriter::WriteControl(int delayCs, int transparentIndex) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delayCs;
    gcb.TransparentColor = transparentIndex;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    Check(EGifPutExtension(FGif.get(), GRAPHICS_EXT_FUNC_CODE, int(len), ext));
}

void TGifAnimationWriter::WriteImage(const TRect& r, const TGifPalette& palette) {
    GifColorType colors[256] = {};
    for (int i = 0; i < palette.Count; ++i) {
        const TColor32 c = palette.Colors[size_t(i)];
        colors[i] = {RedOf(c), GreenOf(c), BlueOf(c)};
    }
    const TGifColorMap map(GifMakeMapObject(TableSize(palette.Count), colors));
    if (!map) throw std::bad_alloc();
    Check(EGifPutImageDesc(FGif.get(), r.Left, r.Top, r.Width(), r.Height(), false, map.get()));
    Check(EGifPutLine(FGif.get(), FIndices.data(), r.Width() * r.Height()));
}

// Nothing changed: one transparent pixel keeps the frame's delay in the file.
void TGifAnimationWriter::WriteUnchangedFrame(int delayCs) {
    TGifPalette palette;
    std::copy(kGifSystemColors.begin(), kGifSystemColors.end(), palette.Colors.begin());
    palette.Count = kGifSystemColorCount;
    WriteControl(delayCs, 0);
    // Index 0 is both the transparent index and the only pixel, so nothing is painted and FShown
    // stays right.
    FIndices[0] = 0;
    WriteImage({0, 0, 1, 1}, palette);
}

void TGifAnimationWriter::WriteFrame(const TBitmap32& frame, const TRect& r, int delayCs, bool transparent) {
    const TGifPalette& palette = FQuantizer.BuildPalette(frame, r);
    FMapper.SetPalette(palette);
    const int w = r.Width();
    for (int y = r.Top; y < r.Bottom; ++y)
        FMapper.MapRow(frame.ScanLine(y) + r.Left, w, FIndices.data() + size_t(y - r.Top) * size_t(w));
    // The key pixel comes from the full frame, even when it lies outside the rectangle. Its index
    // is what counts, so pixels of a slightly different colour that map to the same entry turn
    // transparent too.
    const int transparentIndex = transparent ? FMapper.Map(frame.Pixel(0, FHeight - 1)) : NO_TRANSPARENT_COLOR;
    WriteControl(delayCs, transparentIndex);

    // What the file shows now: the new pixels, except where the transparent
    // index lets the frame before show through. (Before the LZW step, which
    // may alter the index buffer.)
    for (int y = r.Top; y < r.Bottom; ++y) {
        // Source colours are stored, not the palette's, so an unchanged pixel that was only
        // approximated does not count as changed in the next frame.
        const TColor32* src = frame.ScanLine(y);
        TColor32* shown = FShown.ScanLine(y);
        const uint8_t* idx = FIndices.data() + size_t(y - r.Top) * size_t(w);
        for (int x = r.Left; x < r.Right; ++x)
            if (idx[x - r.Left] != transparentIndex) shown[x] = src[x];
    }
    WriteImage(r, palette);
}
