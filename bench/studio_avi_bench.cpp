// The video export's frame write (TAVICompressor::AddFrame) at 1920 x 1080,
// the time the user waits for per frame of a build, against its baselines
// measured in the same run:
//   no compressor ("DIB"): a memcpy of the frame (goal: at most 2.0), and a
//     bare write() of the frame to a file in the same folder;
//   MJPEG with the studio's options: libavcodec encoding the same frames,
//     already in the encoder's pixel format, with the same settings
//     (goal: at most 1.25).
// Each AddFrame benchmark reports its ratios as counters ("x_memcpy",
// "x_write", "x_encode_alone"). Frames are the heavy scene of the engine
// benchmark.
//
// Back to back, AddFrame without a compressor waits for the previous frame's
// write() into the page cache, which alone takes many memcpy times. In a
// build the engine computes the next frame meanwhile ("InBuild": an engine
// step between the calls, not timed): the time AddFrame then adds to the
// build is its own copy of the frame. Videos go to /dev/shm when it exists (page cache, no disk
// throttling), else the private temporary folder; ORVANE_BENCH_DIR
// overrides. Every 64 uncompressed frames the video is closed and a new one
// started outside the timing.
#include "AVICompression.h"
#include "BenchScenes.h"
#include "Folders.h"
#include "uAnimEngine.h"
#include "uOVProject.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 30;
constexpr int kFramesPerVideo = 64;  // 512 MB of uncompressed frames
// Compressed frames are small: one long video, as in a build (a new
// video's rate control starts at a higher quality).
constexpr int kFramesPerMjpegVideo = 4096;

std::string BenchFolder() {
    if (const char* dir = std::getenv("ORVANE_BENCH_DIR"); dir && *dir) return dir;
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return GetTempDir();
}

// The engine on the heavy scene, started and past its first frames.
struct THeavyScene {
    TProject Project;
    TAnimEngine Engine{GetTickCount64, [] { return uint64_t(42); }};
    THeavyScene() {
        FillBenchScene(Project, TBenchScene::Heavy, kWidth, kHeight);
        Engine.SetProject(Project);
        Engine.SetTimeBased(false);
        Engine.Start();
        for (int i = 0; i < 3; ++i) Engine.NextFrame();
    }
};

// Eight frames of the heavy scene, as the build takes them from the engine.
const std::vector<TBitmap32>& SceneFrames() {
    static const std::vector<TBitmap32> frames = [] {
        THeavyScene scene;
        std::vector<TBitmap32> result;
        for (int i = 0; i < 8; ++i) {
            scene.Engine.NextFrame();
            TBitmap32 frame;
            frame.Assign(scene.Engine.GetOutput());
            result.push_back(std::move(frame));
        }
        return result;
    }();
    return frames;
}

TAVIWriterOptions StudioOptions(const std::string& codec) { return StudioVideoOptions(kWidth, kHeight, kFps, codec); }

template <class F>
double SecondsPerCall(int calls, F&& f) {
    const auto t0 = TClock::now();
    for (int i = 0; i < calls; ++i) f(i);
    return std::chrono::duration<double>(TClock::now() - t0).count() / calls;
}

// The median of single memcpy calls of a frame.
double MemcpySeconds() {
    const TBitmap32& frame = SceneFrames()[0];
    std::vector<uint8_t> copy(frame.ByteCount());
    std::vector<double> times;
    for (int i = 0; i < 31; ++i)
        times.push_back(SecondsPerCall(1, [&](int) {
            std::memcpy(copy.data(), frame.Bits(), frame.ByteCount());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        }));
    std::nth_element(times.begin(), times.begin() + 15, times.end());
    return times[15];
}

// write() of whole frames to a new file in the bench folder.
double BareWriteSeconds() {
    const std::string path = BenchFolder() + "/orvane-bench-write.bin";
    const TBitmap32& frame = SceneFrames()[0];
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    const double s = SecondsPerCall(kFramesPerVideo, [&](int) {
        if (::write(fd, frame.Bits(), frame.ByteCount()) != ssize_t(frame.ByteCount())) std::abort();
    });
    ::close(fd);
    ::unlink(path.c_str());
    return s;
}

// The scene frames in the encoder's format (full-range BT.601 4:2:0, as
// the converter makes them), and an encoder set up as the writer sets it up
// for the studio's options: bit rate 307200 x 8, best quantizer 1, a key
// frame a second, as many threads as allowed.
struct TEncodeAlone {
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> Context{nullptr, [](AVCodecContext* c) { avcodec_free_context(&c); }};
    std::vector<std::unique_ptr<AVFrame, void (*)(AVFrame*)>> Frames;
    AVPacket* Packet = av_packet_alloc();
    ~TEncodeAlone() { av_packet_free(&Packet); }

    TEncodeAlone() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        Context.reset(avcodec_alloc_context3(codec));
        AVCodecContext* c = Context.get();
        c->width = kWidth;
        c->height = kHeight;
        c->pix_fmt = AV_PIX_FMT_YUVJ420P;
        c->time_base = AVRational{1, kFps};
        c->framerate = AVRational{kFps, 1};
        c->sample_aspect_ratio = AVRational{1, 1};
        c->thread_count = 0;
        c->gop_size = kFps;
        c->bit_rate = int64_t(307200) * 8;
        c->qmin = 1;
        if (avcodec_open2(c, codec, nullptr) < 0) std::abort();
        for (const TBitmap32& bitmap : SceneFrames()) Frames.emplace_back(ToYuv(bitmap), [](AVFrame* f) { av_frame_free(&f); });
    }

    static AVFrame* ToYuv(const TBitmap32& b) {
        AVFrame* f = av_frame_alloc();
        f->format = AV_PIX_FMT_YUVJ420P;
        f->width = b.Width();
        f->height = b.Height();
        if (av_frame_get_buffer(f, 0) < 0) std::abort();
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const TColor32 p = b.Pixel(x, y);
                const double r = RedOf(p), g = GreenOf(p), bl = BlueOf(p);
                f->data[0][y * f->linesize[0] + x] = uint8_t(std::nearbyint(0.299 * r + 0.587 * g + 0.114 * bl));
                if (x % 2 == 0 && y % 2 == 0) {
                    f->data[1][y / 2 * f->linesize[1] + x / 2] = uint8_t(std::clamp(std::nearbyint(128 - 0.168736 * r - 0.331264 * g + 0.5 * bl), 0.0, 255.0));
                    f->data[2][y / 2 * f->linesize[2] + x / 2] = uint8_t(std::clamp(std::nearbyint(128 + 0.5 * r - 0.418688 * g - 0.081312 * bl), 0.0, 255.0));
                }
            }
        return f;
    }

    void Encode(int64_t index) {
        AVFrame* f = Frames[size_t(index) % Frames.size()].get();
        f->pts = index;
        if (avcodec_send_frame(Context.get(), f) < 0) std::abort();
        while (avcodec_receive_packet(Context.get(), Packet) >= 0) av_packet_unref(Packet);
    }
};

double EncodeAloneSeconds() {
    TEncodeAlone encoder;
    // Past the first frames, where the rate control settles.
    for (int i = 0; i < 64; ++i) encoder.Encode(i);
    return SecondsPerCall(128, [&](int i) { encoder.Encode(i + 64); });
}

// AddFrame of the scene frames into videos of framesPerVideo frames: the
// wall-clock seconds per AddFrame (the video's own thread included).
double RunAddFrame(benchmark::State& state, const std::string& codec, int framesPerVideo) {
    const std::vector<TBitmap32>& frames = SceneFrames();
    const std::string path = BenchFolder() + "/orvane-bench.avi";
    TAVICompressor compressor;
    auto start = [&] {
        TAVIWriterOptions o = StudioOptions(codec);
        if (compressor.Open(path, o) != 0) state.SkipWithError("the video does not open");
    };
    start();
    int64_t n = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        compressor.AddFrame(frames[size_t(n) % frames.size()]);
        seconds += std::chrono::duration<double>(TClock::now() - t0).count();
        if (++n % framesPerVideo == 0) {
            state.PauseTiming();
            // The last frame's write ends inside Close: counted with it.
            const auto t1 = TClock::now();
            if (compressor.Close() != 0) state.SkipWithError("the video does not close");
            seconds += std::chrono::duration<double>(TClock::now() - t1).count();
            start();
            state.ResumeTiming();
        }
    }
    compressor.Abandon();
    std::filesystem::remove(path);
    return n ? seconds / double(n) : 0;
}

void BM_FrameMemcpy(benchmark::State& state) {
    const TBitmap32& frame = SceneFrames()[0];
    std::vector<uint8_t> copy(frame.ByteCount());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.Bits(), frame.ByteCount());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

void BM_FrameWriteBare(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(BareWriteSeconds());
}

void BM_MjpegEncodeAlone(benchmark::State& state) {
    TEncodeAlone encoder;
    int64_t n = 0;
    for (auto _ : state) encoder.Encode(n++);
}

void BM_AddFrameNoCompressor(benchmark::State& state) {
    const double memcpySeconds = MemcpySeconds();
    const double writeSeconds = BareWriteSeconds();
    const double seconds = RunAddFrame(state, "DIB", kFramesPerVideo);
    state.counters["x_memcpy"] = seconds / memcpySeconds;
    state.counters["x_write"] = seconds / writeSeconds;
}

// The build's loop: an engine step (not timed), then AddFrame of its output.
void BM_AddFrameNoCompressorInBuild(benchmark::State& state) {
    const double memcpySeconds = MemcpySeconds();
    THeavyScene scene;
    TAnimEngine& engine = scene.Engine;
    const std::string path = BenchFolder() + "/orvane-bench.avi";
    TAVICompressor compressor;
    TAVIWriterOptions o = StudioOptions("DIB");
    if (compressor.Open(path, o) != 0) state.SkipWithError("the video does not open");
    int64_t n = 0;
    double seconds = 0;
    for (auto _ : state) {
        engine.NextFrame();
        const auto t0 = TClock::now();
        compressor.AddFrame(engine.GetOutput());
        const double s = std::chrono::duration<double>(TClock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        if (++n % kFramesPerVideo == 0) {
            if (compressor.Close() != 0) state.SkipWithError("the video does not close");
            o = StudioOptions("DIB");
            if (compressor.Open(path, o) != 0) state.SkipWithError("the video does not open");
        }
    }
    compressor.Abandon();
    std::filesystem::remove(path);
    state.counters["x_memcpy"] = n ? seconds / double(n) / memcpySeconds : 0;
}

void BM_AddFrameMjpeg(benchmark::State& state) {
    const double encodeSeconds = EncodeAloneSeconds();
    const double seconds = RunAddFrame(state, "MJPG", kFramesPerMjpegVideo);
    state.counters["x_encode_alone"] = seconds / encodeSeconds;
}

}  // namespace

BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWriteBare)->UseManualTime()->Iterations(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddFrameNoCompressor)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AddFrameNoCompressorInBuild)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_MjpegEncodeAlone)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AddFrameMjpeg)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
