// Finding cue plays in a recording: recordings made up here of a known cue
// placed whole, cut short, broken, late, doubled or missing, so the check
// through a real sound server can only pass when every play was heard whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/heard_plays.h"

namespace {

using namespace test_support;

constexpr int cue_rate = 22050;
constexpr int recording_rate = 44100;
constexpr double lead_seconds = 0.02;
constexpr double cue_seconds = 0.32;
constexpr double asked_at = 101.0; // the recording starts at 100 s

// A decaying tone, still well audible in its last tenth of a second, after a
// lead-in too quiet to count as its start but not too quiet to be heard.
std::vector<std::int16_t> cue_samples()
{
    std::vector<std::int16_t> samples(std::size_t(cue_seconds * cue_rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / cue_rate;
        const double level = t < lead_seconds ? audible_level - 5 : 20000 * std::exp(-(t - lead_seconds) / 0.1);
        samples[i] = std::int16_t(std::lround(level * std::sin(2 * M_PI * 440 * t)));
    }
    return samples;
}

// Part [from, to) of the cue, in seconds of the cue, sounding from `at` on the clock.
struct Placement {
    double at;
    double from = 0;
    double to = cue_seconds;
};

Recording recording_of(const std::vector<Placement>& placements)
{
    const auto cue = cue_samples();
    Recording recording;
    recording.sample_rate = recording_rate;
    recording.started_at = 100.0;
    recording.samples.assign(3 * recording_rate, 0);
    for (const Placement& p : placements) {
        const auto first = std::size_t(p.from * cue_rate);
        const auto last = std::size_t(p.to * cue_rate);
        const auto start = std::size_t(std::lround((p.at - recording.started_at) * recording_rate));
        for (std::size_t i = first; i < last; ++i) {
            for (std::size_t twice = 0; twice < 2; ++twice) {
                auto& sample = recording.samples[start + 2 * (i - first) + twice];
                sample = std::int16_t(std::clamp(sample + cue[i], -32768, 32767));
            }
        }
    }
    return recording;
}

struct PlayCase {
    const char* name;
    std::vector<Placement> heard;
    std::vector<PlayKind> asked; // the last one at asked_at, each one before it `spacing` earlier
    bool found;                  // expected of the play looked at
    bool whole;
    std::optional<double> latency;
    std::size_t looked_at = 0;   // counted back from the last play
    double spacing = 0.4;
    bool last_cuts_one_off = false; // the last play cuts off one not looked for
    bool cut_by_next = false;       // expected of the play looked at
    std::optional<double> gap = std::nullopt; // expected of the play looked at: gapped, with a gap this long
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

class FindPlays : public ::testing::TestWithParam<PlayCase> {};

TEST_P(FindPlays, TellsAPlayHeardWholeFromOneThatWasNot)
{
    const PlayCase& c = GetParam();
    const CueOutline outline = outline_of(cue_samples(), cue_rate);
    ASSERT_NEAR(outline.lead, lead_seconds, 0.001);
    ASSERT_NEAR(outline.length, cue_seconds - lead_seconds, 0.001);

    std::vector<AskedPlay> asked;
    for (std::size_t i = 0; i < c.asked.size(); ++i) {
        const bool cuts_one_off = i > 0 ? c.asked[i - 1] == PlayKind::cut : c.last_cuts_one_off;
        asked.push_back({"cue", &outline, asked_at - c.spacing * double(c.asked.size() - 1 - i), c.asked[i],
                         cuts_one_off});
    }
    const auto heard = find_plays(recording_of(c.heard), asked);

    const HeardPlay& play = heard[heard.size() - 1 - c.looked_at];
    EXPECT_EQ(play.found, c.found);
    EXPECT_EQ(play.whole, c.whole) << "missing " << play.missing << " s, coverage " << play.coverage;
    EXPECT_EQ(play.cut_by_next, c.cut_by_next);
    EXPECT_EQ(play.gapped, c.gap.has_value());
    if (c.gap) {
        EXPECT_NEAR(play.gap, *c.gap, 0.002);
    }
    if (c.latency) {
        EXPECT_NEAR(play.latency, *c.latency, 0.001);
    }
}

constexpr double late = 0.025; // a usual latency

INSTANTIATE_TEST_SUITE_P(
    Cases, FindPlays,
    ::testing::Values(
        PlayCase{"heard_whole", {{asked_at + late}}, {PlayKind::whole}, true, true, late},
        PlayCase{"last_tenth_dropped", {{asked_at + late, 0, cue_seconds - 0.1}}, {PlayKind::whole}, true, false, late},
        // Its end is told apart from the quiet lead-in of the play after it.
        PlayCase{"followed_by_the_next_play",
                 {{asked_at - 0.4 + late}, {asked_at + late}},
                 {PlayKind::whole, PlayKind::whole}, true, true, late, 1},
        PlayCase{"cut_short_before_the_next_play",
                 {{asked_at - 0.4 + late, 0, cue_seconds - 0.1}, {asked_at + late}},
                 {PlayKind::whole, PlayKind::whole}, true, false, late, 1},
        PlayCase{"silent", {}, {PlayKind::whole}, false, false, std::nullopt},
        // A moment of it missing, the rest on time: what a server that missed
        // a cycle leaves. Not whole; told apart so that it can be heard again.
        PlayCase{"stutters",
                 {{asked_at + late, 0, 0.1}, {asked_at + late + 0.13, 0.13}},
                 {PlayKind::whole}, true, false, late, 0, 0.4, false, false, 0.03},
        PlayCase{"silent_for_a_moment_too_long_to_be_a_missed_cycle",
                 {{asked_at + late, 0, 0.1}, {asked_at + late + 0.25, 0.25}},
                 {PlayKind::whole}, true, false, late},
        PlayCase{"later_than_half_a_second", {{asked_at + 0.55}}, {PlayKind::whole}, false, false, std::nullopt},
        // What is heard after the next play was asked for is not taken for this one.
        PlayCase{"silent_but_the_next_one_heard",
                 {{asked_at + late}},
                 {PlayKind::whole, PlayKind::whole}, false, false, std::nullopt, 1},
        PlayCase{"heard_twice_over", {{asked_at + late}, {asked_at + late + 0.2}}, {PlayKind::whole}, true, false, late},
        // The end of the play before runs past the moment this one is asked for.
        PlayCase{"after_the_tail_of_the_play_before",
                 {{asked_at - 0.3}, {asked_at + 0.04}},
                 {PlayKind::whole, PlayKind::whole}, true, true, 0.04},
        // The recording's clock may be a few milliseconds off the one that asks.
        PlayCase{"audible_a_little_before_it_was_asked",
                 {{asked_at - lead_seconds - 0.008}}, {PlayKind::whole}, true, true, -lead_seconds - 0.008},
        // The play before came late, ended as this one was asked for, and
        // runs straight into it.
        PlayCase{"straight_after_a_late_play",
                 {{asked_at - 0.35 + 0.05}, {asked_at}},
                 {PlayKind::whole, PlayKind::whole}, true, true, 0.0, 0, 0.35},
        PlayCase{"late_play_running_straight_into_the_next",
                 {{asked_at - 0.35 + 0.05}, {asked_at}},
                 {PlayKind::whole, PlayKind::whole}, true, true, 0.05, 1, 0.35},
        // A play come so late that the next one cuts it off is not due whole...
        PlayCase{"come_so_late_that_the_next_cuts_it_off",
                 {{asked_at - 0.4 + 0.2, 0, 0.2 + lead_seconds + late}, {asked_at + late}},
                 {PlayKind::whole, PlayKind::whole}, true, false, 0.2, 1, 0.4, false, true},
        // ...but the one that cuts it off is.
        PlayCase{"cutting_off_one_come_late",
                 {{asked_at - 0.4 + 0.2, 0, 0.2 + lead_seconds + late}, {asked_at + late}},
                 {PlayKind::whole, PlayKind::whole}, true, true, late, 0, 0.4},
        // A new play cuts the one before off, with or without a moment's silence between.
        PlayCase{"after_one_cut_off",
                 {{asked_at - 0.2 + late, 0, 0.2 - late}, {asked_at + late}},
                 {PlayKind::cut, PlayKind::whole}, true, true, late, 0, 0.2},
        PlayCase{"straight_after_one_cut_off",
                 {{asked_at - 0.2 + late, 0, 0.2 + lead_seconds}, {asked_at + late}},
                 {PlayKind::cut, PlayKind::whole}, true, true, late, 0, 0.2},
        PlayCase{"cut_short_straight_after_one_cut_off",
                 {{asked_at - 0.2 + late, 0, 0.2 + lead_seconds}, {asked_at + late, 0, cue_seconds - 0.1}},
                 {PlayKind::cut, PlayKind::whole}, false, false, std::nullopt, 0, 0.2},
        PlayCase{"silent_after_one_cut_off",
                 {{asked_at - 0.2 + late, 0, 0.2 + lead_seconds}},
                 {PlayKind::cut, PlayKind::whole}, false, false, std::nullopt, 0, 0.2},
        // The one not cut off is a long cue here: ours, then three more times
        // without its lead-in.
        PlayCase{"over_one_not_cut_off",
                 {{asked_at - 0.2 + late},
                  {asked_at + 0.145, lead_seconds},
                  {asked_at + 0.445, lead_seconds},
                  {asked_at + 0.745, lead_seconds},
                  {asked_at + late}},
                 {PlayKind::cut, PlayKind::whole}, false, false, std::nullopt, 0, 0.2},
        // A cue cut off at once (not looked for) may still be heard for a moment.
        PlayCase{"after_a_moment_of_one_cut_off_at_once",
                 {{asked_at + 0.005, lead_seconds, lead_seconds + 0.03}, {asked_at + 0.015}},
                 {PlayKind::whole}, true, true, 0.015, 0, 0.4, true},
        PlayCase{"a_moment_after_one_cut_off_at_once",
                 {{asked_at, lead_seconds, lead_seconds + 0.01}, {asked_at + 0.03}},
                 {PlayKind::whole}, true, true, 0.03, 0, 0.4, true},
        PlayCase{"after_a_moment_of_another_cue",
                 {{asked_at + 0.005, lead_seconds, lead_seconds + 0.03}, {asked_at + 0.015}},
                 {PlayKind::whole}, true, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
