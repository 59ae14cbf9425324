/*
 * Decodes the audio stream of a file with FFmpeg, resamples it to interleaved 16-bit samples at
 * the device's rate and channel count, and hands them out in pieces of the size the mixer asks
 * for. The constructor opens the file and decodes a first piece. After that Fill pulls: when
 * FPending is used up it calls DecodeMore, which passes frames to Convert, which appends to
 * FPending. The bytes from FPendingPos on are decoded but not yet played. Fill and SetPaused share
 * FFillLock; the frame count behind the position is atomic, so it can be read during a fill.
 */
#include "DecodedMusic.h"

#include "Errors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's free functions take the address of a pointer so that they can null it. Here that nulls
// only the deleter's own copy, while the unique_ptr clears its own.
struct TFormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct TCodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct TResamplerFreer {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct TPacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct TFrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

}  // namespace

struct TDecodedMusic::TContexts {
    std::unique_ptr<AVFormatContext, TFormatCloser> Format;
    std::unique_ptr<AVCodecContext, TCodecFreer> Codec;
    std::unique_ptr<SwrContext, TResamplerFreer> Resampler;
    std::unique_ptr<AVPacket, TPacketFreer> Packet;
    std::unique_ptr<AVFrame, TFrameFreer> Frame;
    int Stream = -1;
    // The input format the resampler was set up for.
    int InRate = 0;
    int InFormat = -1;
    AVChannelLayout InLayout{};
    // A channel layout can own a heap-allocated channel map, so it needs an explicit release that
    // the smart pointers do not cover.
    ~TContexts() { av_channel_layout_uninit(&InLayout); }
};

TDecodedMusic::TDecodedMusic(const std::string& fileName, const std::string& openName, int frequency, int channels)
    : FContexts(std::make_unique<TContexts>()), FFrequency(frequency), FChannels(channels) {
    const std::string prefix = "The music file \"" + fileName + "\" cannot be played: ";
    // Also keeps FFrequency above zero, which PositionMs divides by.
    if (frequency <= 0 || channels <= 0) throw EOrvaneError(prefix + "no sound device.");
    TContexts& c = *FContexts;

    const std::string unknown = "it is damaged or in a format this program does not know (";
    AVFormatContext* format = nullptr;
    int err = avformat_open_input(&format, openName.c_str(), nullptr, nullptr);
    if (err < 0) throw EOrvaneError(prefix + unknown + AvError(err) + ").");
    c.Format.reset(format);
    err = avformat_find_stream_info(format, nullptr);
    if (err < 0) throw EOrvaneError(prefix + unknown + AvError(err) + ").");

    const AVCodec* codec = nullptr;
    c.Stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (c.Stream < 0 || !codec) throw EOrvaneError(prefix + "it holds no sound this program can decode.");
    c.Codec.reset(avcodec_alloc_context3(codec));
    c.Packet.reset(av_packet_alloc());
    c.Frame.reset(av_frame_alloc());
    if (!c.Codec || !c.Packet || !c.Frame) throw EOrvaneError(prefix + "out of memory.");
    err = avcodec_parameters_to_context(c.Codec.get(), format->streams[c.Stream]->codecpar);
    if (err >= 0) err = avcodec_open2(c.Codec.get(), codec, nullptr);
    if (err < 0) throw EOrvaneError(prefix + AvError(err) + ".");

    const AVStream* stream = format->streams[c.Stream];
    // The container's duration is in microseconds, so 180500000 gives 180500 ms. Failing that, the
    // stream's own duration is rescaled from its time base; with neither, the length stays 0.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        FLengthMs = format->duration / (AV_TIME_BASE / 1000);
    else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        FLengthMs = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});

    // A file that cannot give a first sound is refused now, not at play.
    if (!DecodeMore() && FPending.empty()) throw EOrvaneError(prefix + "no sound could be decoded from it.");
}

// Defaulted here because the unique_ptr needs the complete TContexts to delete it.
TDecodedMusic::~TDecodedMusic() = default;

// Counts frames, not bytes: 66150 frames at 44100 Hz are 1500 ms.
int64_t TDecodedMusic::PositionMs() const { return FFramesPlayed.load() * 1000 / FFrequency; }

void TDecodedMusic::SetPaused(bool paused) {
    std::lock_guard<std::mutex> fill(FFillLock);
    FPaused = paused;
}

// Appends converted samples to FPending. The buffer first grows by the upper bound the resampler
// gives, then is cut to what came out: in stereo, room for 1200 frames adds 4800 bytes, and 1100
// frames received leave 4400. A failed conversion adds nothing. Null input with 0 samples drains
// what the resampler still holds. The resampler must be set.
void TDecodedMusic::Convert(const uint8_t* const* input, int samples) {
    SwrContext* swr = FContexts->Resampler.get();
    const int room = swr_get_out_samples(swr, samples);
    if (room <= 0) return;
    const size_t frameBytes = size_t(FChannels) * sizeof(int16_t);
    const size_t old = FPending.size();
    FPending.resize(old + size_t(room) * frameBytes);
    uint8_t* out = FPending.data() + old;
    const int got = swr_convert(swr, &out, room, const_cast<const uint8_t**>(input), samples);
    FPending.resize(old + size_t(std::max(got, 0)) * frameBytes);
}

// Decodes until some samples are pending; false once the file is used up.
bool TDecodedMusic::DecodeMore() {
    TContexts& c = *FContexts;
    AVCodecContext* codec = c.Codec.get();
    AVFrame* frame = c.Frame.get();
    while (!FExhausted) {
        // Frames are taken out before a packet goes in, so the decoder gets new input only once it
        // has asked for it with EAGAIN.
        const int r = avcodec_receive_frame(codec, frame);
        if (r == 0) {
            // Set the resampler up for the frame's format (again, should it
            // change in the middle of the file).
            if (!c.Resampler || frame->sample_rate != c.InRate || frame->format != c.InFormat ||
                av_channel_layout_compare(&frame->ch_layout, &c.InLayout) != 0) {
                // The old resampler's tail must come out before it is replaced, or the last
                // samples before the format change would be lost.
                if (c.Resampler) Convert(nullptr, 0);
                AVChannelLayout in{}, out{};
                // A layout without a known channel order is replaced by the default one for its
                // channel count, taken as at least one.
                if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
                    av_channel_layout_default(&in, std::max(frame->ch_layout.nb_channels, 1));
                else
                    av_channel_layout_copy(&in, &frame->ch_layout);
                av_channel_layout_default(&out, FChannels);
                SwrContext* swr = nullptr;
                int err = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, FFrequency, &in,
                                              AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
                c.Resampler.reset(swr);
                if (err >= 0) err = swr_init(swr);
                av_channel_layout_uninit(&out);
                av_channel_layout_uninit(&c.InLayout);
                // Plain struct copy: InLayout takes over whatever the local layout owns, so the
                // local one is not released.
                c.InLayout = in;
                c.InRate = frame->sample_rate;
                c.InFormat = frame->format;
                // Without a working resampler the track ends here; samples already pending are
                // still played.
                if (err < 0 || frame->sample_rate <= 0) {
                    c.Resampler.reset();
                    av_frame_unref(frame);
                    FExhausted = true;
                    break;
                }
            }
            Convert(frame->extended_data, frame->nb_samples);
            av_frame_unref(frame);
            // The resampler may hold back its first samples, so one frame can yield nothing and
            // the loop goes on.
            if (FPending.size() > FPendingPos) return true;
            continue;
        }
        if (r != AVERROR(EAGAIN)) {
            // End of the stream, or a decoder that cannot go on.
            FExhausted = true;
            break;
        }
        if (FInputDone) {
            FExhausted = true;  // the flushed decoder asks for more: nothing left
            break;
        }
        AVPacket* packet = c.Packet.get();
        if (av_read_frame(c.Format.get(), packet) < 0) {
            FInputDone = true;
            // A null packet switches the decoder to draining: the frames it still holds come out
            // before it reports the end. A read error is treated like the end of the file.
            avcodec_send_packet(codec, nullptr);
            continue;
        }
        if (packet->stream_index == c.Stream) avcodec_send_packet(codec, packet);  // a damaged packet is skipped
        av_packet_unref(packet);
    }
    if (c.Resampler) Convert(nullptr, 0);  // what the resampler still holds
    return FPending.size() > FPendingPos;
}

void TDecodedMusic::Fill(void* arg, uint8_t* stream, int length) {
    auto* self = static_cast<TDecodedMusic*>(arg);
    // Zero is silence in signed samples, so a pause or a track that runs short leaves silence in
    // the rest of the buffer.
    std::memset(stream, 0, size_t(length));
    std::lock_guard<std::mutex> fill(self->FFillLock);
    if (self->FPaused) return;
    size_t filled = 0;
    while (filled < size_t(length)) {
        if (self->FPendingPos < self->FPending.size()) {
            const size_t n = std::min(size_t(length) - filled, self->FPending.size() - self->FPendingPos);
            std::memcpy(stream + filled, self->FPending.data() + self->FPendingPos, n);
            filled += n;
            self->FPendingPos += n;
            continue;
        }
        // Everything pending is used, so the buffer and its read position start over together
        // before DecodeMore appends.
        self->FPending.clear();
        self->FPendingPos = 0;
        if (!self->DecodeMore()) break;
    }
    self->FFramesPlayed += int64_t(filled / (size_t(self->FChannels) * sizeof(int16_t)));
    // A track whose data ends exactly with a buffer reports its end in the next fill. The flag
    // keeps later fills from reporting again. The handler runs with FFillLock held, so it must not
    // call SetPaused, which would lock the same mutex.
    if (filled < size_t(length) && !self->FEndReported) {
        self->FEndReported = true;
        if (self->FOnEnd) self->FOnEnd();
    }
}
