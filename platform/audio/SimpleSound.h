// The process's simple sound player: one WAV at a time, played in the
// background, once or looped. A new sound stops the one playing before.
#pragma once

#include <string>

// Starts the WAV file in the background, looped when asked, after stopping
// whatever the simple sound player played. False when the file cannot be
// played (missing, not a WAV, no sound device); nothing is played then.
bool PlaySimpleSound(const std::string& fileName, bool loop);

// Stops the sound of the simple sound player, if any.
void StopSimpleSound();

// True while the simple sound player's sound is still playing.
bool SimpleSoundPlaying();
