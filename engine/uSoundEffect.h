// The eight sound channels a playing window uses for its project's sound
// slots. Without a sound device it falls back to the simple sound player,
// which can play only the first sound.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAudioChannel;

// Channel volume in hundredths of a decibel for a volume in percent:
// 0 % is -40 dB, 80 % is -8 dB, 100 % is 0 dB.
int32_t PercentToHundredthsDb(int32_t percent);

class TSoundEffect {
public:
    static constexpr int kChannelCount = 8;
    static constexpr uint8_t kModeChannels = 0;
    static constexpr uint8_t kModeFallback = 2;
    static constexpr uint8_t kModeCreating = 3;

    // Sets up the eight channels; when any of them cannot be set up (no
    // sound device), the simple sound player is used instead. Never throws.
    // openDevice false behaves as a machine without a sound device.
    explicit TSoundEffect(bool openDevice = true);
    virtual ~TSoundEffect();
    TSoundEffect(const TSoundEffect&) = delete;
    TSoundEffect& operator=(const TSoundEffect&) = delete;

    // Appends the file and, with channels, loads it into the next channel.
    // A file that cannot be loaded throws after its name was appended, so
    // the next sound still goes to the next channel.
    virtual void AddSound(const std::string& fileName);
    // Plays the sound at Index (0 .. count - 1), looped when asked; other
    // indexes do nothing. In fall-back mode only index 0 plays.
    virtual void Play(int32_t index, bool loop);
    // Loads the file into channel 0 and plays it once; the list of sounds is
    // not touched. Nothing happens in fall-back mode.
    void PlayFile(const std::string& fileName);
    // Empties the list; the next AddSound loads channel 0 again.
    void Clear();
    // Volume in percent for the next Play or PlayFile.
    void SetVolume(int32_t percent) { FVolume = percent; }
    void StopAll();

    uint8_t Mode() const { return FMode; }
    int32_t Volume() const { return FVolume; }
    const std::vector<std::string>& FileNames() const { return FFileNames; }
    // True while the channel plays (always false in fall-back mode).
    bool IsChannelPlaying(int32_t index) const;

private:
    std::array<std::unique_ptr<TAudioChannel>, kChannelCount> FChannels;
    std::vector<std::string> FFileNames;
    uint8_t FMode = kModeCreating;
    int32_t FVolume = 80;
};
