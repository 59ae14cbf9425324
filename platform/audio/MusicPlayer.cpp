/*
 * Plays one music file at a time, choosing between two sources behind one interface: TSdlSource
 * for tracks that SDL2_mixer decodes, TDecodedSource for those that FFmpeg decodes. Open takes a
 * share of the device and lets OpenSource pick the source from the file's first bytes; Play starts
 * it on the process's one music stream and keeps the ticket it gets back. Since another player can
 * take that stream, FState alone does not tell what is heard, so the queries also ask MusicStream
 * about the ticket. A track's end travels through the poster to TrackEnded on the main thread.
 */
#include "MusicPlayer.h"

#include "AudioDevice.h"
#include "DecodedMusic.h"
#include "Errors.h"
#include "FileUtil.h"
#include "MidiLength.h"
#include "MusicStream.h"
#include "RegularFile.h"
#include "Tick.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// A MIDI file is read whole to be checked; real ones are a few hundred KB.
constexpr size_t kMaxMidiBytes = 16 << 20;

std::string CannotPlay(const std::string& fileName) { return "The music file \"" + fileName + "\" cannot be played: "; }

// The formats SDL2_mixer is given, told by their first bytes; MUS_NONE for
// everything else, which goes to FFmpeg. Naming the type keeps SDL2_mixer
// from guessing at unknown data.
Mix_MusicType SniffType(const std::string& head) {
    // Callers check the size first: compare throws when the position lies beyond the end of the
    // string.
    auto at = [&](size_t pos, const char* magic) { return head.compare(pos, std::strlen(magic), magic) == 0; };
    if (head.size() >= 12 && at(0, "RIFF") && at(8, "WAVE")) return MUS_WAV;
    // The first Ogg page normally has a 27-byte header and one segment size, so its data starts at
    // byte 28; 36 leaves room for the eight letters of OpusHead.
    if (head.size() >= 36 && at(0, "OggS")) return at(28, "OpusHead") ? MUS_OPUS : MUS_OGG;
    if (head.size() >= 4 && at(0, "fLaC")) return MUS_FLAC;
    if (head.size() >= 4 && at(0, "MThd")) return MUS_MID;
    if (head.size() >= 3 && at(0, "ID3")) return MUS_MP3;
    if (head.size() >= 2) {
        const uint8_t b0 = uint8_t(head[0]), b1 = uint8_t(head[1]);
        // Eleven set bits mark a frame, and the layer bits must not be zero. FF FB passes; FF F1,
        // as in AAC streams, has layer bits 0 and goes to FFmpeg.
        if (b0 == 0xFF && (b1 & 0xE0) == 0xE0 && (b1 & 0x06) != 0) return MUS_MP3;  // MPEG audio frame
    }
    return MUS_NONE;
}

// The header object of an ASF file (Windows Media: WMA), which FFmpeg plays.
bool IsAsf(const std::string& head) {
    static const uint8_t kAsfHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    return head.size() >= sizeof kAsfHeader && std::memcmp(head.data(), kAsfHeader, sizeof kAsfHeader) == 0;
}

struct TMusicFreer {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using TMusicPtr = std::unique_ptr<Mix_Music, TMusicFreer>;

TMusicPtr LoadSdlMusic(const std::string& fileName, Mix_MusicType type, std::string& reason) {
    SDL_RWops* rw = SDL_RWFromFile(fileName.c_str(), "rb");
    if (!rw) {
        reason = SDL_GetError();
        return nullptr;
    }
    // The final 1 hands the stream to the mixer, which closes it even when loading fails.
    TMusicPtr music(Mix_LoadMUSType_RW(rw, type, 1));
    if (!music) reason = Mix_GetError();
    return music;
}

}  // namespace

// One opened track, in a form that can be started repeatedly. The ticket from Start names that
// play in later calls.
class TMusicPlayer::TSource {
public:
    virtual ~TSource() = default;
    // Starts from the beginning and gives the play's ticket.
    virtual uint64_t Start(MusicStream::TEndHandler onEnd) = 0;
    virtual void Pause(uint64_t ticket) = 0;
    virtual void Resume(uint64_t ticket) = 0;
    virtual int64_t PositionMs() const = 0;
    virtual int64_t LengthMs() const = 0;
};

namespace {

// A track SDL2_mixer decodes. Where it cannot tell the position (MIDI), the
// time played is counted with the clock.
class TSdlSource : public TMusicPlayer::TSource {
public:
    TSdlSource(std::string fileName, TUniqueFd file, Mix_MusicType type, TMusicPtr music, int64_t lengthMs)
        : FFileName(std::move(fileName)), FFile(std::move(file)), FType(type), FMusic(std::move(music)) {
        const double seconds = Mix_MusicDuration(FMusic.get());
        // A negative duration means that the mixer does not know it. The caller's length then
        // counts, which is above 0 only for MIDI.
        FLengthMs = seconds >= 0 ? int64_t(seconds * 1000.0 + 0.5) : std::max<int64_t>(lengthMs, 0);
    }

    uint64_t Start(MusicStream::TEndHandler onEnd) override {
        if (FStarted) {
            // A MIDI track cannot be rewound once played: load it anew.
            std::string reason;
            TMusicPtr fresh = LoadSdlMusic(DescriptorPath(FFile.Get()), FType, reason);
            if (!fresh) throw EOrvaneError(CannotPlay(FFileName) + reason);
            // The old track is freed only once the new one has loaded, so a failed reload leaves
            // the source as it was.
            FMusic = std::move(fresh);
        }
        FStarted = true;
        FStartTick = GetTickCount64();
        FPausedAt = -1;
        FPausedTotal = 0;
        return MusicStream::PlayMusic(FMusic.get(), std::move(onEnd));
    }
    void Pause(uint64_t ticket) override {
        MusicStream::PauseMusic(ticket);
        // -1 means not paused; a second pause keeps the first one's time.
        if (FPausedAt < 0) FPausedAt = GetTickCount64();
    }
    void Resume(uint64_t ticket) override {
        MusicStream::ResumeMusic(ticket);
        if (FPausedAt >= 0) FPausedTotal += GetTickCount64() - FPausedAt;
        FPausedAt = -1;
    }
    int64_t PositionMs() const override {
        const double seconds = Mix_GetMusicPosition(FMusic.get());
        if (seconds >= 0) return int64_t(seconds * 1000.0);
        // Clock time less pauses: started at 1000, paused at 4000, resumed at 6000, the position
        // at 7000 is 7000 - 1000 - 2000 = 4000. During a pause the clock stands at FPausedAt.
        const int64_t now = FPausedAt >= 0 ? FPausedAt : GetTickCount64();
        return std::max<int64_t>(now - FStartTick - FPausedTotal, 0);
    }
    int64_t LengthMs() const override { return FLengthMs; }

private:
    std::string FFileName;
    TUniqueFd FFile;  // what the track is read from
    Mix_MusicType FType;
    TMusicPtr FMusic;
    int64_t FLengthMs = 0;
    bool FStarted = false;
    int64_t FStartTick = 0, FPausedAt = -1, FPausedTotal = 0;
};

// A track FFmpeg decodes, fed to the mixer's music stream.
class TDecodedSource : public TMusicPlayer::TSource {
public:
    TDecodedSource(std::string fileName, TUniqueFd file, int frequency, int channels)
        : FFileName(std::move(fileName)), FFile(std::move(file)), FFrequency(frequency), FChannels(channels),
          FMusic(Decode()) {}

    uint64_t Start(MusicStream::TEndHandler onEnd) override {
        // The first start uses the decoder made by the constructor, later ones a new one, which
        // begins at the start of the file and unpaused. Play halts the previous play before this,
        // as the mixer was given a plain pointer to the old decoder.
        if (FStarted) FMusic = Decode();
        FStarted = true;
        FMusic->SetEndHandler([] { MusicStream::FunctionEnded(); });
        return MusicStream::PlayFunction(&TDecodedMusic::Fill, FMusic.get(), std::move(onEnd));
    }
    void Pause(uint64_t) override { FMusic->SetPaused(true); }
    void Resume(uint64_t) override { FMusic->SetPaused(false); }
    int64_t PositionMs() const override { return FMusic->PositionMs(); }
    int64_t LengthMs() const override { return FMusic->LengthMs(); }

private:
    std::unique_ptr<TDecodedMusic> Decode() const {
        return std::make_unique<TDecodedMusic>(FFileName, DescriptorPath(FFile.Get()), FFrequency, FChannels);
    }

    std::string FFileName;
    TUniqueFd FFile;  // what the track is read from
    int FFrequency, FChannels;
    // Must stay declared after the file name, descriptor and format: the constructor fills it
    // through Decode, which reads them.
    std::unique_ptr<TDecodedMusic> FMusic;
    bool FStarted = false;
};

// The file is opened once, here, and only when it is a regular file (a
// named pipe would block the open for good); the decoders read what was
// opened, never the name again.
std::unique_ptr<TMusicPlayer::TSource> OpenSource(const std::string& fileName, const TAudioDevice& device) {
    TUniqueFd file = OpenRegularFile(fileName, "Cannot open the music file");
    std::string head(64, '\0');
    // A short file gives a shorter head, which the size checks in SniffType rely on.
    head.resize(ReadAt(file.Get(), head.data(), head.size(), 0, fileName));
    if (head.empty()) throw EOrvaneError(CannotPlay(fileName) + "the file is empty.");

    const Mix_MusicType type = SniffType(head);
    int64_t midiLength = 0;
    if (type == MUS_MID) {
        // Checked here: the synthesiser takes damaged MIDI data silently.
        std::string bytes(kMaxMidiBytes + 1, '\0');
        // Asks for one byte more than the limit, so that a file of exactly 16 MB can be told from
        // a larger one.
        bytes.resize(ReadAt(file.Get(), bytes.data(), bytes.size(), 0, fileName));
        midiLength = bytes.size() > kMaxMidiBytes ? -1 : MidiLengthMs(bytes);
        if (midiLength < 0) throw EOrvaneError(CannotPlay(fileName) + "it is not a valid MIDI file.");
    }

    std::string reason;
    if (type != MUS_NONE) {
        TMusicPtr music = LoadSdlMusic(DescriptorPath(file.Get()), type, reason);
        if (music) return std::make_unique<TSdlSource>(fileName, std::move(file), type, std::move(music), midiLength);
        // MIDI stops here, while another type that the mixer refuses gets a second try with
        // FFmpeg.
        if (type == MUS_MID) {
            if (!Mix_GetSoundFonts()) reason = "no General MIDI sound font is installed";
            throw EOrvaneError(CannotPlay(fileName) + reason + ".");
        }
    }
    try {
        return std::make_unique<TDecodedSource>(fileName, std::move(file), device.Frequency(), device.Channels());
    } catch (const EOrvaneError&) {
        // When both decoders refuse a file, the mixer's reason is the one reported, as it comes
        // from the decoder for the recognised type.
        if (reason.empty()) throw;
        throw EOrvaneError(CannotPlay(fileName) + reason + ".");
    }
}

}  // namespace

bool IsMusicFile(const std::string& path) {
    const std::string head = ReadFileHead(path, 64);
    // ASF needs its own test here because SniffType gives MUS_NONE for it.
    return SniffType(head) != MUS_NONE || IsAsf(head);
}

TMusicPlayer::TMusicPlayer(TMainThreadPoster poster)
    : FPoster(std::move(poster)), FAlive(std::make_shared<TMusicPlayer*>(this)) {}

TMusicPlayer::~TMusicPlayer() {
    // First of all, so that notices already posted find no player from here on.
    FAlive.reset();
    Close();
}

void TMusicPlayer::Open(const std::string& fileName) {
    Close();
    auto device = std::make_unique<TAudioDevice>();
    if (!device->IsOpen()) throw EOrvaneError(CannotPlay(fileName) + device->Error());
    // The device share stays local until the source has opened. If that throws, the share is
    // dropped and the player stays closed.
    FSource = OpenSource(fileName, *device);
    FDevice = std::move(device);
    FFileName = fileName;
    FState = TState::Stopped;
}

void TMusicPlayer::Play() {
    if (FState == TState::Closed) throw EOrvaneError("No music file is open.");
    if (FState == TState::Paused && MusicStream::Holds(FTicket)) {
        Resume();
        return;
    }
    if (IsPlaying()) return;
    // Reached when stopped, when the track has ended but its notice has not yet run, or when
    // another player took the stream. The state is set to Stopped before Start, so a throw there
    // leaves the player stopped, not playing.
    MusicStream::Halt(FTicket);
    FState = TState::Stopped;
    FEnded = false;
    // A new number for each play makes a notice still queued from an earlier one fail the check in
    // TrackEnded.
    const uint64_t playId = ++FPlayId;
    TMainThreadPoster poster = FPoster;
    std::weak_ptr<TMusicPlayer*> alive = FAlive;
    // Captures copies and a weak reference, not the player itself, since the end can come on the
    // audio thread. The reference is locked only inside the posted call, on the main thread, where
    // the player is also destroyed.
    FTicket = FSource->Start([poster, alive, playId] {
        if (!poster) return;
        poster([alive, playId] {
            if (auto self = alive.lock()) (*self)->TrackEnded(playId);
        });
    });
    FState = TState::Playing;
}

void TMusicPlayer::TrackEnded(uint64_t playId) {
    if (playId != FPlayId || FState != TState::Playing) return;
    MusicStream::Halt(FTicket);
    FState = TState::Stopped;
    FEnded = true;
    if (!Notify) return;
    // Cleared before the handler runs, so the handler can set it again for a next track.
    Notify = false;
    // A copy: the handler may replace OnNotify or free this player.
    if (auto handler = OnNotify) handler();
}

void TMusicPlayer::Pause() {
    if (!IsPlaying()) return;
    FSource->Pause(FTicket);
    FState = TState::Paused;
}

void TMusicPlayer::Resume() {
    if (FState != TState::Paused) return;
    if (!MusicStream::Holds(FTicket)) {
        FState = TState::Stopped;  // another player took the music stream
        return;
    }
    FSource->Resume(FTicket);
    FState = TState::Playing;
}

void TMusicPlayer::Stop() {
    if (FState == TState::Playing || FState == TState::Paused) {
        MusicStream::Halt(FTicket);
        FState = TState::Stopped;
    }
    // Also after a track that ended by itself, so that Position goes back to 0.
    FEnded = false;
}

void TMusicPlayer::Close() {
    Stop();
    // The source goes before the device share, because its music must be freed while the mixer is
    // still open.
    FSource.reset();
    FDevice.reset();
    FFileName.clear();
    FState = TState::Closed;
}

bool TMusicPlayer::IsOpen() const { return FState != TState::Closed; }

bool TMusicPlayer::IsPlaying() const {
    // Between the track's end and its posted notice FState still says Playing; asking Ended closes
    // that gap, so Pause does nothing then and Play starts anew.
    return FState == TState::Playing && MusicStream::Holds(FTicket) && !MusicStream::Ended(FTicket);
}

bool TMusicPlayer::IsPaused() const { return FState == TState::Paused && MusicStream::Holds(FTicket); }

int64_t TMusicPlayer::Position() const {
    if (!FSource) return 0;
    const bool running = FState == TState::Playing || FState == TState::Paused;
    if (FEnded || (running && MusicStream::Ended(FTicket))) return Length();
    if (!running || !MusicStream::Holds(FTicket)) return 0;
    const int64_t position = FSource->PositionMs(), length = Length();
    // The time counted can run slightly past the end: 3040 with a length of 3000 gives 3000. A
    // length of 0 means unknown and sets no limit.
    return length > 0 ? std::min(position, length) : position;
}

int64_t TMusicPlayer::Length() const { return FSource ? FSource->LengthMs() : 0; }
