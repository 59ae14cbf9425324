// Owners of the FFmpeg objects the video layer uses, and the one way a
// failed FFmpeg call becomes an EVideoError.
#pragma once

#include "VideoError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace video {

struct TFormatContextFree {
    void operator()(AVFormatContext* c) const { avformat_free_context(c); }
};
struct TCodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct TFrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct TPacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct TSwsContextFree {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};
// An AVIOContext made with avio_alloc_context over a buffer of av_malloc.
struct TIoContextFree {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

using TFormatContextPtr = std::unique_ptr<AVFormatContext, TFormatContextFree>;
using TCodecContextPtr = std::unique_ptr<AVCodecContext, TCodecContextFree>;
using TFramePtr = std::unique_ptr<AVFrame, TFrameFree>;
using TPacketPtr = std::unique_ptr<AVPacket, TPacketFree>;
using TSwsContextPtr = std::unique_ptr<SwsContext, TSwsContextFree>;
using TIoContextPtr = std::unique_ptr<AVIOContext, TIoContextFree>;

// FFmpeg's text for an error code.
std::string AvErrorText(int code);

// Raises an EVideoError for a negative FFmpeg result: of kind Memory when
// FFmpeg ran out of memory, else of the given kind; the message says what
// was being done and FFmpeg's reason. Returns ret when it is not negative.
int CheckAv(int ret, TVideoErrorKind kind, const std::string& what);

// A new object of the kind, or EVideoError(Memory).
template <class T>
T* CheckAlloc(T* object) {
    if (!object) throw EVideoError(TVideoErrorKind::Memory, "Out of memory while writing the video.");
    return object;
}

}  // namespace video
