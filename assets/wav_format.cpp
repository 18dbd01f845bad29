#include "assets/wav_format.h"

#include <cstring>
#include <string_view>

namespace {

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

bool tag_is(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag)
{
    return std::memcmp(bytes.data() + at, tag.data(), 4) == 0;
}

void put_tag(std::vector<std::uint8_t>& out, std::string_view tag)
{
    out.insert(out.end(), tag.begin(), tag.begin() + 4);
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

constexpr int wave_format_extensible = 0xFFFE;

// A WAVE_FORMAT_EXTENSIBLE fmt chunk: the plain 16 bytes, the size of the
// extension (22 bytes: valid bits, channel mask and the SubFormat GUID, whose
// first two bytes are a plain format tag and whose other fourteen are fixed).
// The samples are played as their container's size says; valid bits below
// it are the top ones, and the channels are laid out in the server's order.
constexpr std::uint16_t extension_size = 22;
constexpr std::size_t extensible_fmt_size = 16 + 2 + extension_size;
constexpr std::uint8_t sub_format_tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The format an extensible fmt chunk's SubFormat names; 0 for one it does not.
int sub_format(std::span<const std::uint8_t> file, std::size_t body, std::uint32_t size)
{
    if (size < extensible_fmt_size || body + extensible_fmt_size > file.size() ||
        read_u16(file, body + 16) < extension_size)
        return 0;
    if (std::memcmp(file.data() + body + 26, sub_format_tail, sizeof sub_format_tail) != 0)
        return 0;
    return read_u16(file, body + 24);
}

// What the sound player decodes: integer PCM of 8 to 32 bits or 32-bit
// float, of any channel count.
bool decodable(const WavInfo& info)
{
    if (info.channels < 1 || info.sample_rate < 1)
        return false;
    if (info.format == wav_float)
        return info.bits_per_sample == 32;
    return info.format == wav_pcm && (info.bits_per_sample == 8 || info.bits_per_sample == 16 ||
                                      info.bits_per_sample == 24 || info.bits_per_sample == 32);
}

} // namespace

double WavInfo::duration_seconds() const
{
    const int frame_bytes = channels * bits_per_sample / 8;
    if (frame_bytes <= 0 || sample_rate <= 0)
        return 0.0;
    return double(data_size / std::uint32_t(frame_bytes)) / sample_rate;
}

std::optional<WavInfo> read_wav_info(std::span<const std::uint8_t> file)
{
    if (file.size() < 12 || !tag_is(file, 0, "RIFF") || !tag_is(file, 8, "WAVE"))
        return std::nullopt;

    WavInfo info;
    bool have_format = false;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::uint32_t size = read_u32(file, at + 4);
        const std::size_t body = at + 8;
        if (tag_is(file, at, "fmt ")) {
            if (size < 16 || body + 16 > file.size())
                return std::nullopt;
            info.format = read_u16(file, body);
            if (info.format == wave_format_extensible)
                info.format = sub_format(file, body, size);
            info.channels = read_u16(file, body + 2);
            info.sample_rate = int(read_u32(file, body + 4));
            info.bits_per_sample = read_u16(file, body + 14);
            have_format = true;
        } else if (tag_is(file, at, "data")) {
            // A file whose samples are cut short (a broken download) is
            // not taken for a cue that would stop short.
            if (!have_format || size == 0 || body + size > file.size() || !decodable(info))
                return std::nullopt;
            info.data_offset = std::uint32_t(body);
            info.data_size = size;
            return info;
        }
        // Chunks are padded to an even length.
        at = body + std::size_t(size) + (size & 1);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> encode_wav_pcm16_mono(std::span<const std::int16_t> samples,
                                                int sample_rate)
{
    const auto data_bytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, 1); // mono
    put_u32(out, std::uint32_t(sample_rate));
    put_u32(out, std::uint32_t(sample_rate) * 2); // bytes per second
    put_u16(out, 2);                              // bytes per frame
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (std::int16_t s : samples)
        put_u16(out, std::uint16_t(s));
    return out;
}
