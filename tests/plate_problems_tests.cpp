#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "doubles/platform_doubles.h"
#include "games/plate_problems.h"
#include "seeded_random.h"

namespace {

using namespace test_support;

// Values that give a known plate number: CInt(89 x r + 10) = n for r = (n - 10) / 89.
double value_for(int n)
{
    return (n - 10) / 89.0;
}

struct PlateNumberCase {
    const char* name;
    double r;
    int number;
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const PlateNumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlateNumber : public ::testing::TestWithParam<PlateNumberCase> {};

TEST_P(PlateNumber, RoundsHalvesToEven)
{
    ScriptedRandom random;
    random.script({GetParam().r});
    EXPECT_EQ(draw_plate_number(random), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, PlateNumber,
    ::testing::Values(PlateNumberCase{"zero_gives_10", 0.0, 10},
                      PlateNumberCase{"just_below_half_step_stays_10", 0.5 / 89 - 1e-12, 10},
                      PlateNumberCase{"half_step_goes_to_even_10", 0.5 / 89, 10},
                      PlateNumberCase{"one_and_half_steps_go_to_even_12", 1.5 / 89, 12},
                      PlateNumberCase{"half_gives_54", 0.5, 54},
                      PlateNumberCase{"almost_one_gives_99", 0.999999, 99}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlateNumber, TenAndNinetyNineComeHalfAsOften)
{
    SeededRandom random(7);
    std::map<int, int> seen;
    constexpr int draws = 890'000;
    for (int i = 0; i < draws; ++i)
        ++seen[draw_plate_number(random)];
    EXPECT_EQ(seen.begin()->first, 10);
    EXPECT_EQ(seen.rbegin()->first, 99);
    EXPECT_EQ(seen.size(), 90U);
    // 89 equal steps: the inner numbers come 10,000 times each, the ends 5,000.
    EXPECT_NEAR(seen[10], 5000, 400);
    EXPECT_NEAR(seen[99], 5000, 400);
    EXPECT_NEAR(seen[50], 10000, 600);
}

TEST(OnePlateProblem, DrawsFirstNumberThenMatchWishThenSeconds)
{
    ScriptedRandom random;
    // first 23; a match wanted (Int(2 x 0.7) = 1); 18 does not match 23 and is
    // passed over, 23 equals the first and is drawn again without a try, 46 is a multiple.
    random.script({value_for(23), 0.7, value_for(18), value_for(23), value_for(46)});
    const OnePlateProblem p = make_one_plate_problem(random);
    EXPECT_EQ(p.first, 23);
    EXPECT_EQ(p.second, 46);
    EXPECT_TRUE(p.plate_has_match);
    EXPECT_TRUE(p.matches.any_match);
    EXPECT_EQ(p.matches.match_formulas, (std::vector<std::string>{" 23 x  2 =  46"}));
    EXPECT_TRUE(random.values.empty());
    EXPECT_EQ(random.reseeds, 0) << "seeding is the screen's step, not the generator's";
}

TEST(OnePlateProblem, NoMatchWantedAcceptsTheFirstPlainPair)
{
    ScriptedRandom random;
    random.script({value_for(26), 0.49, value_for(93), value_for(13), value_for(23)});
    const OnePlateProblem p = make_one_plate_problem(random);
    EXPECT_FALSE(p.plate_has_match);
    EXPECT_EQ(p.second, 23);
    EXPECT_FALSE(p.matches.any_match);
    EXPECT_TRUE(p.matches.match_formulas.empty());
}

// Regression: when the 1000 tries run out the whole problem is drawn again
// instead of showing a pair that contradicts plate_has_match.
TEST(OnePlateProblem, RunningOutOfTriesDrawsTheWholeProblemAgain)
{
    ScriptedRandom random;
    random.script({value_for(23), 0.7});
    for (int i = 0; i < 1000; ++i)
        random.script({value_for(18)}); // never matches 23
    random.script({value_for(40), 0.0, value_for(97)});
    const OnePlateProblem p = make_one_plate_problem(random);
    EXPECT_EQ(p.first, 40);
    EXPECT_EQ(p.second, 97);
    EXPECT_FALSE(p.plate_has_match);
    EXPECT_FALSE(p.matches.any_match);
}

TEST(OnePlateProblem, ASourceThatNeverVariesFailsLoudlyInsteadOfHanging)
{
    ScriptedRandom random; // 0.5 for ever: 54 and 54
    EXPECT_THROW(make_one_plate_problem(random), std::runtime_error);
}

TEST(OnePlateProblem, ManySeededProblemsAreConsistentAndMatchAboutHalfTheTime)
{
    SeededRandom random(2024);
    constexpr int problems = 20'000;
    int matching = 0;
    for (int i = 0; i < problems; ++i) {
        const OnePlateProblem p = make_one_plate_problem(random);
        ASSERT_NE(p.first, p.second);
        ASSERT_GE(p.first, 10);
        ASSERT_LE(p.second, 99);
        ASSERT_EQ(p.matches.any_match, p.plate_has_match);
        const MatchResult again = find_matches(p.first, p.second);
        ASSERT_EQ(again.match_formulas, p.matches.match_formulas);
        matching += p.plate_has_match;
    }
    EXPECT_NEAR(matching / double(problems), 0.5, 0.02);
}

} // namespace
