#pragma once

// The little of the RIFF/WAVE format the game needs: writing 16-bit PCM mono
// files (the sound cue generator) and checking that a file in the working
// directory is a .wav that the player can decode before it is preferred over
// the built-in cue.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The sample formats read: integer PCM and IEEE float.
inline constexpr int wav_pcm = 1;
inline constexpr int wav_float = 3;

struct WavInfo {
    // wav_pcm or wav_float; for a WAVE_FORMAT_EXTENSIBLE file, the format its
    // SubFormat names.
    int format = 0;
    int channels = 0;
    int sample_rate = 0;
    int bits_per_sample = 0;
    std::uint32_t data_offset = 0; // where the samples start in the file
    std::uint32_t data_size = 0;   // bytes of samples

    double duration_seconds() const;
};

// The header of a .wav file that the sound player plays, with all its samples
// present: 8- to 32-bit integer PCM or 32-bit float, plain or in a
// WAVE_FORMAT_EXTENSIBLE header (as audio editors write 24-bit, float and
// multichannel files). Nothing for anything else (no RIFF/WAVE signature, no
// fmt or data chunk, another encoding, an empty or truncated data chunk).
std::optional<WavInfo> read_wav_info(std::span<const std::uint8_t> file);

// A complete 16-bit PCM mono .wav file holding the samples.
std::vector<std::uint8_t> encode_wav_pcm16_mono(std::span<const std::int16_t> samples,
                                                int sample_rate);
