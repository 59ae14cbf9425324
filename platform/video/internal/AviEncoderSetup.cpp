#include "AviEncoderSetup.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace video {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Encoders backed by a device: marked as such, bound to a device type, fed
// frames in device memory, or named after a device API that marks nothing.
bool IsHardwareEncoder(const AVCodec* codec) {
    if (codec->capabilities & (AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_HYBRID)) return true;
    if (avcodec_get_hw_config(codec, 0)) return true;
    for (const AVPixelFormat* f = codec->pix_fmts; f && *f != AV_PIX_FMT_NONE; ++f) {
        const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(*f);
        if (!d || (d->flags & AV_PIX_FMT_FLAG_HWACCEL)) return true;
    }
    static const char* const kDeviceApis[] = {"_amf", "_mediacodec", "_mf", "_nvenc", "_omx", "_qsv", "_rkmpp",
                                              "_v4l2m2m", "_vaapi", "_videotoolbox", "_vulkan"};
    const std::string name = codec->name;
    return std::any_of(std::begin(kDeviceApis), std::end(kDeviceApis), [&](const char* api) { return EndsWith(name, api); });
}

// The best quantizer (1 best .. 31 worst) for a quality of 0..10000.
int QuantizerOf(int quality) {
    const int q = std::min(quality, 10000);
    return 1 + int(std::nearbyint((10000 - q) * 30 / 10000.0));
}

}  // namespace

const AVOutputFormat* AviFormat() {
    const AVOutputFormat* format = av_guess_format("avi", nullptr, nullptr);
    if (!format) throw EVideoError(TVideoErrorKind::Internal, "This FFmpeg has no AVI writer.");
    return format;
}

std::string CodeText(uint32_t tag) {
    std::string code;
    for (int i = 0; i < 4; ++i) code += char((tag >> (8 * i)) & 0xFF);
    while (!code.empty() && (code.back() == ' ' || code.back() == '\0')) code.pop_back();
    // Printable, and no "=" (the code is the name of a "name=value" entry).
    for (const char c : code)
        if (c < 0x21 || c > 0x7E || c == '=') return {};
    return code;
}

AVCodecID AviCodecOf(const std::string& code) {
    if (code.empty() || code.size() > 4) return AV_CODEC_ID_NONE;
    // Codes shorter than four characters are stored padded with blanks
    // ("dpx ") or zero bytes.
    for (const char pad : {' ', '\0'}) {
        uint32_t tag = 0;
        for (int i = 0; i < 4; ++i) tag |= uint32_t(uint8_t(i < int(code.size()) ? code[size_t(i)] : pad)) << (8 * i);
        const AVCodecID id = av_codec_get_id(AviFormat()->codec_tag, tag);
        if (id != AV_CODEC_ID_NONE) return id;
    }
    return AV_CODEC_ID_NONE;
}

uint32_t AviTagOf(const AVCodecContext* encoder) {
    const AVCodecTag* const* tags = AviFormat()->codec_tag;
    if (encoder->codec_tag && av_codec_get_id(tags, encoder->codec_tag) == encoder->codec_id) return encoder->codec_tag;
    return av_codec_get_tag(tags, encoder->codec_id);
}

AVPixelFormat EncoderPixelFormat(const AVCodec* codec) {
    for (const AVPixelFormat* f = codec->pix_fmts; f && *f != AV_PIX_FMT_NONE; ++f)
        if (sws_isSupportedOutput(*f)) return *f;
    return AV_PIX_FMT_NONE;
}

std::vector<const AVCodec*> AviEncoderCandidates() {
    std::vector<const AVCodec*> result;
    void* it = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&it)) {
        if (!av_codec_is_encoder(codec) || codec->type != AVMEDIA_TYPE_VIDEO) continue;
        if (EncoderPixelFormat(codec) == AV_PIX_FMT_NONE) continue;
        if (codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) continue;
        if (IsHardwareEncoder(codec) || av_codec_get_tag(AviFormat()->codec_tag, codec->id) == 0) continue;
        result.push_back(codec);
    }
    return result;
}

TEncoder::TEncoder(const AVCodec* codec, const TEncoderSettings& s)
    : FContext(CheckAlloc(avcodec_alloc_context3(codec))), FPacket(CheckAlloc(av_packet_alloc())) {
    AVCodecContext* c = FContext.get();
    c->width = s.Width;
    c->height = s.Height;
    c->pix_fmt = EncoderPixelFormat(codec);
    c->time_base = AVRational{1, s.FrameRate};
    c->framerate = AVRational{s.FrameRate, 1};
    c->sample_aspect_ratio = AVRational{1, 1};
    c->thread_count = s.Threads;
    if (s.KeyFrameInterval > 0) c->gop_size = s.KeyFrameInterval;
    if (s.BitRate > 0) {
        // The encoder aims at the bit rate; the quality is the best it may reach.
        c->bit_rate = s.BitRate;
        if (s.Quality >= 0) c->qmin = QuantizerOf(s.Quality);
    } else if (s.Quality >= 0) {
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = QuantizerOf(s.Quality) * FF_QP2LAMBDA;
    }
    if (s.GlobalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int ret = avcodec_open2(c, codec, nullptr);
    if (ret < 0) {
        // A context that failed to open is freed as it is.
        FEnded = true;
        CheckAv(ret, TVideoErrorKind::EncoderRefused,
                std::string("The encoder \"") + codec->long_name + "\" does not take a video of " +
                    std::to_string(s.Width) + " x " + std::to_string(s.Height) + " at " + std::to_string(s.FrameRate) +
                    " frames per second");
    }
}

// Some encoder libraries (SVT-AV1 1.4) wait forever when they are closed
// before they saw a frame and the end of the stream. A stream that nobody
// ended (a cancelled or failed video) is ended here, after one blank frame
// when it had none; the packets are dropped.
TEncoder::~TEncoder() {
    if (FEnded) return;
    try {
        if (FFramesSent == 0) {
            TFramePtr blank = MakeEncoderFrame(FContext.get());
            for (AVBufferRef* buf : blank->buf)
                if (buf) std::memset(buf->data, 0, buf->size);
            blank->pts = 0;
            Encode(blank.get(), [](AVPacket*) {});
        }
        Encode(nullptr, [](AVPacket*) {});
    } catch (...) {
        // Nothing more can be done for an encoder that fails here.
    }
}

void TEncoder::Encode(const AVFrame* frame, const std::function<void(AVPacket*)>& onPacket) {
    if (FEnded) return;
    AVCodecContext* c = FContext.get();
    if (!frame) FEnded = true;
    int ret = avcodec_send_frame(c, frame);
    CheckAv(ret, TVideoErrorKind::Encode, "The video encoder failed");
    if (frame) ++FFramesSent;
    for (;;) {
        ret = avcodec_receive_packet(c, FPacket.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) return;
        CheckAv(ret, TVideoErrorKind::Encode, "The video encoder failed");
        try {
            onPacket(FPacket.get());
        } catch (...) {
            av_packet_unref(FPacket.get());
            throw;
        }
        av_packet_unref(FPacket.get());
    }
}

TFramePtr MakeEncoderFrame(const AVCodecContext* context) {
    TFramePtr frame(CheckAlloc(av_frame_alloc()));
    frame->format = context->pix_fmt;
    frame->width = context->width;
    frame->height = context->height;
    CheckAv(av_frame_get_buffer(frame.get(), 0), TVideoErrorKind::Memory, "Out of memory for a video frame");
    return frame;
}

}  // namespace video
