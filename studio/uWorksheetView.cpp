#include "uWorksheetView.h"

#include "Rounding.h"
#include "TWorkerPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr TColor32 kOpaque = 0xFF000000u;  // the back buffer is shown as opaque RGB

// Redraws of at least this many window pixels are composed on the workers,
// in bands of at least kMinBandRows rows.
constexpr int64_t kParallelPixels = 256 * 1024;
constexpr int kMinBandRows = 16;

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

int ClampInt(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

constexpr TColor32 kChannels = 0x00FFFFFFu;

#if defined(__SSE2__)
// Four pixels of a row at a time, for the runs of whole rows at 100 %.
inline __m128i Load4(const TColor32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(TColor32* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

// One row of the picture (or frame) at the given columns, made opaque.
template <bool Contiguous>
void CopySourceRow(TColor32* out, const TColor32* src, const int* cols, int n) {
    if constexpr (Contiguous) {
        const TColor32* s = src + cols[0];
        int i = 0;
#if defined(__SSE2__)
        const __m128i opaque = _mm_set1_epi32(int32_t(kOpaque));
        for (; i + 8 <= n; i += 8) {
            const __m128i a = Load4(s + i), b = Load4(s + i + 4);
            Store4(out + i, _mm_or_si128(a, opaque));
            Store4(out + i + 4, _mm_or_si128(b, opaque));
        }
#endif
        for (; i < n; ++i) out[i] = s[i] | kOpaque;
    } else {
        for (int i = 0; i < n; ++i) out[i] = src[cols[i]] | kOpaque;
    }
}

// Lays one mask row over: region pixels saturate (inclusive-or) or invert
// (exclusive-or) their colour's channels; colour 0 leaves the picture as it is.
template <bool Contiguous, bool Invert>
void OverlayMaskRow(TColor32* out, const TColor32* mask, const int* cols, int n) {
    if constexpr (Contiguous) {
        const TColor32* m = mask + cols[0];
        int i = 0;
#if defined(__SSE2__)
        const __m128i channels = _mm_set1_epi32(int32_t(kChannels));
        for (; i + 4 <= n; i += 4) {
            const __m128i v = _mm_and_si128(Load4(m + i), channels);
            Store4(out + i, Invert ? _mm_xor_si128(Load4(out + i), v) : _mm_or_si128(Load4(out + i), v));
        }
#endif
        for (; i < n; ++i) out[i] = Invert ? out[i] ^ (m[i] & kChannels) : out[i] | (m[i] & kChannels);
    } else {
        for (int i = 0; i < n; ++i) {
            const TColor32 m = mask[cols[i]] & kChannels;
            out[i] = Invert ? out[i] ^ m : out[i] | m;
        }
    }
}

template <bool Contiguous>
void OverlayMask(TColor32* out, const TColor32* mask, const int* cols, int n, bool invert) {
    if (invert)
        OverlayMaskRow<Contiguous, true>(out, mask, cols, n);
    else
        OverlayMaskRow<Contiguous, false>(out, mask, cols, n);
}

}  // namespace

TWorksheetView::TWorksheetView() = default;
TWorksheetView::~TWorksheetView() = default;

void TWorksheetView::SetPicture(const TBitmap32& picture) { FPicture.Assign(picture); }

void TWorksheetView::SetClientSize(int width, int height) {
    FClientWidth = std::max(width, 0);
    FClientHeight = std::max(height, 0);
}

void TWorksheetView::UpdateLayout() {
    const int64_t zw = int64_t(PictureWidth()) * FZoom / 100;
    const int64_t zh = int64_t(PictureHeight()) * FZoom / 100;
    FViewWidth = FClientWidth;
    FViewHeight = FClientHeight;
    if (zw > FClientWidth) FViewHeight = FClientHeight - HScrollBarHeight;
    if (zh > FViewHeight) {
        // The vertical bar narrows the view, which may now need the horizontal one.
        FViewWidth = FClientWidth - VScrollBarWidth;
        if (zw > FViewWidth)
            FViewHeight = FClientHeight - HScrollBarHeight;
        else
            FScrollX = 0;
    } else {
        FScrollY = 0;
    }
    FViewWidth = std::max(FViewWidth, 0);
    FViewHeight = std::max(FViewHeight, 0);
    FOffsetX = int(std::max<int64_t>((FViewWidth - zw) / 2, 0));
    FOffsetY = int(std::max<int64_t>((FViewHeight - zh) / 2, 0));
    FVScrollVisible = zh > FViewHeight;
    FHScrollVisible = zw > FViewWidth;
    FVScrollMax = 0;
    FHScrollMax = 0;
    if (FVScrollVisible) {
        FVScrollMax = ClampInt(PictureHeight() - int64_t(FViewHeight) * 100 / FZoom);
        FScrollY = std::min(FScrollY, FVScrollMax);
    } else {
        FScrollY = 0;
    }
    if (FHScrollVisible) {
        FHScrollMax = ClampInt(PictureWidth() - int64_t(FViewWidth) * 100 / FZoom);
        FScrollX = std::min(FScrollX, FHScrollMax);
    } else {
        FScrollX = 0;
    }
}

int TWorksheetView::SourceColumn(int x) const {
    const int64_t u = int64_t(x) - FOffsetX;
    if (u < 0) return -1;
    const int64_t c = FScrollX + u * 100 / FZoom;
    return c >= 0 && c < PictureWidth() ? int(c) : -1;
}

int TWorksheetView::SourceRow(int y) const {
    const int64_t v = int64_t(y) - FOffsetY;
    if (v < 0) return -1;
    const int64_t r = FScrollY + v * 100 / FZoom;
    return r >= 0 && r < PictureHeight() ? int(r) : -1;
}

void TWorksheetView::ScrollTo(int x, int y) {
    FScrollX = x;
    FScrollY = y;
    if (FBackBuffer.Width() != FClientWidth || FBackBuffer.Height() != FClientHeight)
        FBackBuffer.SetSizeForOverwrite(FClientWidth, FClientHeight);
    Compose(FBackBuffer.BoundsRect());
    FComposedPreview = CurrentPreviewState();
}

void TWorksheetView::DrawMaskPatch(int x1, int y1, int x2, int y2, int penRadius) {
    if (PreviewMode || FPicture.Empty()) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int64_t grow = int64_t(std::max(penRadius, 0)) + 2;
    const int64_t l = std::clamp<int64_t>(x1 - grow, 0, PictureWidth() - 1);
    const int64_t t = std::clamp<int64_t>(y1 - grow, 0, PictureHeight() - 1);
    const int64_t r = std::clamp<int64_t>(x2 + grow, 0, PictureWidth() - 1);
    const int64_t b = std::clamp<int64_t>(y2 + grow, 0, PictureHeight() - 1);
    Compose(WindowRectOf(l, t, r, b));
}

TRect TWorksheetView::WindowRectOf(int64_t l, int64_t t, int64_t r, int64_t b) const {
    // The window columns whose picture column lies in l..r: the first u with
    // u * 100 / zoom >= l - ScrollX up to the first with it above r.
    TRect w;
    w.Left = ClampInt(FOffsetX + std::max<int64_t>(CeilDiv((l - FScrollX) * FZoom, 100), 0));
    w.Right = ClampInt(FOffsetX + std::max<int64_t>(CeilDiv((r + 1 - FScrollX) * FZoom, 100), 0));
    w.Top = ClampInt(FOffsetY + std::max<int64_t>(CeilDiv((t - FScrollY) * FZoom, 100), 0));
    w.Bottom = ClampInt(FOffsetY + std::max<int64_t>(CeilDiv((b + 1 - FScrollY) * FZoom, 100), 0));
    return w;
}

TWorksheetView::TPreviewState TWorksheetView::CurrentPreviewState() const {
    if (!PreviewMode || !FPreviewFrame) return {};
    return {FPreviewFrame,      FPreviewFrame->Width(), FPreviewFrame->Height(), FZoom,          FScrollX,
            FScrollY,           FOffsetX,               FOffsetY,                FBackBuffer.Width(),
            FBackBuffer.Height(), PictureWidth(),       PictureHeight()};
}

void TWorksheetView::RedrawFrameRect(const TRect& frameRect) {
    const TPreviewState now = CurrentPreviewState();
    if (!now.Frame || FBackBuffer.Width() != FClientWidth || FBackBuffer.Height() != FClientHeight ||
        !(now == FComposedPreview)) {
        ScrollTo(FScrollX, FScrollY);
        return;
    }
    // Only the pixels the picture shows are on the window; a frame larger
    // than the picture changes nothing beyond it.
    const int64_t l = std::max(frameRect.Left, 0);
    const int64_t t = std::max(frameRect.Top, 0);
    const int64_t r = std::min({frameRect.Right, now.FrameW, PictureWidth()}) - int64_t(1);
    const int64_t b = std::min({frameRect.Bottom, now.FrameH, PictureHeight()}) - int64_t(1);
    if (l > r || t > b) return;
    Compose(WindowRectOf(l, t, r, b));
}

// What every row of one redraw shares.
struct TWorksheetView::TComposeRun {
    TRect R;
    const TBitmap32* Src;
    const TBitmap32* Mask;
    int Xa, Xb, N;     // the window columns inside the picture: Xa .. Xb-1, N of them
    const int* Cols;   // their picture columns
    int NSrc, NMask;   // the leading columns the source and the mask hold
    bool Contiguous;   // 100 %: the columns follow one another
};

void TWorksheetView::Compose(TRect r) {
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, FBackBuffer.Width());
    r.Bottom = std::min(r.Bottom, FBackBuffer.Height());
    if (r.Left >= r.Right || r.Top >= r.Bottom) return;
    FDirty = UniteRects(FDirty, r);

    const bool preview = PreviewMode && FPreviewFrame;
    // Any part composed from another source leaves the buffer no whole frame.
    if (!preview) FComposedPreview = {};
    const TBitmap32& src = preview ? *FPreviewFrame : FPicture;
    const TBitmap32* mask = preview ? nullptr : FMask;

    // Picture columns of the window columns; those inside the picture form
    // one run xa..xb, as the column grows with x.
    FColumns.resize(size_t(r.Width()));
    int xa = r.Right, xb = r.Left;
    for (int x = r.Left; x < r.Right; ++x) {
        const int c = SourceColumn(x);
        FColumns[size_t(x - r.Left)] = c;
        if (c >= 0) {
            xa = std::min(xa, x);
            xb = x + 1;
        }
    }
    const int n = std::max(xb - xa, 0);
    const int* cols = FColumns.data() + (xa - r.Left);
    // The run's leading columns that the source (and the mask) hold: a frame
    // or a damaged file's mask may be smaller than the picture.
    const auto heldBy = [&](const TBitmap32* b) {
        return b ? int(std::lower_bound(cols, cols + n, b->Width()) - cols) : 0;
    };
    const TComposeRun run{r,    &src, mask, xa, xb, n, cols, n > 0 ? heldBy(&src) : 0, n > 0 ? heldBy(mask) : 0,
                          FZoom == 100};

    RunBands(r, [&](int y0, int y1) { ComposeRows(run, y0, y1); });
}

template <class F>
void TWorksheetView::RunBands(const TRect& r, F rows) {
    // Small redraws (pen segments) stay on this thread.
    const int64_t pixels = int64_t(r.Width()) * r.Height();
    if (pixels < kParallelPixels) {
        rows(r.Top, r.Bottom);
        return;
    }
    if (!FPool) FPool = std::make_unique<TWorkerPool>(TWorkerPool::DefaultParticipants());
    const int bands = std::clamp(r.Height() / kMinBandRows, 1, FPool->Participants() * 2);
    auto task = [&](int band) {
        rows(r.Top + int(int64_t(r.Height()) * band / bands), r.Top + int(int64_t(r.Height()) * (band + 1) / bands));
    };
    FPool->Run(bands, task);
}

void TWorksheetView::CopyBackBuffer(const TRect& r, uint8_t* dst, ptrdiff_t dstStride) {
    if (r.Left < 0 || r.Top < 0 || r.Right > FBackBuffer.Width() || r.Bottom > FBackBuffer.Height() ||
        r.Width() <= 0 || r.Height() <= 0)
        return;
    const size_t rowBytes = size_t(r.Width()) * sizeof(TColor32);
    RunBands(r, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            std::memcpy(dst + (y - r.Top) * dstStride, FBackBuffer.ScanLine(y) + r.Left, rowBytes);
    });
}

void TWorksheetView::ComposeRows(const TComposeRun& run, int y0, int y1) {
    const TRect& r = run.R;
    const TBitmap32& src = *run.Src;
    const TBitmap32* mask = run.Mask;
    const int n = run.N;
    const size_t rowBytes = size_t(r.Width()) * sizeof(TColor32);
    const TColor32* prevOut = nullptr;
    int prevRow = -1;
    for (int y = y0; y < y1; ++y) {
        TColor32* out = FBackBuffer.ScanLine(y) + r.Left;
        const int row = n > 0 ? SourceRow(y) : -1;
        if (row < 0) {
            std::fill(out, out + r.Width(), MarginColor);
            prevOut = nullptr;
            continue;
        }
        if (prevOut && row == prevRow) {  // a zoomed view repeats whole rows
            std::memcpy(out, prevOut, rowBytes);
            prevOut = out;
            continue;
        }
        std::fill(out, out + (run.Xa - r.Left), MarginColor);
        std::fill(out + (run.Xb - r.Left), out + r.Width(), MarginColor);
        TColor32* line = out + (run.Xa - r.Left);
        const int held = row < src.Height() ? run.NSrc : 0;
        if (held > 0) {
            if (run.Contiguous)
                CopySourceRow<true>(line, src.ScanLine(row), run.Cols, held);
            else
                CopySourceRow<false>(line, src.ScanLine(row), run.Cols, held);
        }
        std::fill(line + held, line + n, kOpaque);  // beyond a smaller frame: black
        if (mask && row < mask->Height() && run.NMask > 0) {
            if (run.Contiguous)
                OverlayMask<true>(line, mask->ScanLine(row), run.Cols, run.NMask, InvertMask);
            else
                OverlayMask<false>(line, mask->ScanLine(row), run.Cols, run.NMask, InvertMask);
        }
        prevOut = out;
        prevRow = row;
    }
}

TWorksheetPoint TWorksheetView::WindowToPicture(int x, int y) const {
    return {ClampInt(FScrollX + RoundHalfEven((int64_t(x) - FOffsetX) * 100.0 / FZoom)),
            ClampInt(FScrollY + RoundHalfEven((int64_t(y) - FOffsetY) * 100.0 / FZoom))};
}

TWorksheetPoint TWorksheetView::PictureToWindow(int px, int py) const {
    return {ClampInt(RoundHalfEven((int64_t(px) - FScrollX) * FZoom / 100.0) + FOffsetX),
            ClampInt(RoundHalfEven((int64_t(py) - FScrollY) * FZoom / 100.0) + FOffsetY)};
}

TRect UniteRects(const TRect& a, const TRect& b) {
    if (b.Width() <= 0 || b.Height() <= 0) return a;
    if (a.Width() <= 0 || a.Height() <= 0) return b;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

TRect TWorksheetView::TakeDirtyRect() {
    const TRect r = FDirty;
    FDirty = {};
    return r;
}
