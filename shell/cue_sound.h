#pragma once

#include <QByteArray>

// How a cue's samples are written: interleaved, little-endian, as .wav files
// hold them and the sound server takes them.
enum class SampleEncoding { signed_16, signed_24, signed_32, float_32 };

// A cue's samples, ready for the sound server.
struct CueSound {
    SampleEncoding encoding = SampleEncoding::signed_16;
    int channels = 0;
    int sample_rate = 0;
    QByteArray samples;
};
