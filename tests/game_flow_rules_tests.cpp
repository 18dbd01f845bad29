/*
 * Checks the pure rules of a game's flow: the time bonus for an elapsed time, whole seconds, time
 * left, 16-bit totals that saturate, and the exact text of status captions. Most checks are driven
 * by tables. Each case struct feeds a parameterized fixture, and its name field becomes the test's
 * name. No state is shared between cases.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "games/game_flow_rules.h"

namespace {

// --- Time bonus ------------------------------------------------------------

struct BonusCase {
    // The naming lambda of INSTANTIATE_TEST_SUITE_P turns this into the test's name, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    double elapsed;
    int bonus;
};

class TimeBonus : public ::testing::TestWithParam<BonusCase> {};

TEST_P(TimeBonus, RoundsHalvesToEven)
{
    EXPECT_EQ(time_bonus_points(GetParam().elapsed), GetParam().bonus);
}

// The expected values fit 0.9 × (30 − elapsed), rounded half to even and held within 0 to 27. For
// example, 12.1 gives 16.11, so 16. Likewise 29.45 gives 0.495, so 0, and 0.55 gives 26.505, so
// 27.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeBonus,
    ::testing::Values(BonusCase{"at_the_start", 0.0, 27},
                      BonusCase{"first_tick", 0.1, 27},
                      BonusCase{"just_before_five_ninths", 0.55, 27},
                      // 0.9 x (30 - 5/9) is exactly 26.5: the even 26, not 27.
                      BonusCase{"five_ninths_is_a_half", 5.0 / 9.0, 26},
                      BonusCase{"one_point_seven", 1.7, 25},
                      BonusCase{"twelve_point_one", 12.1, 16},
                      BonusCase{"twenty_nine_point_four", 29.4, 1},
                      BonusCase{"twenty_nine_point_four_five", 29.45, 0},
                      BonusCase{"thirty", 30.0, 0},
                      BonusCase{"long_after", 500.0, 0},
                      BonusCase{"negative_time_never_exceeds_27", -100.0, 27}),
    [](const auto& info) { return std::string(info.param.name); });

// Regression: a clock difference such as (1000 + 5/9) - 1000 lands a hair
// above the half and rounded up to 27.
TEST(TimeBonus, HalfStaysAHalfAfterClockSubtraction)
{
    // Subtracting two large clock readings must still leave an elapsed time that scores as the
    // half, 26.5, and so rounds to the even 26.
    const double start = 86399.25;
    const double now = start + 5.0 / 9.0;
    EXPECT_EQ(time_bonus_points(now - start), 26);
    const double far = 1000.0;
    EXPECT_EQ(time_bonus_points((far + 5.0 / 9.0) - far), 26);
}

// --- Seconds and totals ------------------------------------------------------

struct SecondsCase {
    const char* name;
    double elapsed;
    int whole;
};

class WholeSeconds : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(WholeSeconds, DropsTheFraction)
{
    EXPECT_EQ(whole_seconds(GetParam().elapsed), GetParam().whole);
}

// The expected values truncate toward zero, count a negative time as 0, and stop at the 16-bit
// maximum of 32767.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeSeconds,
    ::testing::Values(SecondsCase{"under_one_second_costs_nothing", 0.99, 0},
                      SecondsCase{"twelve_point_seven", 12.7, 12},
                      SecondsCase{"exactly_thirteen_after_subtraction", (1000.1 + 13.0) - 1000.1, 13},
                      SecondsCase{"negative_counts_nothing", -4.0, 0},
                      SecondsCase{"ten_hours_stops_at_16_bits", 36000.0, 32767}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected values are the first argument minus the second minus the whole seconds of the
// third. For example, 60 − 12 − 47 gives 1. A negative result is kept, as in 120 − 100 − 30 = −10.
TEST(TimeLeft, CountsTheOpenProblemsWholeSeconds)
{
    EXPECT_EQ(time_left(60, 0, 0.1), 60);
    EXPECT_EQ(time_left(60, 12, 47.9), 1);
    EXPECT_EQ(time_left(60, 12, 48.0), 0);
    EXPECT_EQ(time_left(120, 100, 30.0), -10);
}

TEST(Totals, SaturateAtSixteenBitsInsteadOfWrapping)
{
    // 32700 + 127 would be 32827, so the result stops at 32767; −32750 − 50 would be −32800, so it
    // stops at −32768.
    EXPECT_EQ(add_saturated(32700, 127), std::numeric_limits<std::int16_t>::max());
    EXPECT_EQ(add_saturated(-32750, -50), std::numeric_limits<std::int16_t>::min());
    EXPECT_EQ(add_saturated(250, -50), 200);
}

// --- Captions ------------------------------------------------------------------

struct CaptionCase {
    const char* name;
    std::string caption;
    const char* expected;
};

class StatusCaptions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(StatusCaptions, ReadExactly)
{
    EXPECT_EQ(GetParam().caption, GetParam().expected);
}

// Totals, scores and bonuses put a blank where a minus sign would go, as in "Total Score  1250"
// against "Total Score -500". Time left shows an overrun as 0. Averages round down, so −100/3
// gives −34, and a count of zero gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusCaptions,
    ::testing::Values(
        CaptionCase{"problem_one", problem_caption(1), "Problem  1 of 10"},
        CaptionCase{"problem_ten", problem_caption(10), "Problem  10 of 10"},
        CaptionCase{"combat_problem", combat_problem_caption(3), "Problem  3"},
        CaptionCase{"time_left_sixty", time_left_caption(60), "Time Left 60"},
        CaptionCase{"time_left_one", time_left_caption(1), "Time Left 1"},
        CaptionCase{"time_left_zero", time_left_caption(0), "Time Left 0"},
        CaptionCase{"time_left_overrun", time_left_caption(-7), "Time Left 0"},
        CaptionCase{"average_rounds_down", average_score_caption(250, 3), "Average Score 83"},
        CaptionCase{"average_negative_rounds_down", average_score_caption(-100, 3),
                    "Average Score-34"},
        CaptionCase{"average_zero", average_score_caption(0, 2), "Average Score 0"},
        CaptionCase{"average_before_any_problem", average_score_caption(0, 0), "Average Score 0"},
        CaptionCase{"total", total_score_caption(1250), "Total Score  1250"},
        CaptionCase{"total_zero", total_score_caption(0), "Total Score  0"},
        CaptionCase{"total_negative", total_score_caption(-500), "Total Score -500"},
        CaptionCase{"score", score_caption(127), "Score  127"},
        CaptionCase{"score_penalty", score_caption(-50), "Score -50"},
        CaptionCase{"bonus", time_bonus_caption(27), "Time Bonus  27"},
        CaptionCase{"bonus_zero", time_bonus_caption(0), "Time Bonus  0"},
        CaptionCase{"bonus_opening", opening_time_bonus_caption, "Time Bonus 25"},
        CaptionCase{"bonus_lost", lost_time_bonus_caption, "Time Bonus 0"},
        CaptionCase{"level_one", level_caption(1), "Level 1"},
        CaptionCase{"level_eleven", level_caption(11), "Level 11"},
        CaptionCase{"well_done", well_done_caption("Ann"), "Well Done, Ann!!!"},
        CaptionCase{"well_done_nameless", well_done_caption(""), "Well Done, !!!"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
