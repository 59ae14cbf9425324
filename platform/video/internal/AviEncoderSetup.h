// Which libavcodec encoders an AVI file can carry, and how one is opened and
// closed for a video.
#pragma once

#include "FFmpegObjects.h"

#include <functional>
#include <string>
#include <vector>

namespace video {

// FFmpeg's AVI muxer.
const AVOutputFormat* AviFormat();

// The text of a four-character code, trailing blanks and zero bytes
// dropped; empty when it is not plain printable text (codes name list
// entries and are stored in settings files).
std::string CodeText(uint32_t tag);

// The codec an AVI reader takes a four-character code for (compared
// without regard to case, trailing blanks ignored); AV_CODEC_ID_NONE when
// none. Some codes are read as one codec and written by another too.
AVCodecID AviCodecOf(const std::string& code);

// The code an AVI file of the open encoder's output carries: the one the
// encoder chose for its settings (Ut Video: one per pixel format), else the
// AVI muxer's code for the codec.
uint32_t AviTagOf(const AVCodecContext* encoder);

// The pixel format an encoder is fed: the first it lists that the converter
// can make from 32-bit frames; AV_PIX_FMT_NONE when there is none.
AVPixelFormat EncoderPixelFormat(const AVCodec* codec);

// Software video encoders the AVI muxer can carry, with a pixel format to
// feed them, that need no experimental switch: the candidates of the
// encoder list and of a video's four-character code, in libavcodec's order.
std::vector<const AVCodec*> AviEncoderCandidates();

struct TEncoderSettings {
    int Width = 0;
    int Height = 0;
    int FrameRate = 0;
    int Quality = -1;         // 0..10000 (more counts as 10000); negative: the encoder's default
    int64_t BitRate = 0;      // bits per second; 0: none
    int KeyFrameInterval = 0; // frames; 0: the encoder's default
    int Threads = 0;          // 0: as many as the machine has
    bool GlobalHeader = false;
};

// One open encoder, fed frames of EncoderPixelFormat.
class TEncoder {
public:
    // EVideoError(EncoderRefused) when the encoder does not open for the settings.
    TEncoder(const AVCodec* codec, const TEncoderSettings& settings);
    // Ends the stream first when nobody did (see the .cpp).
    ~TEncoder();
    TEncoder(const TEncoder&) = delete;
    TEncoder& operator=(const TEncoder&) = delete;

    AVCodecContext* Context() const { return FContext.get(); }

    // Sends the frame (nullptr: the end of the stream), then hands every
    // packet the encoder has ready to onPacket, which must not keep it.
    // EVideoError(Encode) when the encoder fails.
    void Encode(const AVFrame* frame, const std::function<void(AVPacket*)>& onPacket);

private:
    TCodecContextPtr FContext;
    TPacketPtr FPacket;
    int64_t FFramesSent = 0;
    bool FEnded = false;
};

// A frame of the encoder's size and pixel format with its own buffers.
TFramePtr MakeEncoderFrame(const AVCodecContext* context);

}  // namespace video
