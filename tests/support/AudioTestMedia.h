// Short sound files made at test time (WAV and MIDI written byte by byte,
// MP3 and WMA encoded with FFmpeg), the raw output of SDL's "disk" audio
// driver, and a main-thread queue to post end-of-track notices into.
#pragma once

#include "TestSupport.h"
#include "WavFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace audiotest {

// A 16-bit PCM WAV of the given length. Samples alternate between +level
// and -level every 50 samples (a square wave) so that the peak is exact.
inline void WriteWav(const std::string& path, int ms, int16_t level = 16000, int rate = 44100, int channels = 2) {
    const uint32_t frames = uint32_t(int64_t(rate) * ms / 1000);
    std::vector<int16_t> samples;
    for (uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) samples.push_back(int16_t((f / 50) % 2 ? -level : level));
    WriteWholeFile(path, EncodeWav16(samples, channels, rate));
}

// A one-track MIDI file: 120 beats per minute, 96 ticks per quarter note,
// one note held for noteTicks (48 ticks = 250 ms).
inline std::string MidiBytes(uint32_t noteTicks = 48) {
    std::string track;
    track += std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7);  // tempo 500000 us per quarter
    track += std::string("\x00\xC0\x00", 3);                  // piano
    track += std::string("\x00\x90\x3C\x64", 4);              // note on
    // Delta as a variable-length quantity, then note off (running status).
    std::string vlq(1, char(noteTicks & 0x7F));
    for (uint32_t v = noteTicks >> 7; v; v >>= 7) vlq.insert(vlq.begin(), char(0x80 | (v & 0x7F)));
    track += vlq + std::string("\x3C\x00", 2);
    track += std::string("\x00\xFF\x2F\x00", 4);  // end of track
    std::string m = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk";
    m += char(track.size() >> 24);
    m += char((track.size() >> 16) & 0xFF);
    m += char((track.size() >> 8) & 0xFF);
    m += char(track.size() & 0xFF);
    return m + track;
}

// A mono 440 Hz tone encoded with the named FFmpeg encoder into the named
// container ("mp3" with "libmp3lame", "asf" with "wmav2").
inline void EncodeTone(const std::string& path, const char* muxer, const char* encoder, int ms) {
    auto fail = [&](const std::string& what) { throw std::runtime_error("encoding " + path + ": " + what); };
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (!codec) fail(std::string("no encoder ") + encoder);
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, muxer, path.c_str()) < 0) fail("no muxer");
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->sample_rate = 44100;
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16P || *f == AV_SAMPLE_FMT_FLTP) {
            c->sample_fmt = *f;
            break;
        }
    av_channel_layout_default(&c->ch_layout, 1);
    c->bit_rate = 64000;
    c->time_base = AVRational{1, 44100};
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) fail("cannot open encoder");
    AVStream* st = avformat_new_stream(oc, nullptr);
    avcodec_parameters_from_context(st->codecpar, c);
    st->time_base = c->time_base;
    if (avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) fail("cannot write");
    if (avformat_write_header(oc, nullptr) < 0) fail("cannot write header");

    AVPacket* pkt = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(c, pkt) == 0) {
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(oc, pkt);
        }
    };
    const int total = 44100 * ms / 1000;
    const int frameSize = c->frame_size > 0 ? c->frame_size : 1024;
    AVFrame* frame = av_frame_alloc();
    for (int done = 0; done < total; done += frameSize) {
        frame->nb_samples = frameSize;
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        av_frame_get_buffer(frame, 0);
        for (int k = 0; k < frameSize; ++k) {
            const double v = 0.5 * std::sin(2 * M_PI * 440.0 * (done + k) / 44100.0);
            if (c->sample_fmt == AV_SAMPLE_FMT_FLTP)
                reinterpret_cast<float*>(frame->data[0])[k] = float(v);
            else
                reinterpret_cast<int16_t*>(frame->data[0])[k] = int16_t(v * 32767);
        }
        frame->pts = done;
        avcodec_send_frame(c, frame);
        av_frame_unref(frame);
        drain();
    }
    avcodec_send_frame(c, nullptr);
    drain();
    av_write_trailer(oc);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&c);
    avio_closep(&oc->pb);
    avformat_free_context(oc);
}

// Calls posted from any thread, run when the main thread drains the queue.
class TMainQueue {
public:
    std::function<void(std::function<void()>)> Poster() {
        return [this](std::function<void()> call) {
            std::lock_guard<std::mutex> guard(FLock);
            FCalls.push_back(std::move(call));
            FPosterThreads.push_back(std::this_thread::get_id());
        };
    }
    // Runs what was posted until done() or the time is up; true when done.
    bool DrainUntil(const std::function<bool()>& done, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            DrainOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    void DrainOnce() {
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard<std::mutex> guard(FLock);
            calls.swap(FCalls);
        }
        for (auto& call : calls) call();
    }
    std::vector<std::thread::id> PosterThreads() {
        std::lock_guard<std::mutex> guard(FLock);
        return FPosterThreads;
    }

private:
    std::mutex FLock;
    std::deque<std::function<void()>> FCalls;
    std::vector<std::thread::id> FPosterThreads;
};

// Switches SDL to its "disk" audio driver while it lives: whatever is mixed
// goes to a raw file (16-bit stereo at the device rate) that Samples reads
// once the device has been closed.
class TDiskAudio {
public:
    explicit TDiskAudio(const std::string& rawPath) : FPath(rawPath) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", rawPath.c_str(), 1);
    }
    ~TDiskAudio() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    std::vector<int16_t> Samples() const {
        const std::string bytes = ReadWholeFile(FPath);
        std::vector<int16_t> out(bytes.size() / 2);
        for (size_t k = 0; k < out.size(); ++k)
            out[k] = int16_t(uint8_t(bytes[2 * k]) | (uint16_t(uint8_t(bytes[2 * k + 1])) << 8));
        return out;
    }

private:
    std::string FPath;
};

}  // namespace audiotest
