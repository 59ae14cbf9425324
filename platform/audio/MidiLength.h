// Playing time of a Standard MIDI File, from its tempo map. The MIDI
// synthesiser reports no length of its own; the music player uses this for
// the track length and to refuse files that are not well-formed MIDI.
#pragma once

#include <cstdint>
#include <string>

// Milliseconds from the start to the last event of the longest track; -1
// when the bytes are not a well-formed Standard MIDI File.
int64_t MidiLengthMs(const std::string& bytes);
