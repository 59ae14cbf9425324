// Reading videos back for the video export's tests: what libavformat finds
// in a file (codec, size, rate, frames, key frames) and its decoded frames.
#pragma once

#include "AVICompression.h"
#include "TBitmap32.h"
#include "TestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace avitest {

// Planes and RowBytes are filled together, one entry each per plane, so row y of plane p starts at
// y * RowBytes[p] in Planes[p]. RowBytes counts bytes, not pixels: a bgra frame 10 wide has 40.
struct TDecodedPlanes {
    std::string PixelFormat;
    int Width = 0, Height = 0;
    std::vector<std::vector<uint8_t>> Planes;  // each plane's rows packed (no padding)
    std::vector<int> RowBytes;
};

struct TVideoInfo {
    std::string Format;       // demuxer name ("avi")
    std::string Codec;        // codec name ("rawvideo", "mjpeg")
    std::string PixelFormat;  // "bgra", "yuvj420p"
    uint32_t CodecTag = 0;
    int BitsPerCodedSample = 0;
    int Width = 0, Height = 0;
    AVRational FrameRate{0, 1};
    int64_t StreamFrames = 0;     // the count the stream header gives
    std::string Title;            // the stream's name
    std::vector<bool> KeyFrames;  // one per packet, in file order
    std::vector<TDecodedPlanes> Frames;  // decoded, when asked for
};

// Everything libavformat reads from the file; the frames too with decode.
inline TVideoInfo ProbeVideo(const std::string& path, bool decode = false) {
    TVideoInfo info;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("cannot open " + path);
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owner(fmt, [](AVFormatContext* f) { avformat_close_input(&f); });
    // Insisting on one stream lets the packet loop below take every packet without checking its
    // stream index.
    if (avformat_find_stream_info(fmt, nullptr) < 0 || fmt->nb_streams != 1) throw std::runtime_error("no single stream");
    const AVStream* st = fmt->streams[0];
    const AVCodecParameters* par = st->codecpar;
    info.Format = fmt->iformat->name;
    info.Codec = avcodec_get_name(par->codec_id);
    // A negative format means unknown; its name would be a null pointer, which a std::string must
    // not be given, so PixelFormat stays empty.
    if (par->format >= 0) info.PixelFormat = av_get_pix_fmt_name(AVPixelFormat(par->format));
    info.CodecTag = par->codec_tag;
    info.BitsPerCodedSample = par->bits_per_coded_sample;
    info.Width = par->width;
    info.Height = par->height;
    info.FrameRate = st->avg_frame_rate;
    info.StreamFrames = st->nb_frames;
    if (const AVDictionaryEntry* t = av_dict_get(st->metadata, "title", nullptr, 0)) info.Title = t->value;

    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> dec(nullptr, [](AVCodecContext* c) { avcodec_free_context(&c); });
    if (decode) {
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        if (!codec) throw std::runtime_error("no decoder");
        dec.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(dec.get(), par);
        if (avcodec_open2(dec.get(), codec, nullptr) < 0) throw std::runtime_error("decoder does not open");
    }
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Takes all frames the decoder has ready; a negative result ends the loop, normally because it
    // wants more input or is at its end. One packet may yield no frame or several.
    auto receive = [&] {
        while (avcodec_receive_frame(dec.get(), frame) >= 0) {
            TDecodedPlanes d;
            d.PixelFormat = av_get_pix_fmt_name(AVPixelFormat(frame->format));
            d.Width = frame->width;
            d.Height = frame->height;
            const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
            for (int p = 0; p < 4 && frame->data[p]; ++p) {
                // Planes 1 and 2 hold chroma, which may have fewer rows; the shift rounds up, so
                // 25 rows at a shift of 1 give 13.
                const int h = p == 0 || p == 3 ? frame->height : AV_CEIL_RSHIFT(frame->height, desc->log2_chroma_h);
                const int rowBytes = av_image_get_linesize(AVPixelFormat(frame->format), frame->width, p);
                std::vector<uint8_t> plane(size_t(rowBytes) * h);
                // Copied row by row, because linesize can include padding and is negative for
                // pictures stored bottom-up; the signed ptrdiff_t keeps that product negative.
                for (int y = 0; y < h; ++y)
                    std::copy_n(frame->data[p] + ptrdiff_t(y) * frame->linesize[p], rowBytes, plane.data() + size_t(y) * rowBytes);
                d.Planes.push_back(std::move(plane));
                d.RowBytes.push_back(rowBytes);
            }
            info.Frames.push_back(std::move(d));
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        info.KeyFrames.push_back((pkt->flags & AV_PKT_FLAG_KEY) != 0);
        if (decode) {
            avcodec_send_packet(dec.get(), pkt);
            receive();
        }
        av_packet_unref(pkt);
    }
    if (decode) {
        // A null packet tells the decoder that the input is over, so it hands out the frames it
        // still holds back; without it the last ones could be missing.
        avcodec_send_packet(dec.get(), nullptr);
        receive();
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    return info;
}

// Reads the tag from its lowest byte up, so 0x47504A4D becomes MJPG. Spaces and zero bytes are cut
// only at the end, and a tag of 0 gives an empty text.
inline std::string TagText(uint32_t tag) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char((tag >> (8 * i)) & 0xFF);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// A frame that differs from frame to frame and from place to place, fourth byte 0xFF.
inline TBitmap32 TestFrame(int w, int h, int index) {
    // The casts keep only the low eight bits: at x = 40 in frame 1 red is 280 + 11 = 291, stored
    // as 35.
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 7 + index * 11), uint8_t(y * 13 + index), uint8_t((x ^ y) * 5)));
    return b;
}

// The names of the files in a folder.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // The iterator gives no fixed order, so sort the result before comparing it with a list.
    // Subfolders are named but not entered.
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace avitest
