// The default music: a short, calm piece for the screensaver player (a
// soft pad, a plucked arpeggio, a bass line and a bell-like melody over
// twelve bars in D major, with a little room reverb), synthesised here.
#pragma once

#include "SoundSynth.h"

// The whole piece, about 42 seconds of stereo at kSampleRate.
TAudio ComposeSampleMusic();
