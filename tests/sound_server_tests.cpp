// The cues through a real sound server, as a player hears them: a private
// sound server (PulseAudio, or PipeWire where pulseaudio is not installed)
// with a null sink plays what the game's own player asks for while the sink's
// monitor is recorded, and every play is looked for in the recording (its
// start, its length, its gaps). Skipped, with what to install, where no such
// server can run; tools/install-deps installs one.
//
// Regressions: each cue sounded only for its first few plays in a run, and
// no cue was heard to its end; once the server had gone and come back, no
// cue sounded again.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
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

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

// How a rewritten cue's samples are written.
enum class Form { pcm_24_bit, float_32_bit };

// A built-in cue rewritten at another rate in two identical channels, its
// header plain or WAVE_FORMAT_EXTENSIBLE; what it holds, as 16-bit mono.
std::vector<std::int16_t> write_stereo(SoundCue cue, const QString& path, int rate, Form form, bool extensible)
{
    const auto from = built_in_samples(cue);
    const auto frames = std::size_t(double(from.size()) * rate / 22050);
    std::vector<std::int16_t> mono;
    QByteArray samples;
    for (std::size_t j = 0; j < frames; ++j) {
        const double at = double(j) * 22050 / rate;
        const auto i = std::size_t(at);
        const double next = i + 1 < from.size() ? from[i + 1] : 0.0;
        const double value = from[i] + (at - double(i)) * (next - from[i]);
        for (int channel = 0; channel < 2; ++channel) {
            if (form == Form::pcm_24_bit) {
                const auto wide = std::int32_t(std::lround(value * 256));
                for (int byte = 0; byte < 3; ++byte)
                    samples.append(char(wide >> (8 * byte)));
            } else {
                const auto fraction = float(value / 32768);
                samples.append(reinterpret_cast<const char*>(&fraction), sizeof fraction);
            }
        }
        mono.push_back(std::int16_t(std::lround(value)));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const int tag = form == Form::pcm_24_bit ? wav_tag_pcm : wav_tag_float;
    const int bits = form == Form::pcm_24_bit ? 24 : 32;
    file.write(extensible ? wav_bytes(samples, 2, rate, bits, wav_tag_pcm, tag) : wav_bytes(samples, 2, rate, bits, tag));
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
    // This long into each play, the game's process gets no turn for so long
    // (a machine busy with other work): seconds, nothing when not held up.
    double held_up_at = 0;
    double held_up_for = 0;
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
    book[SoundCue::right_answer] =
        known(write_stereo(SoundCue::right_answer, folder.filePath("tada.wav"), 48000, Form::pcm_24_bit, false), 48000);
    book[SoundCue::wrong_answer] = known(write_8_bit_mono(SoundCue::wrong_answer, folder.filePath("m_error.wav")), 11025);
}

// Files as audio editors write them: WAVE_FORMAT_EXTENSIBLE 24-bit, and float.
void audio_editor_files_in_working_directory(const QDir& folder, CueBook& book)
{
    book[SoundCue::right_answer] =
        known(write_stereo(SoundCue::right_answer, folder.filePath("tada.wav"), 96000, Form::pcm_24_bit, true), 96000);
    book[SoundCue::wrong_answer] =
        known(write_stereo(SoundCue::wrong_answer, folder.filePath("m_error.wav"), 44100, Form::float_32_bit, false), 44100);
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

// The cue that sounds longest, asked for now and then by a game that a busy
// machine holds up well past the server's own buffer, a moment into each play.
Scenario held_up_mid_cue()
{
    Scenario scenario{"held_up_mid_cue", nullptr, [](const CueBook& book) {
                          std::vector<Step> steps;
                          for (int i = 0; i < 4; ++i)
                              steps.push_back({SoundCue::game_over, i * (book.at(SoundCue::game_over).seconds + game_pause),
                                               PlayKind::whole});
                          return steps;
                      }};
    scenario.held_up_at = 0.3;
    scenario.held_up_for = 0.5;
    return scenario;
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> all;
    for (SoundCue cue : all_sound_cues)
        all.push_back(in_a_row(cue));
    all.push_back({"level_one_game", nullptr, level_one_game});
    all.push_back({"cut_off_by_a_new_cue", nullptr, cut_off_by_a_new_cue});
    all.push_back({"working_directory_files", other_formats_in_working_directory, answers_in_turn});
    all.push_back({"audio_editor_files", audio_editor_files_in_working_directory, answers_in_turn});
    all.push_back(held_up_mid_cue());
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
        if (!PrivateSoundServer::missing_programs().isEmpty())
            GTEST_SKIP() << "no sound server on this machine, cues not checked through one: "
                         << why_not_.toStdString();
        ASSERT_TRUE(server_) << why_not_.toStdString();
    }

    static std::unique_ptr<PrivateSoundServer> server_;
    static QString why_not_;
};

std::unique_ptr<PrivateSoundServer> RealSoundServer::server_;
QString RealSoundServer::why_not_;

void wait_until(double time)
{
    while (PrivateSoundServer::now() < time)
        QTest::qWait(std::max(1, int((time - PrivateSoundServer::now()) * 1000) - 1));
}

// Stops this whole process (every thread of it) at each of the times, on
// PrivateSoundServer::now()'s clock, and lets it go on so much later: what
// a machine busy with other work does to a program. The sound server and
// its recorder run on meanwhile.
class HoldUps {
public:
    HoldUps(const std::vector<double>& times, double seconds)
    {
        if (times.empty())
            return;
        const pid_t game = ::getpid();
        child_ = ::fork();
        if (child_ != 0)
            return;
        // Only async-signal-safe calls in the child of a threaded process.
        const auto sleep_until = [](double time) {
            timespec at{};
            at.tv_sec = time_t(time);
            at.tv_nsec = long((time - double(at.tv_sec)) * 1e9);
            while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
            }
        };
        for (const double time : times) {
            sleep_until(time);
            ::kill(game, SIGSTOP);
            sleep_until(time + seconds);
            ::kill(game, SIGCONT);
        }
        ::_exit(0);
    }

    ~HoldUps()
    {
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
    }

    HoldUps(const HoldUps&) = delete;
    HoldUps& operator=(const HoldUps&) = delete;

private:
    pid_t child_ = -1;
};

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

    // One hearing of the scenario: every play asked for, and what the server
    // played meanwhile.
    struct Hearing {
        QString no_recorder; // why the recorder would not start
        Recording recording;
        QString lost;        // the recording lost samples: it cannot be trusted
        std::vector<AskedPlay> asked;
        std::vector<double> calls;
        int most_streams_open = 0;
    };
    WavSoundPlayer player{QDir(working.path())};
    const auto hear = [&] {
        Hearing hearing;
        if (!server_->start_recording(hearing.no_recorder))
            return hearing;
        QTest::qWait(300); // some silence before the first play
        const double first = PrivateSoundServer::now();
        std::vector<double> hold_ups;
        if (scenario.held_up_for > 0)
            for (const Step& step : steps)
                hold_ups.push_back(first + step.at + scenario.held_up_at);
        HoldUps held_up(hold_ups, scenario.held_up_for);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            wait_until(first + step.at);
            hearing.most_streams_open = std::max(hearing.most_streams_open, player.streams_open());
            const double asked_at = PrivateSoundServer::now();
            player.play(step.cue);
            hearing.calls.push_back(PrivateSoundServer::now() - asked_at);
            const bool cuts_one_off = i > 0 && steps[i - 1].at + book.at(steps[i - 1].cue).seconds > step.at;
            if (step.kind)
                hearing.asked.push_back(
                    {cue_file_name(step.cue), &book.at(step.cue).outline, asked_at, *step.kind, cuts_one_off});
        }
        wait_until(PrivateSoundServer::now() + book.at(steps.back().cue).seconds + 1.0);
        hearing.recording = server_->stop_recording(hearing.lost);
        return hearing;
    };
    // A recording that lost samples says nothing about the cues: the scenario
    // is heard again. A machine that keeps too busy to hear it whole is said
    // to be so, and the cues are not judged on it. A play with a moment of
    // silence inside it, and the rest on time, is what a server leaves that
    // missed a cycle now and then without a word in its log: the scenario is
    // heard again too, and judged on its last hearing.
    constexpr int most_hearings = 3;
    Hearing hearing;
    std::vector<HeardPlay> heard;
    for (int hearings = 1;; ++hearings) {
        if (hearings > 1) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return player.streams_open() == 0; }, 30'000))
                << "the cues of the last hearing never played out";
        }
        hearing = hear();
        ASSERT_TRUE(hearing.no_recorder.isEmpty()) << hearing.no_recorder.toStdString();
        if (!hearing.lost.isEmpty()) {
            if (hearings == most_hearings)
                GTEST_SKIP() << "this machine was too busy for the private " << server_->name().toStdString()
                             << " server to keep time (" << hearing.lost.toStdString() << ", in each of "
                             << most_hearings << " hearings); cues not judged";
            std::cout << scenario.name << ": " << hearing.lost.toStdString() << "; heard once more\n";
            continue;
        }
        heard = find_plays(hearing.recording, hearing.asked);
        const auto gapped = std::find_if(heard.begin(), heard.end(), [](const HeardPlay& p) { return p.gapped; });
        if (gapped == heard.end() || hearings == most_hearings)
            break;
        const auto k = std::size_t(gapped - heard.begin());
        std::cout << scenario.name << ": play " << k + 1 << ", " << hearing.asked[k].cue << ", silent for "
                  << std::lround(gapped->gap * 1000) << " ms inside it; heard once more\n";
    }
    const Recording& recording = hearing.recording;
    const std::vector<AskedPlay>& asked = hearing.asked;
    const std::vector<double>& calls = hearing.calls;
    const int most_streams_open = hearing.most_streams_open;

    const std::string table = figures(asked, heard);
    std::cout << scenario.name << " (" << server_->name().toStdString() << ", "
              << recording.samples.size() / recording.sample_rate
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
                                    << std::lround(play.coverage * 100) << " % of it heard"
                                    << (play.gapped ? ", silent for " + std::to_string(std::lround(play.gap * 1000)) +
                                                          " ms inside it"
                                                    : std::string());
        }
        if (play.found)
            latencies.push_back(play.latency);
    }
    // A cue comes no later than it did with one effect per cue (about 25 ms
    // through PulseAudio), and asking for it holds up the window thread for a
    // moment only. PipeWire adds its own graph's delay (a quantum of 1024
    // frames at the least, here); on a machine busy with other work it comes
    // near 60 ms. (Single plays may take longer on a loaded machine.)
    EXPECT_LE(median(latencies), server_->name() == QLatin1String("PipeWire") ? 0.1 : 0.06) << table;
    EXPECT_LE(median(calls), 0.05);
    // One stream at a time, and none left once every cue has been heard.
    EXPECT_LE(most_streams_open, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.streams_open() == 0; }, 30'000));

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

// What this process prints while it lives: on its stderr (where libpulse
// writes, and Qt's own message handler), and through Qt's messages.
class PrintedMessages {
public:
    PrintedMessages() : file_(std::tmpfile())
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (file_)
            ::dup2(::fileno(file_), STDERR_FILENO);
        qt_messages_.clear();
        previous_ = qInstallMessageHandler(take_qt_message);
    }

    ~PrintedMessages() { restore(); }

    std::string text()
    {
        restore();
        std::string all = qt_messages_;
        if (file_) {
            std::rewind(file_);
            char buffer[4096];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
                all.append(buffer, got);
            std::fclose(file_);
            file_ = nullptr;
        }
        return all;
    }

private:
    static void take_qt_message(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        qt_messages_ += message.toStdString() + '\n';
    }

    void restore()
    {
        if (saved_ < 0)
            return;
        qInstallMessageHandler(previous_);
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    static inline std::string qt_messages_;
    std::FILE* file_;
    int saved_ = -1;
    QtMessageHandler previous_ = nullptr;
};

// A sound server may be gone for a while (it crashed, the desktop restarted
// it) and come back on its socket: the cues come back a little later.
constexpr double server_gone = 4.0;
constexpr double comes_back_within = 3.0;
constexpr double heard_after_return = 7.0;

// Regression: once a cue had been asked for while the sound server was gone,
// no cue sounded again for the rest of the run, though the server was back.
TEST(SoundServerRestart, CuesComeBackSoonAfterTheServerDoesWithoutAWord)
{
    QString trouble = PrivateSoundServer::missing_programs();
    if (!trouble.isEmpty())
        GTEST_SKIP() << "no sound server on this machine, cues not checked through one: " << trouble.toStdString();
    const auto server = PrivateSoundServer::start(trouble);
    ASSERT_TRUE(server) << trouble.toStdString();
    QTemporaryDir working;
    ASSERT_TRUE(working.isValid());
    const CueBook book = built_in_cues();
    const SoundCue cue = SoundCue::new_problem;
    const KnownCue& known_cue = book.at(cue);
    const double spacing = known_cue.seconds + game_pause;

    PrintedMessages printed;
    WavSoundPlayer player{QDir(working.path())};
    std::vector<double> calls;
    const auto play = [&] {
        const double asked_at = PrivateSoundServer::now();
        player.play(cue);
        calls.push_back(PrivateSoundServer::now() - asked_at);
        return asked_at;
    };
    // Plays asked every spacing for so long, recorded; what was heard. A
    // recording that lost samples cannot be trusted (see EveryPlayIsHeardWhole).
    QString lost;
    const auto too_busy = [&] {
        return "this machine was too busy for the private " + server->name().toStdString() +
               " server to keep time (" + lost.toStdString() + "); cues not judged";
    };
    const auto heard_while_recording = [&](double seconds, std::vector<AskedPlay>& asked) {
        if (!server->start_recording(trouble))
            return std::vector<HeardPlay>{};
        const double first = PrivateSoundServer::now() + 0.3;
        for (double at = first; at < first + seconds; at += spacing) {
            wait_until(at);
            asked.push_back({cue_file_name(cue), &known_cue.outline, play(), PlayKind::whole, false});
        }
        wait_until(PrivateSoundServer::now() + spacing + 0.5);
        const Recording recording = server->stop_recording(lost);
        return find_plays(recording, asked);
    };

    std::vector<AskedPlay> before;
    const std::vector<HeardPlay> heard_before = heard_while_recording(3 * spacing, before);
    ASSERT_TRUE(trouble.isEmpty()) << trouble.toStdString();
    if (!lost.isEmpty())
        GTEST_SKIP() << too_busy();
    // Whether the cues come back is judged here, not whether the server
    // missed a cycle of its own in them (see EveryPlayIsHeardWhole).
    const auto heard_to_its_end = [](const HeardPlay& play) { return play.found && (play.whole || play.gapped); };
    for (const HeardPlay& play : heard_before)
        EXPECT_TRUE(heard_to_its_end(play)) << "a cue before the server was killed was not heard whole";

    server->kill_server();
    const double killed_at = PrivateSoundServer::now();
    for (double at = killed_at; at < killed_at + server_gone; at += 0.25) {
        wait_until(at);
        play();
    }
    ASSERT_TRUE(server->restart_server(trouble)) << trouble.toStdString();
    const double back_at = PrivateSoundServer::now();

    std::vector<AskedPlay> after;
    const std::vector<HeardPlay> heard_after = heard_while_recording(heard_after_return, after);
    ASSERT_TRUE(trouble.isEmpty()) << trouble.toStdString();
    if (!lost.isEmpty())
        GTEST_SKIP() << too_busy();

    std::optional<double> first_heard;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (heard_after[i].found && !first_heard)
            first_heard = after[i].asked_at - back_at;
        if (after[i].asked_at - back_at >= comes_back_within) {
            EXPECT_TRUE(heard_to_its_end(heard_after[i]))
                << "a cue asked for " << std::lround((after[i].asked_at - back_at) * 1000)
                << " ms after the server was back was not heard whole";
        }
    }
    std::cout << server->name().toStdString() << " killed for " << server_gone << " s, back on its socket; first cue heard "
              << (first_heard ? std::to_string(std::lround(*first_heard * 1000)) + " ms" : std::string("never"))
              << " after its return (calls to play " << std::lround(median(calls) * 1000) << " ms, at the most "
              << std::lround(largest(calls) * 1000) << " ms)\n"
              << figures(after, heard_after);
    EXPECT_LE(median(calls), 0.05);
    const std::string messages = printed.text();
    EXPECT_TRUE(messages.empty()) << "printed:\n" << messages;
}

} // namespace
