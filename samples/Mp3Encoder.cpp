/*
 * Runs FFmpeg's encode and mux steps wholly in memory: float samples are cut into frames, the
 * codec context turns frames into packets, and the muxer writes the packets through an AVIOContext
 * whose callbacks land in a TMemoryOut. The contexts, the frame and the packet sit in unique_ptrs
 * with matching deleters, so a throw from Fail releases what was built so far. The order is fixed:
 * the codec is opened before its parameters are copied to the stream, the header precedes the
 * packets, and the codec is drained before the trailer.
 */
#include "Mp3Encoder.h"

#include "Errors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

[[noreturn]] void Fail(const std::string& what) { throw EOrvaneError("MP3 encoding: " + what); }

// A growing byte buffer that the muxer writes into and seeks in (it goes
// back to the start to fill in its header frame at the end).
struct TMemoryOut {
    std::string Bytes;
    size_t Pos = 0;

    static int Write(void* opaque, const uint8_t* buf, int size) {
        auto* self = static_cast<TMemoryOut*>(opaque);
        if (size <= 0) return 0;
        // Grows but never shrinks, so rewriting the first bytes of a longer file keeps the rest.
        // With 100 bytes and Pos at 90, a 20-byte write resizes to 110; a gap left by seeking past
        // the end becomes zeros.
        if (self->Pos + size_t(size) > self->Bytes.size()) self->Bytes.resize(self->Pos + size_t(size));
        std::memcpy(&self->Bytes[self->Pos], buf, size_t(size));
        self->Pos += size_t(size);
        return size;
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<TMemoryOut*>(opaque);
        whence &= ~AVSEEK_FORCE;
        // A size query, which must answer without moving Pos.
        if (whence == AVSEEK_SIZE) return int64_t(self->Bytes.size());
        int64_t base = 0;
        if (whence == SEEK_CUR) base = int64_t(self->Pos);
        if (whence == SEEK_END) base = int64_t(self->Bytes.size());
        const int64_t p = base + offset;
        if (p < 0) return -1;
        self->Pos = size_t(p);
        return p;
    }
};

struct TCodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct TFrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct TPacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct TIoFree {
    void operator()(AVIOContext* io) const {
        // avio_context_free leaves the buffer alone, so it is freed first, and through io->buffer
        // because FFmpeg may have replaced the block it was given.
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct TFormatFree {
    void operator()(AVFormatContext* f) const { avformat_free_context(f); }
};

}  // namespace

std::string EncodeMp3(const TAudio& audio, int bitRate) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libmp3lame");
    if (!codec) Fail("this FFmpeg has no libmp3lame encoder");

    std::unique_ptr<AVCodecContext, TCodecFree> c(avcodec_alloc_context3(codec));
    if (!c) Fail("out of memory");
    c->sample_rate = kSampleRate;
    c->bit_rate = bitRate;
    c->time_base = AVRational{1, kSampleRate};
    av_channel_layout_default(&c->ch_layout, 2);
    c->sample_fmt = AV_SAMPLE_FMT_NONE;
    // Float planar wins wherever it stands in the list; 16-bit planar is taken only while nothing
    // has been chosen. For S16P, FLTP the choice moves from the first to the second, and a null
    // list ends in the Fail below.
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLTP || (*f == AV_SAMPLE_FMT_S16P && c->sample_fmt == AV_SAMPLE_FMT_NONE)) c->sample_fmt = *f;
    if (c->sample_fmt == AV_SAMPLE_FMT_NONE) Fail("no planar sample format");
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    c->compression_level = 7;  // the encoder's faster search; plenty for soft synthesised music

    AVFormatContext* rawFormat = nullptr;
    if (avformat_alloc_output_context2(&rawFormat, nullptr, "mp3", nullptr) < 0 || !rawFormat) Fail("no MP3 muxer");
    std::unique_ptr<AVFormatContext, TFormatFree> fmt(rawFormat);
    fmt->flags |= AVFMT_FLAG_BITEXACT;
    // Has to be set before avcodec_open2, which is when the encoder reads its flags.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c.get(), codec, nullptr) < 0) Fail("cannot open the encoder");

    AVStream* st = avformat_new_stream(fmt.get(), nullptr);
    if (!st) Fail("cannot add a stream");
    avcodec_parameters_from_context(st->codecpar, c.get());
    st->time_base = c->time_base;

    TMemoryOut out;
    constexpr int kIoSize = 64 * 1024;
    auto* ioBuf = static_cast<unsigned char*>(av_malloc(kIoSize));
    if (!ioBuf) Fail("out of memory");
    std::unique_ptr<AVIOContext, TIoFree> io(avio_alloc_context(ioBuf, kIoSize, 1, &out, nullptr,
                                                                // FFmpeg versions differ in whether the buffer is const.
                                                                [](void* o, auto* buf, int size) { return TMemoryOut::Write(o, buf, size); },
                                                                &TMemoryOut::Seek));
    // Until the context exists nothing owns ioBuf, so this path frees it by hand; afterwards
    // TIoFree does.
    if (!io) {
        av_free(ioBuf);
        Fail("out of memory");
    }
    io->seekable = AVIO_SEEKABLE_NORMAL;
    fmt->pb = io.get();
    if (avformat_write_header(fmt.get(), nullptr) < 0) Fail("cannot write the header");

    std::unique_ptr<AVPacket, TPacketFree> pkt(av_packet_alloc());
    std::unique_ptr<AVFrame, TFrameFree> frame(av_frame_alloc());
    if (!pkt || !frame) Fail("out of memory");
    auto drain = [&] {
        int r;
        while ((r = avcodec_receive_packet(c.get(), pkt.get())) == 0) {
            // avformat_write_header may have changed the stream's time base, so timestamps are
            // converted rather than passed through.
            av_packet_rescale_ts(pkt.get(), c->time_base, st->time_base);
            pkt->stream_index = st->index;
            if (av_interleaved_write_frame(fmt.get(), pkt.get()) < 0) Fail("cannot write a frame");
        }
        // EAGAIN means the encoder wants another frame and EOF that it has been flushed; both are
        // normal ends of the loop.
        if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) Fail("encoder error");
    };

    const int frameSize = c->frame_size > 0 ? c->frame_size : 1152;
    const size_t total = audio.Frames();
    for (size_t done = 0; done < total; done += size_t(frameSize)) {
        // The last frame may be short: 3000 samples at a frame size of 1152 give 1152, 1152 and
        // 696.
        const int n = int(std::min<size_t>(size_t(frameSize), total - done));
        // These fields are set on every round because av_frame_unref clears them, and before
        // av_frame_get_buffer, which sizes the planes from them.
        frame->nb_samples = n;
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0) Fail("out of memory");
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<float>& src = ch == 0 ? audio.L : audio.R;
            for (int i = 0; i < n; ++i) {
                const float v = std::clamp(src[done + size_t(i)], -1.f, 1.f);
                if (c->sample_fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*>(frame->data[ch])[i] = v;
                else
                    reinterpret_cast<int16_t*>(frame->data[ch])[i] = int16_t(v * 32767.f);
            }
        }
        // The time base is one sample, so the timestamp is simply the index of the frame's first
        // sample.
        frame->pts = int64_t(done);
        if (avcodec_send_frame(c.get(), frame.get()) < 0) Fail("encoder refused a frame");
        av_frame_unref(frame.get());
        drain();
    }
    // A null frame starts the flush, and the drain after it collects the packets the encoder was
    // still holding back.
    avcodec_send_frame(c.get(), nullptr);
    drain();
    if (av_write_trailer(fmt.get()) < 0) Fail("cannot finish the file");
    // Pushes what is left in the I/O buffer into out before Bytes is moved away.
    avio_flush(io.get());
    fmt->pb = nullptr;
    return std::move(out.Bytes);
}
