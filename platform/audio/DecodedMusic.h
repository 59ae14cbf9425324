// A music file decoded by FFmpeg (for formats SDL2_mixer cannot read, such
// as WMA), converted to the device's format and handed to the mixer a
// buffer at a time, so a long file is never held in memory whole.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TDecodedMusic {
public:
    // Opens the file under openName (the file as the caller opened it,
    // DescriptorPath) and decodes its first sound. Throws EOrvaneError in
    // plain words, naming fileName, when the file holds no sound FFmpeg can
    // decode.
    TDecodedMusic(const std::string& fileName, const std::string& openName, int frequency, int channels);
    ~TDecodedMusic();
    TDecodedMusic(const TDecodedMusic&) = delete;
    TDecodedMusic& operator=(const TDecodedMusic&) = delete;

    int64_t LengthMs() const { return FLengthMs; }
    // Time handed to the mixer so far.
    int64_t PositionMs() const;
    // Main thread. A pause waits for a fill under way on the audio thread to
    // end: once it has returned nothing more is played and the position
    // holds.
    void SetPaused(bool paused);

    // Called once, on the audio thread inside a fill, when the data has run
    // out.
    void SetEndHandler(std::function<void()> onEnd) { FOnEnd = std::move(onEnd); }

    // The mixer's fill function (audio thread); arg is the object.
    static void Fill(void* arg, uint8_t* stream, int length);

private:
    struct TContexts;
    bool DecodeMore();
    void Convert(const uint8_t* const* input, int samples);

    std::unique_ptr<TContexts> FContexts;
    int FFrequency;
    int FChannels;
    int64_t FLengthMs = 0;
    std::vector<uint8_t> FPending;
    size_t FPendingPos = 0;
    bool FInputDone = false;
    bool FExhausted = false;
    bool FEndReported = false;
    // Held by a fill while it runs, and by a pause while it changes FPaused.
    std::mutex FFillLock;
    bool FPaused = false;
    std::atomic<int64_t> FFramesPlayed{0};
    std::function<void()> FOnEnd;
};
