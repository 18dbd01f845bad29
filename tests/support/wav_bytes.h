#pragma once

// A .wav file of any PCM or float layout, written byte by byte for the tests.

#include <QByteArray>

#include <cstdint>

namespace test_support {

// The format tags of a .wav file's fmt chunk.
inline constexpr int wav_tag_pcm = 1;
inline constexpr int wav_tag_float = 3;
inline constexpr int wav_tag_extensible = 0xFFFE;

// A fmt chunk of 16 bytes with the format tag; with a sub_format, the tag is
// WAVE_FORMAT_EXTENSIBLE and the chunk carries its 22 more bytes, with the
// SubFormat GUID of that plain tag.
inline QByteArray wav_bytes(const QByteArray& samples, int channels, int rate, int bits, int format = wav_tag_pcm,
                            int sub_format = 0)
{
    QByteArray out;
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char(value >> (8 * i)));
    };
    const int fmt_size = sub_format ? 40 : 16;
    out += "RIFF";
    put(std::uint32_t(20 + fmt_size + samples.size()), 4);
    out += "WAVEfmt ";
    put(std::uint32_t(fmt_size), 4);
    put(std::uint32_t(sub_format ? wav_tag_extensible : format), 2);
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(rate), 4);
    put(std::uint32_t(rate * channels * bits / 8), 4);
    put(std::uint32_t(channels * bits / 8), 2);
    put(std::uint32_t(bits), 2);
    if (sub_format) {
        put(22, 2);
        put(std::uint32_t(bits), 2); // valid bits
        put(channels == 2 ? 3 : 0, 4); // front left and right, or unsaid
        put(std::uint32_t(sub_format), 4);
        out += QByteArray::fromHex("000010008000" "00aa00389b71");
    }
    out += "data";
    put(std::uint32_t(samples.size()), 4);
    return out + samples;
}

} // namespace test_support
