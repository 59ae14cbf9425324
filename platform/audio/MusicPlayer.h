// A music player for background music and for listening to tracks: WAV,
// MP3, OGG and MIDI through SDL2_mixer, other formats (WMA) through FFmpeg.
// The end of a track is told on the main thread through a poster.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TAudioDevice;

// Queues a call to run later on the main thread; must be safe to call from
// any thread. The GUI posts through its event loop, tests into a queue they
// drain.
using TMainThreadPoster = std::function<void(std::function<void()>)>;

// Whether the file is music of a kind the player plays, by its first bytes:
// WAV, MP3, Ogg (Vorbis, Opus), FLAC, MIDI or Windows Media (ASF). Nothing
// is decoded; a damaged file of such a kind passes.
bool IsMusicFile(const std::string& path);

// The process has one music stream: a player that starts playing takes it
// from any other player, which then counts as stopped. Every call is made
// on the main thread.
class TMusicPlayer {
public:
    explicit TMusicPlayer(TMainThreadPoster poster);
    ~TMusicPlayer();
    TMusicPlayer(const TMusicPlayer&) = delete;
    TMusicPlayer& operator=(const TMusicPlayer&) = delete;

    // End-of-track notice, one-shot: when a track plays to its end while
    // Notify is true, Notify becomes false and OnNotify runs, on the main
    // thread. Stop, Close and a newer play cancel the notice.
    bool Notify = false;
    std::function<void()> OnNotify;

    // Opens a music file (closing the one open before). Throws EOrvaneError
    // in plain words when there is no sound device or the file cannot be
    // played (missing, damaged, a format this program does not know).
    void Open(const std::string& fileName);
    // Plays the open track from its start; continues a paused one; nothing
    // while it plays. Throws EOrvaneError when no file is open.
    void Play();
    void Pause();
    void Resume();
    // Stops playing; the next Play starts from the beginning.
    void Stop();
    void Close();

    bool IsOpen() const;
    bool IsPlaying() const;
    bool IsPaused() const;
    // Milliseconds; at the end of a track the position equals the length.
    int64_t Position() const;
    int64_t Length() const;
    const std::string& FileName() const { return FFileName; }

    class TSource;

private:
    enum class TState { Closed, Stopped, Playing, Paused };
    void TrackEnded(uint64_t playId);

    TMainThreadPoster FPoster;
    std::unique_ptr<TAudioDevice> FDevice;
    std::unique_ptr<TSource> FSource;
    std::string FFileName;
    TState FState = TState::Closed;
    uint64_t FTicket = 0;
    uint64_t FPlayId = 0;
    bool FEnded = false;
    // Posted notices hold a weak reference, so a notice that arrives after
    // the player is gone does nothing.
    std::shared_ptr<TMusicPlayer*> FAlive;
};
