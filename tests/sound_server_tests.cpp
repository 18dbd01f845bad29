// The cues through a real sound server, as a player hears them: a private
// PulseAudio daemon with a null sink plays what the game's own player asks
// for while the sink's monitor is recorded, and every play is looked for in
// the recording (its start, its length, its gaps). Skipped, with the reason,
// where no such daemon can run; tools/install-deps installs one.
//
// Regression: each cue sounded only for its first few plays in a run, and
// no cue was heard to its end.

#include <QAudioSink>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "assets/wav_format.h"
#include "shell/wav_sound_player.h"
#include "support/heard_plays.h"
#include "support/private_sound_server.h"
#include "support/wav_bytes.h"

namespace {

using namespace test_support;

// What a cue should sound like: the samples the test knows it holds.
struct KnownCue {
    double seconds = 0; // the whole file, silence included
    CueOutline outline;
};

using CueBook = std::map<SoundCue, KnownCue>;

KnownCue known(const std::vector<std::int16_t>& mono, int rate)
{
    return {double(mono.size()) / rate, outline_of(mono, rate)};
}

// The built-in cues are 16-bit mono at 22050 Hz.
std::vector<std::int16_t> built_in_samples(SoundCue cue)
{
    QFile file(QLatin1Char(':') + built_in_cue_source(cue).path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto info = read_wav_info(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    if (!info || info->bits_per_sample != 16 || info->channels != 1 || info->sample_rate != 22050)
        return {};
    std::vector<std::int16_t> samples(info->data_size / 2);
    std::memcpy(samples.data(), bytes.constData() + info->data_offset, samples.size() * 2);
    return samples;
}

CueBook built_in_cues()
{
    CueBook book;
    for (SoundCue cue : all_sound_cues)
        book[cue] = known(built_in_samples(cue), 22050);
    return book;
}

// A built-in cue rewritten as 24-bit stereo at 48 kHz; what it holds, as 16-bit mono.
std::vector<std::int16_t> write_24_bit_stereo(SoundCue cue, const QString& path)
{
    const auto from = built_in_samples(cue);
    const auto frames = std::size_t(double(from.size()) * 48000 / 22050);
    std::vector<std::int16_t> mono;
    QByteArray samples;
    for (std::size_t j = 0; j < frames; ++j) {
        const double at = double(j) * 22050 / 48000;
        const auto i = std::size_t(at);
        const double next = i + 1 < from.size() ? from[i + 1] : 0.0;
        const double value = from[i] + (at - double(i)) * (next - from[i]);
        const auto wide = std::int32_t(std::lround(value * 256));
        for (int channel = 0; channel < 2; ++channel)
            for (int byte = 0; byte < 3; ++byte)
                samples.append(char(wide >> (8 * byte)));
        mono.push_back(std::int16_t(std::lround(value)));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(wav_bytes(samples, 2, 48000, 24));
    return mono;
}

// A built-in cue rewritten as 8-bit mono at 11025 Hz; what it holds, as 16-bit mono.
std::vector<std::int16_t> write_8_bit_mono(SoundCue cue, const QString& path)
{
    const auto from = built_in_samples(cue);
    std::vector<std::int16_t> mono;
    QByteArray samples;
    for (std::size_t i = 0; i < from.size(); i += 2) {
        const int narrow = std::clamp(int(std::lround(from[i] / 256.0)), -128, 127);
        samples.append(char(narrow + 128));
        mono.push_back(std::int16_t(narrow * 256));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(wav_bytes(samples, 1, 11025, 8));
    return mono;
}

struct Step {
    SoundCue cue;
    double at;                    // seconds after the first play
    std::optional<PlayKind> kind; // nothing: cut off at once, not looked for
};

struct Scenario {
    std::string name;
    // Puts cue files into the working directory and says what they hold.
    std::function<void(const QDir&, CueBook&)> prepare;
    std::function<std::vector<Step>(const CueBook&)> steps;
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

// Game spacing leaves half a second between one cue's end and the next;
// back to back leaves a tenth.
constexpr double game_pause = 0.5;
constexpr double back_to_back_pause = 0.1;
constexpr int plays_in_a_row = 8;

Scenario in_a_row(SoundCue cue)
{
    std::string name = cue_file_name(cue);
    name = name.substr(0, name.find('.')) + "_in_a_row";
    return {name, nullptr, [cue](const CueBook& book) {
                std::vector<Step> steps;
                double at = 0;
                for (double pause : {game_pause, back_to_back_pause}) {
                    for (int i = 0; i < plays_in_a_row; ++i) {
                        steps.push_back({cue, at, PlayKind::whole});
                        at += book.at(cue).seconds + pause;
                    }
                }
                return steps;
            }};
}

// Ten problems on the level-1 screen: the start button's click cut off at
// once by the new problem, an answer a second later (now and then a wrong
// one), and the game-over cheer.
std::vector<Step> level_one_game(const CueBook& book)
{
    std::vector<Step> steps;
    double at = 0;
    for (int problem = 1; problem <= 10; ++problem) {
        steps.push_back({SoundCue::click, at, std::nullopt});
        steps.push_back({SoundCue::new_problem, at, PlayKind::whole});
        at += 1.0;
        const SoundCue answer = problem % 4 == 3 ? SoundCue::wrong_answer : SoundCue::right_answer;
        steps.push_back({answer, at, PlayKind::whole});
        at += book.at(answer).seconds + 0.6;
    }
    steps.push_back({SoundCue::game_over, at, PlayKind::whole});
    return steps;
}

// A long cue cut off by a short one half a second in: the long one stops, the
// short one is heard whole.
std::vector<Step> cut_off_by_a_new_cue(const CueBook& book)
{
    std::vector<Step> steps;
    double at = 0;
    for (int i = 0; i < 6; ++i) {
        steps.push_back({SoundCue::game_over, at, PlayKind::cut});
        steps.push_back({SoundCue::new_problem, at + 0.5, PlayKind::whole});
        at += 0.5 + book.at(SoundCue::new_problem).seconds + game_pause;
    }
    return steps;
}

// Files in the working directory, in other formats than the built-in cues.
void other_formats_in_working_directory(const QDir& folder, CueBook& book)
{
    book[SoundCue::right_answer] = known(write_24_bit_stereo(SoundCue::right_answer, folder.filePath("tada.wav")), 48000);
    book[SoundCue::wrong_answer] = known(write_8_bit_mono(SoundCue::wrong_answer, folder.filePath("m_error.wav")), 11025);
}

std::vector<Step> answers_in_turn(const CueBook& book)
{
    std::vector<Step> steps;
    double at = 0;
    for (int i = 0; i < 10; ++i) {
        const SoundCue cue = i % 2 == 0 ? SoundCue::right_answer : SoundCue::wrong_answer;
        steps.push_back({cue, at, PlayKind::whole});
        at += book.at(cue).seconds + game_pause;
    }
    return steps;
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> all;
    for (SoundCue cue : all_sound_cues)
        all.push_back(in_a_row(cue));
    all.push_back({"level_one_game", nullptr, level_one_game});
    all.push_back({"cut_off_by_a_new_cue", nullptr, cut_off_by_a_new_cue});
    all.push_back({"working_directory_files", other_formats_in_working_directory, answers_in_turn});
    return all;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double largest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Plays asked, found and whole per cue (of those due whole: not come so late
// that the next play cut them off), with latency and the tail missing, in ms.
std::string figures(const std::vector<AskedPlay>& asked, const std::vector<HeardPlay>& heard)
{
    struct Tally {
        int asked = 0, found = 0, to_be_whole = 0, whole = 0;
        std::vector<double> latency, missing;
    };
    std::map<std::string, Tally> tallies;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        Tally& t = tallies[asked[i].cue];
        ++t.asked;
        if (heard[i].found) {
            ++t.found;
            t.latency.push_back(heard[i].latency * 1000);
        }
        if (asked[i].kind != PlayKind::cut && !heard[i].cut_by_next) {
            ++t.to_be_whole;
            t.whole += heard[i].whole;
            if (heard[i].found)
                t.missing.push_back(heard[i].missing * 1000);
        }
    }
    std::ostringstream out;
    out << std::fixed << std::setprecision(0)
        << "cue            asked found whole  latency ms med/max  tail missing ms med/max\n";
    for (const auto& [cue, t] : tallies)
        out << std::left << std::setw(14) << cue << std::right << std::setw(6) << t.asked << std::setw(6)
            << t.found << std::setw(3) << t.whole << '/' << std::setw(2) << t.to_be_whole << std::setw(12)
            << median(t.latency) << " / " << std::setw(3) << largest(t.latency) << std::setw(16)
            << median(t.missing) << " / " << std::setw(3) << largest(t.missing) << '\n';
    return out.str();
}

class RealSoundServer : public ::testing::TestWithParam<Scenario> {
protected:
    static void SetUpTestSuite() { server_ = PrivateSoundServer::start(why_not_); }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        if (!server_)
            GTEST_SKIP() << "no sound server on this machine, cues not checked through one: "
                         << why_not_.toStdString();
    }

    static std::unique_ptr<PrivateSoundServer> server_;
    static QString why_not_;
};

std::unique_ptr<PrivateSoundServer> RealSoundServer::server_;
QString RealSoundServer::why_not_;

// Streams the player holds open on the server.
qsizetype streams_open(const WavSoundPlayer& player)
{
    const auto sinks = player.findChildren<QAudioSink*>();
    return std::count_if(sinks.begin(), sinks.end(),
                         [](const QAudioSink* sink) { return sink->state() != QAudio::StoppedState; });
}

void wait_until(double time)
{
    while (PrivateSoundServer::now() < time)
        QTest::qWait(std::max(1, int((time - PrivateSoundServer::now()) * 1000) - 1));
}

TEST_P(RealSoundServer, EveryPlayIsHeardWhole)
{
    const Scenario& scenario = GetParam();
    QTemporaryDir working;
    ASSERT_TRUE(working.isValid());
    CueBook book = built_in_cues();
    for (const auto& [cue, known_cue] : book)
        ASSERT_GT(known_cue.outline.length, 0.1) << cue_file_name(cue);
    if (scenario.prepare)
        scenario.prepare(QDir(working.path()), book);
    const std::vector<Step> steps = scenario.steps(book);

    QString trouble;
    ASSERT_TRUE(server_->start_recording(trouble)) << trouble.toStdString();
    QTest::qWait(300); // some silence before the first play

    WavSoundPlayer player{QDir(working.path())};
    std::vector<AskedPlay> asked;
    qsizetype most_streams_open = 0;
    std::vector<double> calls;
    const double first = PrivateSoundServer::now();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        wait_until(first + step.at);
        most_streams_open = std::max(most_streams_open, streams_open(player));
        const double asked_at = PrivateSoundServer::now();
        player.play(step.cue);
        calls.push_back(PrivateSoundServer::now() - asked_at);
        const bool cuts_one_off = i > 0 && steps[i - 1].at + book.at(steps[i - 1].cue).seconds > step.at;
        if (step.kind)
            asked.push_back({cue_file_name(step.cue), &book.at(step.cue).outline, asked_at, *step.kind, cuts_one_off});
    }
    wait_until(PrivateSoundServer::now() + book.at(steps.back().cue).seconds + 1.0);
    const Recording recording = server_->stop_recording(trouble);
    ASSERT_TRUE(trouble.isEmpty()) << trouble.toStdString();

    const std::vector<HeardPlay> heard = find_plays(recording, asked);
    const std::string table = figures(asked, heard);
    std::cout << scenario.name << " (" << recording.samples.size() / recording.sample_rate
              << " s recorded; calls to play " << std::lround(median(calls) * 1000) << " ms, at the most "
              << std::lround(largest(calls) * 1000) << " ms)\n"
              << table;

    std::vector<double> latencies;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const HeardPlay& play = heard[i];
        EXPECT_TRUE(play.found) << "play " << i + 1 << " of " << asked.size() << ", " << asked[i].cue
                                << ", not heard";
        if (play.found && asked[i].kind != PlayKind::cut && !play.cut_by_next) {
            EXPECT_TRUE(play.whole) << "play " << i + 1 << ", " << asked[i].cue << ": "
                                    << std::lround(play.missing * 1000) << " ms of its end missing, "
                                    << std::lround(play.coverage * 100) << " % of it heard";
        }
        if (play.found)
            latencies.push_back(play.latency);
    }
    // A cue comes no later than it did with one effect per cue (about 25 ms),
    // and asking for it holds up the window thread for a moment only. (Single
    // plays may take longer on a loaded machine.)
    EXPECT_LE(median(latencies), 0.06) << table;
    EXPECT_LE(median(calls), 0.05);
    // One stream at a time, and none left once every cue has been heard.
    EXPECT_LE(most_streams_open, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return streams_open(player) == 0; }, 3000));

    if (HasFailure()) {
        QByteArray samples(reinterpret_cast<const char*>(recording.samples.data()),
                           qsizetype(recording.samples.size() * 2));
        const QString kept = QDir::current().absoluteFilePath(
            QStringLiteral("sound_server_%1.wav").arg(QString::fromStdString(scenario.name)));
        QFile file(kept);
        if (file.open(QIODevice::WriteOnly) && file.write(wav_bytes(samples, 1, recording.sample_rate, 16)) > 0)
            std::cout << "what the server played is kept in " << kept.toStdString() << '\n';
    }
}

INSTANTIATE_TEST_SUITE_P(Cues, RealSoundServer, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });

} // namespace
