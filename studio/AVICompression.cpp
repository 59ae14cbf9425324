/*
 * Turns the studio's option record into the format the AVI writer takes, and that writer's
 * exceptions into AVIERR_ codes. A video runs through Open, AddFrame once per frame, then Close or
 * Abandon; Open and Close return the code, while AddFrame throws it. A failed frame is remembered
 * in FFailure, which blocks further frames until Close reports it or Open or Abandon clears it.
 */
#include "AVICompression.h"

#include "AviEncoders.h"
#include "TextCodec.h"

#include <atomic>
#include <new>
#include <strings.h>

namespace {

std::atomic<int32_t> LibraryUsersCount{0};

constexpr size_t kMaxCodecChars = 4;
constexpr size_t kMaxStreamNameBytes = 63;

int32_t CodeOf(TVideoErrorKind kind) {
    switch (kind) {
    case TVideoErrorKind::NoEncoder: return AVIERR_NOCOMPRESSOR;
    case TVideoErrorKind::EncoderRefused: return AVIERR_UNSUPPORTED;
    case TVideoErrorKind::BadSize: return AVIERR_BADSIZE;
    case TVideoErrorKind::BadParam: return AVIERR_BADPARAM;
    case TVideoErrorKind::Memory: return AVIERR_MEMORY;
    case TVideoErrorKind::FileOpen: return AVIERR_FILEOPEN;
    case TVideoErrorKind::FileWrite: return AVIERR_FILEWRITE;
    case TVideoErrorKind::Encode: return AVIERR_COMPRESSOR;
    case TVideoErrorKind::Internal: break;
    }
    // Internal and a value outside the listed kinds both end here, so an unknown failure never
    // passes for success.
    return AVIERR_INTERNAL;
}

// Runs a writer call and turns what it raises into a result code (0: none)
// and a message.
template <class F>
int32_t Attempt(F&& call, std::string* message = nullptr) {
    try {
        call();
        return AVIERR_OK;
    } catch (const EVideoError& e) {
        if (message) *message = e.what();
        return CodeOf(e.Kind());
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to come before the general one,
        // or running out of memory would be reported as AVIERR_INTERNAL.
        if (message) *message = "Out of memory while writing the video.";
        return AVIERR_MEMORY;
    } catch (const std::exception& e) {
        if (message) *message = e.what();
        return AVIERR_INTERNAL;
    }
}

// Compares the whole code without regard to letter case: "dib" matches, "DIBX" does not.
bool IsNoCompressor(const std::string& codec) { return strcasecmp(codec.c_str(), "DIB") == 0; }

}  // namespace

TAVICompressor::TAVICompressor() { ++LibraryUsersCount; }

TAVICompressor::~TAVICompressor() { --LibraryUsersCount; }

int32_t TAVICompressor::LibraryUsers() { return LibraryUsersCount; }

void TAVICompressor::SetDefaultOptions(TAVIWriterOptions& Options) {
    Options.Width = 0;
    Options.Height = 0;
    Options.Codec = "CVID";
    Options.Quality = 5000;
    Options.FrameRate = 18;
    Options.StreamName.clear();
    Options.KeyFrameEvery = 18;
    Options.BytesPerSecond = 153600;
    Options.CompressFlags = AVICOMPRESSF_DATARATE | AVICOMPRESSF_KEYFRAMES;
    Options.Compress = true;
    Options.ShowDialog = true;
}

int32_t TAVICompressor::Open(const std::string& FileName, TAVIWriterOptions& Options) {
    // Resetting the writer, the frame number and the remembered failure first lets one compressor
    // write several videos in turn.
    FWriter.Abandon();
    FFrameIndex = 0;
    FFailure = AVIERR_OK;

    TAviVideoFormat format;
    format.Width = Options.Width;
    format.Height = Options.Height;
    format.FrameRate = Options.FrameRate;
    const std::string codec = Options.Codec.substr(0, kMaxCodecChars);
    if (Options.Compress && !IsNoCompressor(codec)) {
        if (codec.empty()) return AVIERR_NOCOMPRESSOR;
        format.Code = codec;
        format.Quality = Options.Quality;
        // A rate of 0 or less counts as not given. The widening comes before the multiplication:
        // 307200 bytes give 2457600 bits, but more than 268435455 bytes would overflow 32 bits.
        if ((Options.CompressFlags & AVICOMPRESSF_DATARATE) && Options.BytesPerSecond > 0)
            format.BitRate = int64_t(Options.BytesPerSecond) * 8;
        if ((Options.CompressFlags & AVICOMPRESSF_KEYFRAMES) && Options.KeyFrameEvery > 0)
            format.KeyFrameInterval = Options.KeyFrameEvery;
    }
    format.StreamName = TruncateUtf8(Options.StreamName, kMaxStreamNameBytes);
    return Attempt([&] { FWriter.Open(FileName, format); });
}

void TAVICompressor::AddFrame(const TBitmap32& Bitmap) {
    std::string message;
    int32_t code = FFailure;
    if (code == AVIERR_OK && !FWriter.IsOpen()) {
        code = AVIERR_BADHANDLE;
        message = "No video is open.";
    }
    if (code == AVIERR_OK) code = Attempt([&] { FWriter.WriteFrame(Bitmap); }, &message);
    if (code != AVIERR_OK) {
        if (FWriter.IsOpen()) FWriter.Abandon();
        // AVIERR_BADHANDLE only says that no video was open, so it is not kept and a later Close
        // still returns 0.
        if (FFailure == AVIERR_OK && code != AVIERR_BADHANDLE) FFailure = code;
        // Still empty when an earlier frame failed, because only that frame's code was kept, not
        // its text.
        if (message.empty()) message = "The video could not be written.";
        throw EAVIError(code, message);
    }
    ++FFrameIndex;
}

int32_t TAVICompressor::Close() {
    // Cleared before it is returned, so a failure is reported once and does not carry over to the
    // next video.
    const int32_t failure = FFailure;
    FFailure = AVIERR_OK;
    if (failure != AVIERR_OK) return failure;
    if (!FWriter.IsOpen()) return AVIERR_OK;
    return Attempt([&] { FWriter.Finish(); });
}

void TAVICompressor::Abandon() {
    FWriter.Abandon();
    FFailure = AVIERR_OK;
}

TAVIWriterOptions StudioVideoOptions(int32_t width, int32_t height, int32_t framesPerSecond, const std::string& codec) {
    TAVIWriterOptions o;
    TAVICompressor::SetDefaultOptions(o);
    o.Width = width;
    o.Height = height;
    o.FrameRate = framesPerSecond;
    o.Compress = !IsNoCompressor(codec);
    o.Quality = 100000;
    o.KeyFrameEvery = framesPerSecond;
    o.BytesPerSecond = 307200;
    o.CompressFlags = AVICOMPRESSF_DATARATE | AVICOMPRESSF_KEYFRAMES;
    o.ShowDialog = false;
    o.Codec = codec.substr(0, kMaxCodecChars);
    return o;
}

std::vector<std::string> GetAVICompressorList() {
    std::vector<std::string> list{"DIB=(Don't use compressor)"};
    // An encoder coded DIB is left out, since the first entry already stands for it.
    for (const TAviEncoderInfo& e : ListAviEncoders())
        if (!IsNoCompressor(e.Code)) list.push_back(e.Code + "=" + e.LongName);
    return list;
}
