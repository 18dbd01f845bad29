/*
 * Checks the problem generator of the four-plate game. One test per level from 2 to 7 draws 6000
 * seeded problems and holds each plate against find_matches and the level's rules. Other tests
 * script ScriptedRandom with exact values to pin down the order of the draws. plate_value and
 * plate_index_value turn a wanted number or plate into the random value that yields it. The
 * instruction text for each level is checked at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "doubles/platform_doubles.h"
#include "games/four_plate_problem.h"
#include "seeded_random.h"

namespace {

using namespace test_support;

// CInt(89 x r + 10) = n for r = (n - 10) / 89.
double plate_value(int n)
{
    // Example: n = 46 gives 36 / 89, and 89 x 36 / 89 + 10 = 46, so the drawn number is 46.
    return (n - 10) / 89.0;
}

// Int(4 x r) = plate for r in the middle of the plate's quarter.
double plate_index_value(int plate)
{
    // Plate 2 gives 0.625; 4 x 0.625 = 2.5, whose integer part is 2. A value in the middle of the
    // quarter keeps rounding error away from the next plate.
    return (plate + 0.5) / 4.0;
}

// On levels 6 and 7 the target needs two or more matches and a decoy exactly one; on the other
// levels the target needs any match and a decoy none.
bool plate_fits(const MatchResult& m, bool target, int level)
{
    if (level == 6 || level == 7)
        return target ? m.match_count >= 2 : m.match_count == 1;
    return target ? m.any_match : !m.any_match;
}

class FourPlateLevel : public ::testing::TestWithParam<int> {};

TEST_P(FourPlateLevel, ManySeededProblemsHoldExactlyWhatTheLevelAsks)
{
    const int level = GetParam();
    // A seed of its own per level makes each level's 6000 problems reproducible and different from
    // the other levels'.
    SeededRandom random(1000 + level);
    constexpr int problems = 6000;
    int without_solution = 0;
    int with_varied_first_numbers = 0;
    for (int i = 0; i < problems; ++i) {
        const FourPlateProblem p = make_four_plate_problem(random, level);
        ASSERT_EQ(p.level, level);
        ASSERT_GE(p.correct_plate, 0);
        ASSERT_LE(p.correct_plate, 3);
        std::set<int> seconds;
        std::set<int> firsts;
        for (int k = 0; k < 4; ++k) {
            const int first = p.first_number(k);
            const int second = p.second_number(k);
            ASSERT_GE(first, 10);
            ASSERT_LE(first, 99);
            ASSERT_GE(second, 10);
            ASSERT_LE(second, 99);
            ASSERT_NE(first, second);
            seconds.insert(second);
            firsts.insert(first);
            // On a problem without a solution even correct_plate is checked as a decoy.
            const bool target = k == p.correct_plate && !p.no_solution_problem;
            ASSERT_TRUE(plate_fits(find_matches(first, second), target, level))
                << "level " << level << " plate " << k << ": " << first << "/" << second;
        }
        ASSERT_EQ(seconds.size(), 4U) << "second numbers must differ";
        // The range starts at 2, so this holds for levels 2 and 3 only.
        if (level <= 3) {
            ASSERT_EQ(firsts.size(), 1U) << "levels 2 and 3 share one first number";
        }
        // This counts problems with more than one distinct first number; from level 4 on, more
        // than nine in ten must have them.
        with_varied_first_numbers += firsts.size() > 1;

        if (p.no_solution_problem) {
            ++without_solution;
            ASSERT_EQ(p.hint_line, "Hint: There is no solution.");
            ASSERT_EQ(p.correct_matches.match_count, 0);
        } else {
            const MatchResult expected =
                find_matches(p.first_number(p.correct_plate), p.second_number(p.correct_plate));
            ASSERT_EQ(p.correct_matches.match_formulas, expected.match_formulas);
            ASSERT_EQ(p.hint_line, "Hint: " + expected.match_hint);
            // explanation_lines takes the first three formulas and pads with empty strings when
            // there are fewer.
            for (std::size_t line = 0; line < 3; ++line)
                ASSERT_EQ(p.explanation_lines[line],
                          line < expected.match_formulas.size() ? expected.match_formulas[line] : "");
        }
    }
    if (level == 5 || level == 7) {
        // A 0.02 tolerance on 6000 problems allows between 1080 and 1320 problems without a
        // solution.
        EXPECT_NEAR(without_solution / double(problems), 0.2, 0.02);
    } else {
        EXPECT_EQ(without_solution, 0);
    }
    if (level >= 4) {
        EXPECT_GT(with_varied_first_numbers, problems * 9 / 10);
    }
}

// Range is half-open, so this covers levels 2 to 7.
INSTANTIATE_TEST_SUITE_P(Levels, FourPlateLevel, ::testing::Range(2, 8),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

TEST(FourPlateProblem, LevelTwoDrawsOneFirstNumberThenThePlateThenSecondsInPlateOrder)
{
    ScriptedRandom random;
    // 23 for all plates; plate 2 is correct; seconds for plates 0, 1, 2, 3.
    // 23 equals the first and 18 equals plate 0's second: both drawn again
    // without a try. 46 does not fit decoy plate 1 and is passed over.
    random.script({plate_value(23), plate_index_value(2), plate_value(18), plate_value(23),
                   plate_value(18), plate_value(46), plate_value(97), plate_value(46),
                   plate_value(19)});
    const FourPlateProblem p = make_four_plate_problem(random, 2);
    // plate_numbers holds each plate's first number at index 2k and its second at 2k + 1.
    EXPECT_EQ(p.plate_numbers, (std::array<int, 8>{23, 18, 23, 97, 23, 46, 23, 19}));
    EXPECT_EQ(p.correct_plate, 2);
    EXPECT_FALSE(p.no_solution_problem);
    EXPECT_EQ(p.hint_line, "Hint:  Try mulitplying one of the two numbers by a counting number.");
    EXPECT_EQ(p.explanation_lines, (std::array<std::string, 3>{" 23 x  2 =  46", "", ""}));
    // All nine scripted values are used up, so the generator made no draw beyond the ones listed.
    EXPECT_TRUE(random.values.empty());
    EXPECT_EQ(random.reseeds, 0) << "seeding is the screen's step";
}

TEST(FourPlateProblem, LevelFiveDrawsFourFirstNumbersThePlateAndTheNoSolutionWish)
{
    ScriptedRandom random;
    // Int(5 x 0.5) = 2: no solution, so every plate is a decoy.
    random.script({plate_value(23), plate_value(40), plate_value(57), plate_value(23),
                   plate_index_value(1), 0.5, plate_value(18), plate_value(97), plate_value(29),
                   plate_value(19)});
    const FourPlateProblem p = make_four_plate_problem(random, 5);
    EXPECT_EQ(p.plate_numbers, (std::array<int, 8>{23, 18, 40, 97, 57, 29, 23, 19}));
    EXPECT_TRUE(p.no_solution_problem);
    // The plate index is still drawn and kept, even though no plate is the answer.
    EXPECT_EQ(p.correct_plate, 1);
    EXPECT_EQ(p.hint_line, "Hint: There is no solution.");
    EXPECT_EQ(p.explanation_lines, (std::array<std::string, 3>{}));
    EXPECT_TRUE(random.values.empty());
}

TEST(FourPlateProblem, LevelSixShowsOnlyTheFirstThreeOfFourFormulas)
{
    ScriptedRandom random;
    // Plate 0 is the target 26 / 62; the decoys match once each.
    random.script({plate_value(26), plate_value(36), plate_value(48), plate_value(12),
                   plate_index_value(0), plate_value(62), plate_value(45), plate_value(96),
                   plate_value(35)});
    const FourPlateProblem p = make_four_plate_problem(random, 6);
    ASSERT_EQ(p.plate_numbers, (std::array<int, 8>{26, 62, 36, 45, 48, 96, 12, 35}));
    // find_matches gives four formulas for 26 and 62, one more than explanation_lines can hold.
    EXPECT_EQ(p.correct_matches.match_count, 4);
    EXPECT_EQ(p.explanation_lines,
              (std::array<std::string, 3>{" 2 +  6 =  6 +  2", " 6 -  2 =  6 -  2", " 2 x  6 =  6 x  2"}));
    EXPECT_EQ(p.hint_line, "Hint: Try dividing the digits of one of the two numbers");
}

// Regression: running out of the 1000 tries must not leave a plate unplaced
// or wrong; the whole problem is drawn again.
TEST(FourPlateProblem, RunningOutOfTriesDrawsTheWholeProblemAgain)
{
    ScriptedRandom random;
    // 23 and plate 0 open the first attempt; the 1000 values of 18 that follow use up every try at
    // the target.
    random.script({plate_value(23), plate_index_value(0)});
    for (int i = 0; i < 1000; ++i)
        random.script({plate_value(18)}); // never matches 23, so the target never fits
    // The second attempt: 40 on every plate, plate 0 the target with 80, then the decoys 97, 23
    // and 57.
    random.script({plate_value(40), plate_index_value(0), plate_value(80), plate_value(97),
                   plate_value(23), plate_value(57)});
    const FourPlateProblem p = make_four_plate_problem(random, 3);
    EXPECT_EQ(p.plate_numbers, (std::array<int, 8>{40, 80, 40, 97, 40, 23, 40, 57}));
    EXPECT_EQ(p.explanation_lines[0], " 40 x  2 =  80");
    // No value is left over, so the try limit is exactly 1000 draws before the problem is drawn
    // again.
    EXPECT_TRUE(random.values.empty());
}

TEST(FourPlateProblem, InstructionsByLevel)
{
    // Levels 5 and 7 add NO SOLUTION, and levels 6 and 7 ask for two or more matches.
    EXPECT_EQ(four_plate_instruction(3), "Click on the license plate with the matching numbers.");
    EXPECT_EQ(four_plate_instruction(5),
              "Click on the license plate with the matching numbers or on NO SOLUTION.");
    EXPECT_EQ(four_plate_instruction(6), "Click on the license plate with two or more matching numbers.");
    EXPECT_EQ(four_plate_instruction(7),
              "Click on the license plate with two or more matching numbers or on NO SOLUTION.");
}

} // namespace
