// The desktop sound player without a sound device: which file a cue plays,
// the built-in copies, the .wav layouts it decodes, and a quiet terminal.
// What is heard is checked through a real sound server in sound_server_tests.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "assets/wav_format.h"
#include "shell/wav_sound_player.h"
#include "support/wav_bytes.h"

namespace {

using namespace test_support;

QByteArray valid_wav()
{
    std::vector<std::int16_t> samples(2205);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t((i % 50) * 400 - 10000);
    const auto bytes = encode_wav_pcm16_mono(samples, 22050);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

struct SourceCase {
    const char* name;
    std::function<void(const QDir&)> prepare; // puts (or not) "pop.wav" into the directory
    bool from_working_directory;
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class CueSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(CueSource, PrefersAPlayableWorkingDirectoryFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir working(dir.path());
    GetParam().prepare(working);

    const QUrl source = cue_source(SoundCue::buzz_in, working);
    if (GetParam().from_working_directory)
        EXPECT_EQ(source, QUrl::fromLocalFile(working.absoluteFilePath("pop.wav")));
    else
        EXPECT_EQ(source, QUrl("qrc:/sounds/pop.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CueSource,
    ::testing::Values(
        SourceCase{"file_present", [](const QDir& d) { write(d.filePath("pop.wav"), valid_wav()); }, true},
        SourceCase{"file_missing", [](const QDir&) {}, false},
        SourceCase{"other_cue_present", [](const QDir& d) { write(d.filePath("tada.wav"), valid_wav()); }, false},
        // The name is matched exactly, as the game always spelled it.
        SourceCase{"name_in_other_case", [](const QDir& d) { write(d.filePath("POP.WAV"), valid_wav()); }, false},
        SourceCase{"empty_file", [](const QDir& d) { write(d.filePath("pop.wav"), {}); }, false},
        SourceCase{"corrupt_file", [](const QDir& d) { write(d.filePath("pop.wav"), "not a sound at all"); }, false},
        SourceCase{"header_only", [](const QDir& d) { write(d.filePath("pop.wav"), valid_wav().left(40)); }, false},
        // A cut-off download: the built-in copy plays rather than a cue that stops short.
        SourceCase{"samples_cut_short", [](const QDir& d) { write(d.filePath("pop.wav"), valid_wav().chopped(100)); }, false},
        SourceCase{"directory_of_that_name", [](const QDir& d) { d.mkdir("pop.wav"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltInCues, EveryCueIsCompiledInAsAWav)
{
    for (SoundCue cue : all_sound_cues) {
        const QUrl url = built_in_cue_source(cue);
        QFile file(":" + url.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << url.toString().toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(read_wav_info(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                            std::size_t(bytes.size()))))
            << url.toString().toStdString();
    }
}

TEST(WavSoundPlayer, TakesEachCueFromItsSourceUpFront)
{
    QTemporaryDir dir;
    write(QDir(dir.path()).filePath("m_error.wav"), valid_wav());
    write(QDir(dir.path()).filePath("tada.wav"), "not a sound at all");
    WavSoundPlayer player{QDir(dir.path())};

    EXPECT_EQ(player.current_source(SoundCue::wrong_answer),
              QUrl::fromLocalFile(QDir(dir.path()).absoluteFilePath("m_error.wav")));
    EXPECT_EQ(player.current_source(SoundCue::right_answer), QUrl("qrc:/sounds/tada.wav"));
    EXPECT_EQ(player.current_source(SoundCue::buzz_in), QUrl("qrc:/sounds/pop.wav"));
    // Read up front: a file changed afterwards is not looked at again.
    QFile::remove(QDir(dir.path()).filePath("m_error.wav"));
    EXPECT_EQ(player.current_source(SoundCue::wrong_answer),
              QUrl::fromLocalFile(QDir(dir.path()).absoluteFilePath("m_error.wav")));
}

TEST(WavSoundPlayer, WithoutASoundDeviceEveryCueReturnsAtOnceLeavingNothingBehind)
{
    QTemporaryDir dir;
    WavSoundPlayer player{QDir(dir.path())};
    // Each call timed alone, and the middle one judged: a machine busy with
    // other work may hold up a few calls for any time, but not most of them
    // by 50 ms. A play that waited for the missing server would.
    std::vector<qint64> calls_ns;
    QElapsedTimer timer;
    for (int round = 0; round < 20; ++round) {
        for (SoundCue cue : all_sound_cues) {
            timer.start();
            player.play(cue);
            calls_ns.push_back(timer.nsecsElapsed());
        }
    }
    std::nth_element(calls_ns.begin(), calls_ns.begin() + calls_ns.size() / 2, calls_ns.end());
    EXPECT_LT(calls_ns[calls_ns.size() / 2], 50'000'000) << "a cue must not hold up the window thread";
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.streams_open() == 0; }, 30'000));
}

struct DecodeCase {
    const char* name;
    QByteArray file;
    bool decodes;
    SampleEncoding encoding = SampleEncoding::signed_16;
    int channels = 0;
    int rate = 0;
    QByteArray samples; // as handed to the device
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class DecodeCue : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCue, GivesTheDeviceSamplesItTakes)
{
    const DecodeCase& c = GetParam();
    const auto sound = decode_cue(c.file);
    ASSERT_EQ(sound.has_value(), c.decodes);
    if (!sound)
        return;
    EXPECT_EQ(sound->encoding, c.encoding);
    EXPECT_EQ(sound->channels, c.channels);
    EXPECT_EQ(sound->sample_rate, c.rate);
    EXPECT_EQ(sound->samples.toHex().toStdString(), c.samples.toHex().toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeCue,
    ::testing::Values(
        // Played as 16-bit samples, whose silence is zero.
        DecodeCase{"unsigned_8_bit", wav_bytes(QByteArray::fromHex("0080ff"), 1, 11025, 8), true,
                   SampleEncoding::signed_16, 1, 11025, QByteArray::fromHex("0080" "0000" "007f")},
        DecodeCase{"16_bit_stereo", wav_bytes(QByteArray::fromHex("01000200fffffeff"), 2, 44100, 16), true,
                   SampleEncoding::signed_16, 2, 44100, QByteArray::fromHex("01000200fffffeff")},
        DecodeCase{"24_bit", wav_bytes(QByteArray::fromHex("010203ffff7f"), 1, 48000, 24), true,
                   SampleEncoding::signed_24, 1, 48000, QByteArray::fromHex("010203ffff7f")},
        DecodeCase{"32_bit", wav_bytes(QByteArray::fromHex("0102030405060708"), 1, 8000, 32), true,
                   SampleEncoding::signed_32, 1, 8000, QByteArray::fromHex("0102030405060708")},
        DecodeCase{"float", wav_bytes(QByteArray::fromHex("0000803f000080bf"), 2, 22050, 32, wav_tag_float), true,
                   SampleEncoding::float_32, 2, 22050, QByteArray::fromHex("0000803f000080bf")},
        // What audio editors write for 24-bit and float files: the format is
        // the SubFormat's, so 32 bits are integers or floats by it alone.
        DecodeCase{"extensible_24_bit_stereo",
                   wav_bytes(QByteArray::fromHex("010203ffff7f"), 2, 96000, 24, wav_tag_pcm, wav_tag_pcm), true,
                   SampleEncoding::signed_24, 2, 96000, QByteArray::fromHex("010203ffff7f")},
        DecodeCase{"extensible_32_bit",
                   wav_bytes(QByteArray::fromHex("0000803f"), 1, 44100, 32, wav_tag_pcm, wav_tag_pcm), true,
                   SampleEncoding::signed_32, 1, 44100, QByteArray::fromHex("0000803f")},
        DecodeCase{"extensible_float",
                   wav_bytes(QByteArray::fromHex("0000803f"), 1, 44100, 32, wav_tag_pcm, wav_tag_float), true,
                   SampleEncoding::float_32, 1, 44100, QByteArray::fromHex("0000803f")},
        // A last frame cut short is left out rather than played as noise.
        DecodeCase{"part_of_a_frame_at_the_end", wav_bytes(QByteArray::fromHex("010002000300"), 2, 22050, 16),
                   true, SampleEncoding::signed_16, 2, 22050, QByteArray::fromHex("01000200")},
        DecodeCase{"less_than_a_frame", wav_bytes(QByteArray::fromHex("0100"), 2, 22050, 16), false, {}, 0, 0, {}},
        DecodeCase{"double_float_samples", wav_bytes(QByteArray::fromHex("000000000000f03f"), 1, 22050, 64, wav_tag_float),
                   false, {}, 0, 0, {}},
        DecodeCase{"not_a_wav", QByteArray("not a sound at all"), false, {}, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<QString> audio_warnings;

void capture_audio_warnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool multimedia = context.category && QLatin1String(context.category).startsWith(QLatin1String("qt.multimedia"));
    if (type == QtWarningMsg && (multimedia || message.contains(QLatin1String("audio device")) ||
                                 message.contains(QLatin1String("pa_context"))))
        audio_warnings.push_back(message);
}

// Regression: without an audio device every effect printed its own warning;
// a game without sound stays quiet in the terminal.
TEST(WavSoundPlayer, NoAudioWarnings)
{
    audio_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture_audio_warnings);
    {
        QTemporaryDir dir;
        WavSoundPlayer first{QDir(dir.path())};
        WavSoundPlayer second{QDir(dir.path())};
        for (SoundCue cue : all_sound_cues) {
            first.play(cue);
            second.play(cue);
        }
        QTest::qWait(200);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(audio_warnings.empty()) << audio_warnings.front().toStdString();
}

} // namespace
