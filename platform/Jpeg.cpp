// libjpeg reports errors through error_exit, which must not return. The
// routines below use the classic setjmp/longjmp pattern in a safe form: all
// libjpeg work happens inside small functions that own no C++ object with a
// destructor (their state lives in a context struct owned by the caller), so
// a longjmp back to them skips no destructor; they return false and the C++
// caller raises the exception after libjpeg's frames are gone.
#include "Jpeg.h"

#include "Errors.h"
#include "PictureLimits.h"
#include "PictureLoader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

namespace {

struct TJpegErrorMgr {
    jpeg_error_mgr Pub;
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX + 64];
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<TJpegErrorMgr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    longjmp(err->Jump, 1);
}

// Warnings are ignored, except the two that say the data ended before the
// image was complete (the file ends, or a marker comes inside the coded
// data): libjpeg would pad the rest of the picture with grey, we fail.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    cinfo->err->num_warnings++;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) JpegErrorExit(cinfo);
}

void JpegOutputMessage(j_common_ptr) {}

// Fails a progressive file with too many scans (a known way to make a small
// file take minutes to decode).
void JpegProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxJpegScans) {
        auto* err = reinterpret_cast<TJpegErrorMgr*>(cinfo->err);
        std::snprintf(err->Message, sizeof err->Message, "JPEG has more than %d scans", kMaxJpegScans);
        longjmp(err->Jump, 1);
    }
}

void InitErrorMgr(TJpegErrorMgr& err) {
    jpeg_std_error(&err.Pub);
    err.Pub.error_exit = JpegErrorExit;
    err.Pub.emit_message = JpegEmitMessage;
    err.Pub.output_message = JpegOutputMessage;
    err.Message[0] = 0;
}

// ---------------------------------------------------------------- decoding

enum class TDecodeFailure { None, Libjpeg, TooLarge, TooShort };

// Every 8 x 8 block of every component costs at least one bit of coded data
// (its first DC code), so a header with more blocks than the data has bits
// declares a picture the file cannot hold. Such a file is damaged or forged;
// it fails from its header instead of costing the memory of the picture it
// declares (a 22 KB file cannot ask for 16384 x 16384).
bool DataCanHoldPicture(const jpeg_decompress_struct& info, size_t size) {
    uint64_t blocks = 0;
    for (int i = 0; i < info.num_components; ++i)
        blocks += uint64_t(info.comp_info[i].width_in_blocks) * uint64_t(info.comp_info[i].height_in_blocks);
    return blocks <= uint64_t(size) * 8;
}

struct TDecodeContext {
    jpeg_decompress_struct Info;
    TJpegErrorMgr Err;
    jpeg_progress_mgr Progress;
    bool Created = false;
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    TBitmap32* Out = nullptr;
    // The size the caller needs at least (0: the full size).
    int MinWidth = 0;
    int MinHeight = 0;
    TJpegInfo Header;
    TDecodeFailure Failure = TDecodeFailure::None;

    TDecodeContext() {
        std::memset(&Info, 0, sizeof Info);
        std::memset(&Progress, 0, sizeof Progress);
        InitErrorMgr(Err);
    }
    ~TDecodeContext() {
        if (Created) jpeg_destroy_decompress(&Info);
    }
    TDecodeContext(const TDecodeContext&) = delete;
    TDecodeContext& operator=(const TDecodeContext&) = delete;
};

// Creates the decompressor, reads the header and checks the size. Must be
// called from a function that has set Err.Jump.
bool StartHeader(TDecodeContext* c) {
    c->Info.err = &c->Err.Pub;
    jpeg_create_decompress(&c->Info);
    c->Created = true;
    c->Progress.progress_monitor = JpegProgress;
    c->Info.progress = &c->Progress;
    // Caps libjpeg's own working memory (progressive coefficient buffers).
    c->Info.mem->max_memory_to_use = long(std::min<int64_t>(MaxPicturePixels() * 8 + (int64_t(64) << 20), int64_t(1) << 40));
    jpeg_mem_src(&c->Info, c->Data, static_cast<unsigned long>(c->Size));
    jpeg_read_header(&c->Info, TRUE);
    c->Header.Width = int(c->Info.image_width);
    c->Header.Height = int(c->Info.image_height);
    c->Header.Components = c->Info.num_components;
    c->Header.Progressive = c->Info.progressive_mode != 0;
    if (!PictureSizeAllowed(c->Info.image_width, c->Info.image_height)) {
        c->Failure = TDecodeFailure::TooLarge;
        return false;
    }
    if (!DataCanHoldPicture(c->Info, c->Size)) {
        c->Failure = TDecodeFailure::TooShort;
        return false;
    }
    return true;
}

bool DoReadHeader(TDecodeContext* c) {
    if (setjmp(c->Err.Jump)) {
        c->Failure = TDecodeFailure::Libjpeg;
        return false;
    }
    return StartHeader(c);
}

inline uint8_t Mul255(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

bool DoDecode(TDecodeContext* c) {
    if (setjmp(c->Err.Jump)) {
        c->Failure = TDecodeFailure::Libjpeg;
        return false;
    }
    if (!StartHeader(c)) return false;
    j_decompress_ptr info = &c->Info;
    // The largest reduction libjpeg does while decoding (1/2, 1/4, 1/8) that
    // still gives the size asked for: a reduced picture costs a fraction of
    // the inverse transforms and of the memory.
    if (c->MinWidth > 0 || c->MinHeight > 0) {
        for (const unsigned denom : {8u, 4u, 2u}) {
            const unsigned w = (info->image_width + denom - 1) / denom, h = (info->image_height + denom - 1) / denom;
            if (w >= unsigned(std::max(c->MinWidth, 1)) && h >= unsigned(std::max(c->MinHeight, 1))) {
                info->scale_num = 1;
                info->scale_denom = denom;
                break;
            }
        }
    }
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;  // BGRA: the fourth byte is set to 0xFF
    jpeg_start_decompress(info);
    const int width = int(info->output_width), height = int(info->output_height);
    // SetSize may throw bad_alloc: that passes through this C++ frame only
    // (no libjpeg frame is active here), the context's destructor cleans up.
    c->Out->SetSize(width, height);
    if (!cmyk) {
        JSAMPROW rows[16];
        while (info->output_scanline < info->output_height) {
            const int y = int(info->output_scanline);
            const int n = std::min<int>(16, height - y);
            for (int i = 0; i < n; ++i) rows[i] = reinterpret_cast<JSAMPROW>(c->Out->ScanLine(y + i));
            if (jpeg_read_scanlines(info, rows, JDIMENSION(n)) == 0) ERREXIT(info, JERR_INPUT_EMPTY);
        }
    } else {
        // libjpeg does not convert CMYK; Adobe files hold the inks inverted.
        const bool inverted = info->saw_Adobe_marker != 0;
        JSAMPARRAY buf = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, JDIMENSION(width) * 4, 1);
        while (info->output_scanline < info->output_height) {
            const int y = int(info->output_scanline);
            if (jpeg_read_scanlines(info, buf, 1) == 0) ERREXIT(info, JERR_INPUT_EMPTY);
            const uint8_t* in = buf[0];
            TColor32* out = c->Out->ScanLine(y);
            for (int x = 0; x < width; ++x, in += 4) {
                unsigned cc = in[0], m = in[1], yy = in[2], k = in[3];
                if (!inverted) cc = 255 - cc, m = 255 - m, yy = 255 - yy, k = 255 - k;
                out[x] = Color32(Mul255(cc, k), Mul255(m, k), Mul255(yy, k), 0xFF);
            }
        }
    }
    // jpeg_finish_decompress is left out on purpose: every row is decoded,
    // and a missing EOI marker after complete data is no reason to fail.
    return true;
}

[[noreturn]] void RaiseDecodeError(const TDecodeContext& c) {
    const std::string size = std::to_string(c.Header.Width) + " x " + std::to_string(c.Header.Height);
    if (c.Failure == TDecodeFailure::TooLarge) throw EPictureTooLarge("JPEG file", c.Header.Width, c.Header.Height);
    if (c.Failure == TDecodeFailure::TooShort)
        throw EOrvaneError("JPEG error: the picture is damaged: its " + std::to_string(c.Size) +
                           " bytes cannot hold the " + size + " picture its header declares");
    throw EOrvaneError(std::string("JPEG error: ") + (c.Err.Message[0] ? c.Err.Message : "damaged data"));
}

// ---------------------------------------------------------------- encoding

struct TEncodeContext {
    jpeg_compress_struct Info;
    TJpegErrorMgr Err;
    jpeg_destination_mgr Dest;
    bool Created = false;
    const TBitmap32* Bmp = nullptr;
    int Quality = 75;
    std::vector<uint8_t>* Out = nullptr;

    TEncodeContext() {
        std::memset(&Info, 0, sizeof Info);
        std::memset(&Dest, 0, sizeof Dest);
        InitErrorMgr(Err);
    }
    ~TEncodeContext() {
        if (Created) jpeg_destroy_compress(&Info);
    }
    TEncodeContext(const TEncodeContext&) = delete;
    TEncodeContext& operator=(const TEncodeContext&) = delete;
};

TEncodeContext* ContextOf(j_compress_ptr cinfo) { return static_cast<TEncodeContext*>(cinfo->client_data); }

// Grows the output vector; a failed allocation becomes a libjpeg error
// (the C++ exception is caught here and never crosses libjpeg's frames).
bool GrowOutput(j_compress_ptr cinfo, size_t newSize) {
    bool ok = true;
    try {
        ContextOf(cinfo)->Out->resize(newSize);
    } catch (...) {
        ok = false;
    }
    return ok;
}

void DestInit(j_compress_ptr cinfo) {
    TEncodeContext* c = ContextOf(cinfo);
    const size_t pixels = size_t(c->Bmp->Width()) * size_t(c->Bmp->Height());
    const size_t initial = std::max<size_t>(size_t(1) << 16, pixels / 4);
    if (!GrowOutput(cinfo, initial)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    c->Dest.next_output_byte = c->Out->data();
    c->Dest.free_in_buffer = c->Out->size();
}

boolean DestEmpty(j_compress_ptr cinfo) {
    TEncodeContext* c = ContextOf(cinfo);
    const size_t used = c->Out->size();  // the whole buffer is full when this is called
    if (!GrowOutput(cinfo, used * 2)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    c->Dest.next_output_byte = c->Out->data() + used;
    c->Dest.free_in_buffer = c->Out->size() - used;
    return TRUE;
}

void DestTerm(j_compress_ptr cinfo) {
    TEncodeContext* c = ContextOf(cinfo);
    c->Out->resize(c->Out->size() - c->Dest.free_in_buffer);  // shrinking never allocates
}

bool DoEncode(TEncodeContext* c) {
    if (setjmp(c->Err.Jump)) return false;
    j_compress_ptr info = &c->Info;
    info->err = &c->Err.Pub;
    jpeg_create_compress(info);
    c->Created = true;
    info->client_data = c;
    c->Dest.init_destination = DestInit;
    c->Dest.empty_output_buffer = DestEmpty;
    c->Dest.term_destination = DestTerm;
    info->dest = &c->Dest;
    info->image_width = JDIMENSION(c->Bmp->Width());
    info->image_height = JDIMENSION(c->Bmp->Height());
    info->input_components = 4;
    info->in_color_space = JCS_EXT_BGRX;  // the bitmap's own pixel layout, fourth byte ignored
    jpeg_set_defaults(info);              // sequential (baseline) Huffman coding, YCbCr 4:2:0
    jpeg_set_quality(info, c->Quality, TRUE);
    jpeg_start_compress(info, TRUE);
    JSAMPROW rows[16];
    const int height = c->Bmp->Height();
    while (info->next_scanline < info->image_height) {
        const int y = int(info->next_scanline);
        const int n = std::min(16, height - y);
        for (int i = 0; i < n; ++i)
            rows[i] = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(c->Bmp->ScanLine(y + i)));
        jpeg_write_scanlines(info, rows, JDIMENSION(n));
    }
    jpeg_finish_compress(info);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const TBitmap32& bmp, int quality) {
    if (bmp.Empty()) throw EOrvaneError("JPEG error: cannot encode an empty picture");
    if (bmp.Width() > JPEG_MAX_DIMENSION || bmp.Height() > JPEG_MAX_DIMENSION)
        throw EOrvaneError("JPEG error: picture too large for JPEG");
    std::vector<uint8_t> out;
    TEncodeContext c;
    c.Bmp = &bmp;
    c.Quality = std::clamp(quality, 1, 100);
    c.Out = &out;
    if (!DoEncode(&c)) throw EOrvaneError(std::string("JPEG error: ") + c.Err.Message);
    return out;
}

void DecodeJpeg(const uint8_t* data, size_t size, TBitmap32& out) { DecodeJpegScaled(data, size, 0, 0, out); }

void DecodeJpegScaled(const uint8_t* data, size_t size, int minWidth, int minHeight, TBitmap32& out) {
    if (data == nullptr || size < 4 || !LooksLikeJpeg(data, size)) {
        out.SetSize(0, 0);
        throw EOrvaneError("JPEG error: not a JPEG file");
    }
    if (size > 0xFFFFFFFFu) {
        out.SetSize(0, 0);
        throw EOrvaneError("JPEG error: data too large");
    }
    TDecodeContext c;
    c.Data = data;
    c.Size = size;
    c.Out = &out;
    c.MinWidth = minWidth;
    c.MinHeight = minHeight;
    bool ok = false;
    try {
        ok = DoDecode(&c);
    } catch (...) {
        out.SetSize(0, 0);
        throw;
    }
    if (!ok) {
        out.SetSize(0, 0);
        RaiseDecodeError(c);
    }
}

TJpegInfo ReadJpegInfo(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 4 || !LooksLikeJpeg(data, size)) throw EOrvaneError("JPEG error: not a JPEG file");
    if (size > 0xFFFFFFFFu) throw EOrvaneError("JPEG error: data too large");
    TDecodeContext c;
    c.Data = data;
    c.Size = size;
    if (!DoReadHeader(&c)) RaiseDecodeError(c);
    return c.Header;
}

bool LooksLikeJpeg(const uint8_t* data, size_t size) {
    return data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}
