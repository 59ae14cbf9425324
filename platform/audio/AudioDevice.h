// A share of the program's audio device (its TAudioSystem), used by the
// sound channels, the simple sound player and the music player alike.
#pragma once

#include <string>

class TAudioSystem;

// The first share opens the device, the last one closes it. A share that
// cannot open the device (no sound card, no driver, no audio system) never
// throws: IsOpen is false and Error says why. Shares are made and dropped on
// the main thread, while the audio system lives.
class TAudioDevice {
public:
    TAudioDevice();
    ~TAudioDevice();
    TAudioDevice(const TAudioDevice&) = delete;
    TAudioDevice& operator=(const TAudioDevice&) = delete;

    bool IsOpen() const { return FOpen; }
    const std::string& Error() const { return FError; }

    // Output format of the open device (16-bit signed samples).
    int Frequency() const;
    int Channels() const;

    // Reserves one mixer channel for the caller's own use; -1 when every
    // channel is taken. ReleaseChannel halts it and gives it back.
    int ReserveChannel();
    void ReleaseChannel(int channel);

private:
    // Open, and its system still the program's.
    bool Live() const;

    TAudioSystem* FSystem = nullptr;
    bool FOpen = false;
    std::string FError;
};
