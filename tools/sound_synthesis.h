#pragma once

// The game's eight sound cues, synthesised from oscillators, envelopes and
// filtered noise. The generator writes them as the built-in .wav files; the
// random parts (crowd, applause) come from a fixed seed, so every build makes
// the same files.

#include <cstdint>
#include <vector>

#include "shell/sound_cues.h"

inline constexpr int cue_sample_rate = 22050;

// 16-bit mono samples at cue_sample_rate.
std::vector<std::int16_t> synthesize_cue(SoundCue cue);
