// The desktop sound player: which file a cue plays, the built-in copies, and
// that cues start at once and cut each other off.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "assets/wav_format.h"
#include "shell/wav_sound_player.h"

namespace {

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
        // A cut-off download: QSoundEffect would keep "loading" it and the cue would never sound.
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

QSoundEffect* effect_playing_from(WavSoundPlayer& player, const QUrl& source)
{
    for (QSoundEffect* effect : player.findChildren<QSoundEffect*>())
        if (effect->source() == source)
            return effect;
    return nullptr;
}

bool all_loaded(WavSoundPlayer& player)
{
    for (QSoundEffect* effect : player.findChildren<QSoundEffect*>())
        if (effect->status() == QSoundEffect::Loading || effect->status() == QSoundEffect::Null)
            return false;
    return true;
}

TEST(WavSoundPlayer, LoadsEveryCueUpFrontFromItsSource)
{
    QTemporaryDir dir;
    write(QDir(dir.path()).filePath("m_error.wav"), valid_wav());
    WavSoundPlayer player{QDir(dir.path())};

    EXPECT_EQ(player.findChildren<QSoundEffect*>().size(), qsizetype(std::size(all_sound_cues)));
    EXPECT_EQ(player.current_source(SoundCue::wrong_answer),
              QUrl::fromLocalFile(QDir(dir.path()).absoluteFilePath("m_error.wav")));
    EXPECT_EQ(player.current_source(SoundCue::right_answer), QUrl("qrc:/sounds/tada.wav"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return all_loaded(player); }, 5000));
    for (QSoundEffect* effect : player.findChildren<QSoundEffect*>())
        EXPECT_EQ(effect->status(), QSoundEffect::Ready) << effect->source().toString().toStdString();
}

TEST(WavSoundPlayer, NewCueCutsOffThePlayingOne)
{
    QTemporaryDir dir;
    WavSoundPlayer player{QDir(dir.path())};
    ASSERT_TRUE(QTest::qWaitFor([&] { return all_loaded(player); }, 5000));
    QSoundEffect* cheer = effect_playing_from(player, built_in_cue_source(SoundCue::game_over));
    QSoundEffect* pop = effect_playing_from(player, built_in_cue_source(SoundCue::buzz_in));
    ASSERT_TRUE(cheer && pop);

    QElapsedTimer timer;
    timer.start();
    player.play(SoundCue::game_over);
    player.play(SoundCue::buzz_in);
    EXPECT_LT(timer.elapsed(), 100) << "a cue must not hold up the window thread";

    EXPECT_FALSE(cheer->isPlaying());
    EXPECT_TRUE(pop->isPlaying());
}

TEST(WavSoundPlayer, CueAskedForWhileLoadingPlaysOnceReady)
{
    QTemporaryDir dir;
    WavSoundPlayer player{QDir(dir.path())};
    player.play(SoundCue::promotion); // straight after construction: still loading
    QSoundEffect* sting = effect_playing_from(player, built_in_cue_source(SoundCue::promotion));
    ASSERT_TRUE(sting);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sting->isPlaying(); }, 5000));
}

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
        ASSERT_TRUE(QTest::qWaitFor([&] { return all_loaded(first) && all_loaded(second); }, 5000));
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
