#include "AviWriter.h"

#include "AviEncoderSetup.h"
#include "BackgroundStage.h"
#include "FFmpegObjects.h"
#include "FileSink.h"
#include "PictureLimits.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <cstring>
#include <strings.h>
#include <vector>

using namespace video;

namespace {

// Codes compare without regard to case and trailing blanks.
bool SameCode(std::string a, std::string b) {
    for (std::string* s : {&a, &b})
        while (!s->empty() && (s->back() == ' ' || s->back() == '\0')) s->pop_back();
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The first encoder that opens for the settings and writes the code. A code
// may name more than one codec ("LJPG" is read as Motion JPEG too), so the
// candidates are the encoders whose codec usually has the code and those of
// the codec the code is read as, and the code they write decides.
std::unique_ptr<TEncoder> OpenEncoderFor(const std::string& code, const TEncoderSettings& settings) {
    const AVCodecID readAs = AviCodecOf(code);
    std::exception_ptr firstError;
    for (const AVCodec* codec : AviEncoderCandidates()) {
        const std::string usual = CodeText(av_codec_get_tag(AviFormat()->codec_tag, codec->id));
        if (codec->id != readAs && !SameCode(usual, code)) continue;
        try {
            auto encoder = std::make_unique<TEncoder>(codec, settings);
            if (SameCode(CodeText(AviTagOf(encoder->Context())), code)) return encoder;
        } catch (const EVideoError&) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
    throw EVideoError(TVideoErrorKind::NoEncoder, "No video compressor with the code \"" + code + "\" is available.");
}

// The bitmap's pixels as a frame FFmpeg can reference without copying them.
TFramePtr WrapBitmap(const TBitmap32& bitmap) {
    TFramePtr frame(CheckAlloc(av_frame_alloc()));
    frame->format = AV_PIX_FMT_BGR0;
    frame->width = bitmap.Width();
    frame->height = bitmap.Height();
    auto* bytes = reinterpret_cast<uint8_t*>(const_cast<TColor32*>(bitmap.Bits()));
    frame->buf[0] = CheckAlloc(av_buffer_create(bytes, bitmap.ByteCount(), [](void*, uint8_t*) {}, nullptr,
                                                AV_BUFFER_FLAG_READONLY));
    frame->data[0] = bytes;
    frame->linesize[0] = bitmap.Width() * 4;
    return frame;
}

// The full-range ("J") formats some encoders ask for are the plain formats
// with full-range values; the converter is told so (it warns about the old
// names).
void SetConverterOutput(SwsContext* s, AVPixelFormat format) {
    struct TFullRange {
        AVPixelFormat Old, Plain;
    };
    static const TFullRange kFullRange[] = {{AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P}, {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV422P},
                                            {AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV444P}, {AV_PIX_FMT_YUVJ440P, AV_PIX_FMT_YUV440P},
                                            {AV_PIX_FMT_YUVJ411P, AV_PIX_FMT_YUV411P}};
    for (const TFullRange& f : kFullRange)
        if (f.Old == format) {
            av_opt_set_int(s, "dst_format", f.Plain, 0);
            av_opt_set_int(s, "dst_range", 1, 0);
            return;
        }
    av_opt_set_int(s, "dst_format", format, 0);
}

}  // namespace

struct TAviWriter::TState {
    TAviVideoFormat Format;
    std::unique_ptr<TFileSink> Sink;
    TFormatContextPtr Muxer;
    AVStream* Stream = nullptr;
    std::unique_ptr<TEncoder> Encoder;  // none for uncompressed frames
    TSwsContextPtr Converter;
    int FrameQuality = 0;               // the encoder's constant quantizer, as a frame carries it
    TFramePtr EncoderFrames[2];         // frames for the encoder: one filled, one encoded
    std::vector<uint8_t> RawFrames[2];  // uncompressed frames, bottom-up: one filled, one written
    int64_t RawPts[2] = {0, 0};
    TPacketPtr RawPacket;
    int NextSlot = 0;
    int64_t FrameCount = 0;
    // Declared last, so it ends (and its job with it) before anything above goes.
    std::unique_ptr<TBackgroundStage> Stage;

    void Open(const std::string& path);
    void AddStream(AVDictionary** muxerOptions);
    void Fill(int slot, const TBitmap32& bitmap);
    void EncodeAndWrite(int slot);
    void WritePacket(AVPacket* packet);
    void Finish();
};

void TAviWriter::TState::Open(const std::string& path) {
    const TAviVideoFormat& f = Format;
    if (f.Width <= 0 || f.Height <= 0 || !PictureSizeAllowed(f.Width, f.Height))
        throw EVideoError(TVideoErrorKind::BadSize, "A video of " + std::to_string(f.Width) + " x " +
                                                        std::to_string(f.Height) + " pixels cannot be made.");
    if (f.FrameRate <= 0)
        throw EVideoError(TVideoErrorKind::BadParam, "A video needs at least one frame per second.");

    // The encoder first: a code nobody has or a size it refuses creates no file.
    if (!f.Code.empty()) {
        TEncoderSettings settings;
        settings.Width = f.Width;
        settings.Height = f.Height;
        settings.FrameRate = f.FrameRate;
        settings.Quality = f.Quality;
        settings.BitRate = f.BitRate;
        settings.KeyFrameInterval = f.KeyFrameInterval;
        settings.GlobalHeader = (AviFormat()->flags & AVFMT_GLOBALHEADER) != 0;
        Encoder = OpenEncoderFor(f.Code, settings);
        // Encoders at a constant quantizer read it from each frame.
        FrameQuality = Encoder->Context()->global_quality;
    }

    Sink = std::make_unique<TFileSink>(path);
    AVFormatContext* muxer = nullptr;
    CheckAv(avformat_alloc_output_context2(&muxer, AviFormat(), nullptr, nullptr), TVideoErrorKind::Internal,
            "Cannot start an AVI file");
    Muxer.reset(muxer);
    Muxer->pb = Sink->Io();

    AVDictionary* options = nullptr;
    try {
        AddStream(&options);
        const int ret = avformat_write_header(Muxer.get(), &options);
        Sink->CheckWritten();
        CheckAv(ret, TVideoErrorKind::Internal, "Cannot write the header of the video");
    } catch (...) {
        av_dict_free(&options);
        throw;
    }
    av_dict_free(&options);

    if (Encoder) {
        const AVCodecContext* c = Encoder->Context();
        Converter.reset(CheckAlloc(sws_alloc_context()));
        SwsContext* s = Converter.get();
        av_opt_set_int(s, "srcw", f.Width, 0);
        av_opt_set_int(s, "srch", f.Height, 0);
        av_opt_set_int(s, "src_format", AV_PIX_FMT_BGR0, 0);
        av_opt_set_int(s, "dstw", f.Width, 0);
        av_opt_set_int(s, "dsth", f.Height, 0);
        SetConverterOutput(s, c->pix_fmt);
        av_opt_set_int(s, "sws_flags", SWS_BILINEAR, 0);
        av_opt_set_int(s, "threads", 0, 0);  // as many as the machine has
        CheckAv(sws_init_context(s, nullptr, nullptr), TVideoErrorKind::EncoderRefused,
                "The frames cannot be converted for this video compressor");
        for (TFramePtr& frame : EncoderFrames) frame = MakeEncoderFrame(c);
    } else {
        const size_t bytes = size_t(f.Width) * size_t(f.Height) * 4;
        for (std::vector<uint8_t>& frame : RawFrames) frame.resize(bytes);
        RawPacket.reset(CheckAlloc(av_packet_alloc()));
    }
    Stage = std::make_unique<TBackgroundStage>([this](int slot) { EncodeAndWrite(slot); });
}

void TAviWriter::TState::AddStream(AVDictionary** muxerOptions) {
    Stream = CheckAlloc(avformat_new_stream(Muxer.get(), nullptr));
    Stream->time_base = AVRational{1, Format.FrameRate};
    Stream->avg_frame_rate = AVRational{Format.FrameRate, 1};
    AVCodecParameters* par = Stream->codecpar;
    if (Encoder) {
        CheckAv(avcodec_parameters_from_context(par, Encoder->Context()), TVideoErrorKind::Internal,
                "Cannot describe the video stream");
        par->codec_tag = AviTagOf(Encoder->Context());
    } else {
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->codec_id = AV_CODEC_ID_RAWVIDEO;
        par->codec_tag = 0;
        par->format = AV_PIX_FMT_BGRA;
        par->bits_per_coded_sample = 32;
        par->width = Format.Width;
        par->height = Format.Height;
        // A positive height in the header: the rows are stored bottom-up.
        CheckAv(av_dict_set(muxerOptions, "flipped_raw_rgb", "1", 0), TVideoErrorKind::Internal,
                "Cannot describe the video stream");
    }
    if (!Format.StreamName.empty())
        CheckAv(av_dict_set(&Stream->metadata, "title", Format.StreamName.c_str(), 0), TVideoErrorKind::Internal,
                "Cannot describe the video stream");
}

// On the caller's thread: the frame into the slot the writer is done with.
void TAviWriter::TState::Fill(int slot, const TBitmap32& bitmap) {
    if (Encoder) {
        AVFrame* frame = EncoderFrames[slot].get();
        // The encoder may still hold the frame's buffers: take fresh ones then.
        CheckAv(av_frame_make_writable(frame), TVideoErrorKind::Memory, "Out of memory for a video frame");
        TFramePtr source = WrapBitmap(bitmap);
        CheckAv(sws_scale_frame(Converter.get(), frame, source.get()), TVideoErrorKind::Internal,
                "The frame cannot be converted for the video compressor");
        frame->pts = FrameCount;
        frame->quality = FrameQuality;
        return;
    }
    const size_t rowBytes = size_t(bitmap.Width()) * 4;
    uint8_t* out = RawFrames[slot].data();
    for (int y = bitmap.Height() - 1; y >= 0; --y, out += rowBytes) std::memcpy(out, bitmap.ScanLine(y), rowBytes);
    RawPts[slot] = FrameCount;
}

// On the writer's thread.
void TAviWriter::TState::EncodeAndWrite(int slot) {
    if (Encoder) {
        Encoder->Encode(EncoderFrames[slot].get(), [this](AVPacket* packet) { WritePacket(packet); });
        return;
    }
    AVPacket* packet = RawPacket.get();
    packet->data = RawFrames[slot].data();
    packet->size = int(RawFrames[slot].size());
    packet->pts = packet->dts = RawPts[slot];
    packet->duration = 1;
    packet->flags = AV_PKT_FLAG_KEY;
    WritePacket(packet);
}

void TAviWriter::TState::WritePacket(AVPacket* packet) {
    packet->stream_index = Stream->index;
    av_packet_rescale_ts(packet, AVRational{1, Format.FrameRate}, Stream->time_base);
    // Not interleaved: the one stream needs no reordering, and the packet's
    // bytes go to the file without a copy.
    const int ret = av_write_frame(Muxer.get(), packet);
    Sink->CheckWritten();
    CheckAv(ret, TVideoErrorKind::Internal, "Cannot write a frame of the video");
}

void TAviWriter::TState::Finish() {
    Stage->Drain();
    Stage.reset();
    if (Encoder) Encoder->Encode(nullptr, [this](AVPacket* packet) { WritePacket(packet); });
    const int ret = av_write_trailer(Muxer.get());
    Sink->CheckWritten();
    CheckAv(ret, TVideoErrorKind::Internal, "Cannot write the index of the video");
    Sink->Commit();
}

TAviWriter::TAviWriter() = default;

TAviWriter::~TAviWriter() { Abandon(); }

void TAviWriter::Open(const std::string& path, const TAviVideoFormat& format) {
    Abandon();
    auto state = std::make_unique<TState>();
    state->Format = format;
    state->Open(path);  // on failure the state and its temporary file go
    FState = std::move(state);
}

void TAviWriter::WriteFrame(const TBitmap32& frame) {
    if (!FState) throw EVideoError(TVideoErrorKind::Internal, "No video is open.");
    TState& s = *FState;
    try {
        if (frame.Width() != s.Format.Width || frame.Height() != s.Format.Height)
            throw EVideoError(TVideoErrorKind::BadSize, "A frame of " + std::to_string(frame.Width()) + " x " +
                                                            std::to_string(frame.Height()) + " pixels does not fit a video of " +
                                                            std::to_string(s.Format.Width) + " x " +
                                                            std::to_string(s.Format.Height) + ".");
        // The slot was last used two frames ago; that job ended before the
        // previous one was posted.
        s.Fill(s.NextSlot, frame);
        s.Stage->Post(s.NextSlot);
        s.NextSlot ^= 1;
        ++s.FrameCount;
    } catch (...) {
        Abandon();
        throw;
    }
}

void TAviWriter::Finish() {
    if (!FState) throw EVideoError(TVideoErrorKind::Internal, "No video is open.");
    try {
        FState->Finish();
    } catch (...) {
        Abandon();
        throw;
    }
    FState.reset();
}

void TAviWriter::Abandon() { FState.reset(); }

std::string TAviWriter::TempPath() const { return FState ? FState->Sink->TempPath() : std::string(); }

int64_t TAviWriter::FrameCount() const { return FState ? FState->FrameCount : 0; }
