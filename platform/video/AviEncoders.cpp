#include "AviEncoders.h"

#include "AviEncoderSetup.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

using namespace video;

namespace {

// Small enough to be quick, and a size the picky encoders take (QCIF).
constexpr int kProbeWidth = 176;
constexpr int kProbeHeight = 144;

// The code of the encoder's videos when it opens for a probe frame and
// encodes it to the end; empty when it does not.
std::string ProbeCode(const AVCodec* codec) {
    try {
        TEncoderSettings settings;
        settings.Width = kProbeWidth;
        settings.Height = kProbeHeight;
        settings.FrameRate = 30;
        settings.Threads = 1;
        TEncoder encoder(codec, settings);
        TFramePtr frame = MakeEncoderFrame(encoder.Context());
        for (AVBufferRef* buf : frame->buf)
            if (buf) std::memset(buf->data, 0x80, buf->size);
        frame->pts = 0;
        encoder.Encode(frame.get(), [](AVPacket*) {});
        encoder.Encode(nullptr, [](AVPacket*) {});
        return CodeText(AviTagOf(encoder.Context()));
    } catch (const EVideoError&) {
        return {};
    }
}

}  // namespace

std::vector<TAviEncoderInfo> ListAviEncoders() {
    std::vector<TAviEncoderInfo> list;
    auto listed = [&](const std::string& code) {
        return std::any_of(list.begin(), list.end(),
                           [&](const TAviEncoderInfo& e) { return strcasecmp(e.Code.c_str(), code.c_str()) == 0; });
    };
    for (const AVCodec* codec : AviEncoderCandidates()) {
        // Another encoder of a codec already listed is not probed (most
        // write the codec's usual code).
        if (listed(CodeText(av_codec_get_tag(AviFormat()->codec_tag, codec->id)))) continue;
        const std::string code = ProbeCode(codec);
        if (code.empty() || listed(code)) continue;
        list.push_back({code, codec->long_name ? codec->long_name : codec->name});
    }
    return list;
}
