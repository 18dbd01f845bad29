// The .wav format helpers and the eight cue files our generator writes into
// the build tree before they are compiled into the game.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/wav_format.h"
#include "shell/sound_cues.h"

// Beside SoundCue, outside the unnamed namespace: GoogleTest finds a PrintTo only there.
void PrintTo(SoundCue cue, std::ostream* out) { *out << cue_file_name(cue); }

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends v in little-endian order, low byte first, as RIFF requires: 0x0000AC44 (44100) becomes
// 44 AC 00 00.
void put_u32(Bytes& b, std::uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        b.push_back(std::uint8_t(v >> s));
}

// Two-byte little-endian counterpart of put_u32, for the fmt fields that are 16 bits wide.
void put_u16(Bytes& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

// Copies exactly four characters and no terminator, so tag must have at least four, padded with
// spaces as in "fmt ".
void put_tag(Bytes& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(tag[i]));
}

// Builds a plain 24-byte fmt chunk: the 8-byte tag and size, then a 16-byte body. Byte rate and
// block align are derived rather than passed; for 44100 Hz, two channels and 16 bits they are
// 176400 and 4. With integer division, 4-bit mono gives a block align of 0.
Bytes fmt_chunk(int format, int channels, int rate, int bits)
{
    Bytes b;
    put_tag(b, "fmt ");
    put_u32(b, 16);
    put_u16(b, std::uint16_t(format));
    put_u16(b, std::uint16_t(channels));
    put_u32(b, std::uint32_t(rate));
    put_u32(b, std::uint32_t(rate * channels * bits / 8));
    put_u16(b, std::uint16_t(channels * bits / 8));
    put_u16(b, std::uint16_t(bits));
    return b;
}

// A WAVE_FORMAT_EXTENSIBLE fmt chunk whose SubFormat GUID names the plain
// format tag sub_format; the GUID's fixed part is taken as given.
Bytes extensible_fmt_chunk(int sub_format, int channels, int rate, int bits, std::uint16_t extension_size = 22,
                           const Bytes& guid_tail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA,
                                                     0x00, 0x38, 0x9B, 0x71})
{
    // Starts from the plain chunk under tag 0xFFFE and appends 24 extension bytes: size, valid
    // bits, mask, the two-byte sub format and the 14-byte tail, which makes 16 + 24 = 40 body
    // bytes.
    Bytes b = fmt_chunk(0xFFFE, channels, rate, bits);
    // Overwrites only the low byte of the size field, which held 16; enough because 40 fits in one
    // byte.
    b[4] = 40; // the chunk's size
    // extension_size only changes the declared size; the same 22 bytes follow it regardless, so a
    // smaller value makes the header contradict what is written.
    put_u16(b, extension_size);
    put_u16(b, std::uint16_t(bits)); // valid bits
    put_u32(b, 0);                   // channel mask
    put_u16(b, std::uint16_t(sub_format));
    b.insert(b.end(), guid_tail.begin(), guid_tail.end());
    return b;
}

// Declared size and bytes present are independent so cases can lie: ("data", 1000, 6) claims more
// than the file holds, and ("LIST", 3, 4) stores a padding byte after an odd size. The 0x11 filler
// is non-zero sample data.
Bytes chunk(const char* tag, std::uint32_t size, std::size_t present)
{
    Bytes b;
    put_tag(b, tag);
    put_u32(b, size);
    b.resize(b.size() + present, 0x11);
    return b;
}

// The RIFF size counts the form tag plus every chunk, hence 4 + body: a 24-byte fmt and a 16-byte
// data chunk give 44.
Bytes riff(const std::vector<Bytes>& chunks, const char* form = "WAVE")
{
    Bytes body;
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    put_tag(b, "RIFF");
    put_u32(b, std::uint32_t(4 + body.size()));
    put_tag(b, form);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

TEST(WavFormat, EncodedFileReadsBack)
{
    // Five samples at two bytes each give the 10 data bytes expected below, including both int16
    // extremes.
    const std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768};
    const Bytes file = encode_wav_pcm16_mono(samples, 22050);
    const auto info = read_wav_info(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, 1);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->sample_rate, 22050);
    EXPECT_EQ(info->bits_per_sample, 16);
    EXPECT_EQ(info->data_size, 10u);
    // 44 is the header length with only the RIFF, fmt and data chunks, so nothing else may be
    // written.
    EXPECT_EQ(file.size(), 44u + 10u);
    // Little-endian samples right after the header.
    EXPECT_EQ(file[info->data_offset + 6], 0xFF);
    // Sample 3 is 32767 = 0x7FFF, stored at data bytes 6 and 7, low byte first.
    EXPECT_EQ(file[info->data_offset + 7], 0x7F);
}

// name becomes the test's name through the instantiation's naming lambda; playable is the expected
// result of read_wav_info.
struct HeaderCase {
    const char* name;
    Bytes file;
    bool playable;
};

// Printing only the name keeps failure messages from dumping the whole byte vector.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class WavHeader : public ::testing::TestWithParam<HeaderCase> {};

// Only success or failure is compared; the decoded fields are not checked for these cases.
TEST_P(WavHeader, IsPlayableOnlyWhenDecodable)
{
    EXPECT_EQ(read_wav_info(GetParam().file).has_value(), GetParam().playable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavHeader,
    ::testing::Values(
        HeaderCase{"pcm16_stereo", riff({fmt_chunk(1, 2, 44100, 16), chunk("data", 8, 8)}), true},
        HeaderCase{"pcm8_mono", riff({fmt_chunk(1, 1, 11025, 8), chunk("data", 4, 4)}), true},
        HeaderCase{"pcm24", riff({fmt_chunk(1, 1, 22050, 24), chunk("data", 6, 6)}), true},
        HeaderCase{"float32", riff({fmt_chunk(3, 1, 44100, 32), chunk("data", 8, 8)}), true},
        HeaderCase{"float64", riff({fmt_chunk(3, 1, 44100, 64), chunk("data", 8, 8)}), false},
        HeaderCase{"float16", riff({fmt_chunk(3, 1, 44100, 16), chunk("data", 8, 8)}), false},
        // What audio editors write for 24-bit, float and multichannel files.
        HeaderCase{"extensible_pcm24", riff({extensible_fmt_chunk(1, 2, 48000, 24), chunk("data", 12, 12)}), true},
        HeaderCase{"extensible_pcm16_six_channels", riff({extensible_fmt_chunk(1, 6, 48000, 16), chunk("data", 12, 12)}), true},
        HeaderCase{"extensible_float32", riff({extensible_fmt_chunk(3, 2, 44100, 32), chunk("data", 8, 8)}), true},
        HeaderCase{"extensible_float64", riff({extensible_fmt_chunk(3, 1, 44100, 64), chunk("data", 8, 8)}), false},
        HeaderCase{"extensible_adpcm", riff({extensible_fmt_chunk(2, 1, 22050, 4), chunk("data", 4, 4)}), false},
        HeaderCase{"extensible_of_another_guid_family",
                   riff({extensible_fmt_chunk(1, 1, 22050, 16, 22, Bytes(14, 0x42)), chunk("data", 4, 4)}), false},
        HeaderCase{"extensible_extension_too_short", riff({extensible_fmt_chunk(1, 1, 22050, 16, 10), chunk("data", 4, 4)}),
                   false},
        // The tag alone, without the extension that says what the samples are.
        HeaderCase{"extensible_without_its_extension", riff({fmt_chunk(0xFFFE, 1, 44100, 16), chunk("data", 8, 8)}),
                   false},
        // Odd-sized chunks are padded: a reader that forgets it misses the data.
        HeaderCase{"odd_list_chunk_before_data",
                   riff({fmt_chunk(1, 1, 22050, 16), chunk("LIST", 3, 4), chunk("data", 4, 4)}), true},
        // A broken download: its cue would stop short.
        HeaderCase{"data_cut_short", riff({fmt_chunk(1, 1, 22050, 16), chunk("data", 1000, 6)}), false},
        HeaderCase{"empty_file", Bytes{}, false},
        HeaderCase{"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, false},
        HeaderCase{"riff_avi", riff({fmt_chunk(1, 1, 22050, 16), chunk("data", 4, 4)}, "AVI "), false},
        HeaderCase{"no_fmt", riff({chunk("data", 4, 4)}), false},
        HeaderCase{"no_data", riff({fmt_chunk(1, 1, 22050, 16)}), false},
        HeaderCase{"empty_data", riff({fmt_chunk(1, 1, 22050, 16), chunk("data", 0, 0)}), false},
        HeaderCase{"adpcm", riff({fmt_chunk(2, 1, 22050, 4), chunk("data", 4, 4)}), false},
        HeaderCase{"twelve_bit", riff({fmt_chunk(1, 1, 22050, 12), chunk("data", 4, 4)}), false},
        HeaderCase{"no_channels", riff({fmt_chunk(1, 0, 22050, 16), chunk("data", 4, 4)}), false},
        HeaderCase{"fmt_cut_short", [] {
                       // Removing 6 bytes from the tail of the only chunk leaves a fmt chunk that
                       // declares 16 body bytes but holds 10, while the RIFF size still counts the
                       // removed bytes.
                       Bytes b = riff({fmt_chunk(1, 1, 22050, 16)});
                       b.resize(b.size() - 6);
                       return b;
                   }(),
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// An unopenable file yields an empty vector instead of throwing, which the cue tests check with
// the path in the message.
Bytes read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class GeneratedCue : public ::testing::TestWithParam<SoundCue> {
protected:
    // DIGITROAD_SOUND_DIR must be a string literal from the build; it is joined to "/" at compile
    // time.
    std::string path() const { return std::string(DIGITROAD_SOUND_DIR "/") + cue_file_name(GetParam()); }
};

TEST_P(GeneratedCue, IsShortSixteenBitMonoPcm)
{
    const Bytes file = read_file(path());
    ASSERT_FALSE(file.empty()) << path();
    const auto info = read_wav_info(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, 1);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->bits_per_sample, 16);
    EXPECT_TRUE(info->sample_rate == 22050 || info->sample_rate == 44100) << info->sample_rate;
    // The whole file is the header and the samples, nothing cut off.
    EXPECT_EQ(info->data_offset + info->data_size, file.size());
    // Duration comes from the header, so these bounds hold each cue to between a tenth of a second
    // and two seconds.
    EXPECT_GT(info->duration_seconds(), 0.1);
    EXPECT_LT(info->duration_seconds(), 2.0);
}

TEST_P(GeneratedCue, IsAudibleWithoutClipping)
{
    const Bytes file = read_file(path());
    const auto info = read_wav_info(file);
    ASSERT_TRUE(info);
    double sum_of_squares = 0;
    int peak = 0;
    // The count of 16-bit samples; an odd final byte would be ignored. Nothing in this test checks
    // the format, and it relies on the test above for that.
    const std::size_t count = info->data_size / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = info->data_offset + 2 * i;
        // Joins the two bytes little-endian and sign-extends through int16_t: bytes 00 80 give
        // -32768.
        const int sample = std::int16_t(file[at] | file[at + 1] << 8);
        sum_of_squares += double(sample) * sample;
        peak = std::max(peak, std::abs(sample));
    }
    // RMS as a fraction of full scale: a constant amplitude of 3277 gives about 0.1.
    const double rms = std::sqrt(sum_of_squares / double(count)) / 32768.0;
    EXPECT_GT(rms, 0.03) << "too quiet to hear over a game";
    // The peak must reach about half of full scale.
    EXPECT_GT(peak, 16000);
    // Reaching 32767 counts as clipping, and a sample of -32768 gives an absolute value of 32768,
    // which also fails.
    EXPECT_LT(peak, 32767) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(Cues, GeneratedCue, ::testing::ValuesIn(all_sound_cues),
                         [](const auto& info) {
                             std::string name = cue_file_name(info.param);
                             // The test name is the file name cut at its first dot, which keeps
                             // only the characters a parameterized test name may use.
                             name.erase(name.find('.'));
                             return name;
                         });

// A generator that writes one sound under every name passes each file's own checks.
TEST(GeneratedCues, AreEightDifferentSounds)
{
    // A set of whole byte vectors merges files with identical contents.
    std::set<Bytes> contents;
    for (SoundCue cue : all_sound_cues)
        contents.insert(read_file(std::string(DIGITROAD_SOUND_DIR "/") + cue_file_name(cue)));
    // The size equals the number of cues only when every file differs from every other.
    EXPECT_EQ(contents.size(), std::size(all_sound_cues));
}

} // namespace
