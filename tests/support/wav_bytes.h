#pragma once

// A .wav file of any PCM layout, written byte by byte for the tests.

#include <QByteArray>

#include <cstdint>

namespace test_support {

// format 1 is PCM; 3 (float) is one the player does not take.
inline QByteArray wav_bytes(const QByteArray& samples, int channels, int rate, int bits, int format = 1)
{
    QByteArray out;
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char(value >> (8 * i)));
    };
    out += "RIFF";
    put(std::uint32_t(36 + samples.size()), 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(std::uint32_t(format), 2);
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(rate), 4);
    put(std::uint32_t(rate * channels * bits / 8), 4);
    put(std::uint32_t(channels * bits / 8), 2);
    put(std::uint32_t(bits), 2);
    out += "data";
    put(std::uint32_t(samples.size()), 4);
    return out + samples;
}

} // namespace test_support
