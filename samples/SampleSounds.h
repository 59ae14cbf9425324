// The shared sounds of the sample projects: seamless ambience loops (lake,
// brook, waterfall, sea, wind, rain, crickets) and single calls (birds, a
// gull), all synthesised. Each is a 16-bit PCM WAV file.
#pragma once

#include "SoundSynth.h"

#include <string>
#include <vector>

struct TSampleSound {
    std::string FileName;  // bare name, as the projects' sound slots name it
    int Channels = 2;
    TAudio (*Make)() = nullptr;
};

// Every shared sound, "Bird1.wav" among them.
std::vector<TSampleSound> SampleSounds();

// Synthesises every shared sound and writes it into folder (which must
// exist), each file through a temporary file and a rename.
void WriteSampleSounds(const std::string& folder);
