/*
 * Tests the generator of rearrange problems for levels 8 to 11: the table of digit orderings, the
 * solutions, hint and reveal recorded for known plates, the redraws when a plate does not fit the
 * level, the no-solution draw and the level instructions. ScriptedRandom feeds exact values so
 * that each digit is chosen on purpose. SeededRandom runs thousands of problems to check that what
 * is recorded agrees with find_matches applied to every ordering.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "doubles/platform_doubles.h"
#include "games/match_test.h"
#include "games/rearrange_problem.h"
#include "seeded_random.h"
#include "shell/number_forms.h"

namespace {

using namespace test_support;

// Int(9 x r) + 1 = digit for r in the middle of the digit's ninth.
double digit_value(int digit)
{
    // Aims at the middle of the digit's ninth so that rounding cannot tip the draw into a
    // neighbour: for digit 4, r = 3.5 / 9, 9 x r = 3.5, Int gives 3, plus 1 is 4.
    return (digit - 0.5) / 9.0;
}

// Queues the four digit draws in the order the generator takes them, the tens and then the units
// of the first number and then of the second: 46 / 88 becomes 4, 6, 8, 8.
void script_plate(ScriptedRandom& random, int first, int second)
{
    random.script({digit_value(first / 10), digit_value(first % 10), digit_value(second / 10),
                   digit_value(second % 10)});
}

TEST(DigitOrderings, FollowTheTableOfTheShownDigits)
{
    // Plate ab / cd = 12 / 34, so each letter is its own digit.
    const auto number = [](const char* letters) {
        // Turns letters into digits by their place in the alphabet, so "db" is 10 x 4 + 2 = 42 on
        // the plate 12 / 34.
        return 10 * (letters[0] - 'a' + 1) + (letters[1] - 'a' + 1);
    };
    // The 24 expected orderings come in pairs that share a first number and hold the two remaining
    // digits in both orders.
    const std::vector<std::pair<const char*, const char*>> table{
        {"ab", "cd"}, {"ab", "dc"}, {"db", "ca"}, {"db", "ac"}, {"cb", "da"}, {"cb", "ad"},
        {"ba", "cd"}, {"ba", "dc"}, {"da", "cb"}, {"da", "bc"}, {"ca", "db"}, {"ca", "bd"},
        {"bd", "ca"}, {"bd", "ac"}, {"ad", "cb"}, {"ad", "bc"}, {"cd", "ab"}, {"cd", "ba"},
        {"bc", "da"}, {"bc", "ad"}, {"ac", "db"}, {"ac", "bd"}, {"dc", "ab"}, {"dc", "ba"}};
    const auto orderings = digit_orderings(12, 34);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(orderings[i].first, number(table[i].first)) << "ordering " << i + 1;
        EXPECT_EQ(orderings[i].second, number(table[i].second)) << "ordering " << i + 1;
    }
}

// codes holds each qualifying ordering as first x 100 + second, in ordering order and repeated
// where equal digits make an ordering appear twice; revealed is the last code's pair, and the
// formulas are its match formulas, with the second one empty below level 10.
struct RecordedCase {
    const char* name;
    int level;
    int first;
    int second;
    std::vector<int> codes;
    std::string hint;
    NumberPair revealed;
    std::string formula_one;
    std::string formula_two;
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const RecordedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordedSolutions : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedSolutions, AreTheQualifyingOrderingsInOrderWithRepeats)
{
    const RecordedCase& c = GetParam();
    ScriptedRandom random;
    script_plate(random, c.first, c.second);
    // With false, a solution is wanted; the emptied script shows that the four digits were all
    // that was drawn, so the plate was accepted at once.
    const RearrangeProblem p = make_rearrange_problem(random, c.level, false);
    EXPECT_TRUE(random.values.empty());
    EXPECT_EQ(p.shown, (NumberPair{c.first, c.second}));
    EXPECT_EQ(p.solution_codes, c.codes);
    EXPECT_EQ(p.hint_line, c.hint);
    EXPECT_EQ(p.revealed, c.revealed);
    EXPECT_EQ(p.solution_formula_one, c.formula_one);
    EXPECT_EQ(p.solution_formula_two, c.formula_two);
}

// The two 8s of 46 / 88 make many orderings appear twice, which gives twenty codes; each hint
// names the first number of the first code, so 8684 gives 86.
INSTANTIATE_TEST_SUITE_P(
    Plates, RecordedSolutions,
    ::testing::Values(
        RecordedCase{"level8_46_88", 8, 46, 88,
                     {8684, 8648, 8684, 8648, 6488, 6488, 8486, 8468, 8486, 8468,
                      6884, 6848, 4886, 4868, 8864, 6884, 6848, 4886, 4868, 8864},
                     "Hint: Try   86 as your first number.", {88, 64}, " 8 x  8 =  64", ""},
        RecordedCase{"level8_13_56", 8, 13, 56, {1365, 6513},
                     "Hint: Try   13 as your first number.", {65, 13}, " 13 x  5 =  65", ""},
        RecordedCase{"level10_11_23", 10, 11, 23,
                     {3121, 3112, 2131, 2113, 3121, 3112, 2131, 2113,
                      1321, 1312, 1321, 1312, 1231, 1213, 1231, 1213},
                     "Hint: Try   31 as your first number.", {12, 13}, " 1 +  2 =  1 x  3",
                     " 1 x  2 =  3 -  1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RearrangeProblem, AShownPlateThatDoesNotFitTheLevelCostsATry)
{
    ScriptedRandom random;
    // 46 / 23 matches (23 x 2), so on level 8 the second number is drawn
    // again; 46 / 46 is drawn again without a try; then 88.
    random.script({digit_value(4), digit_value(6), digit_value(2), digit_value(3), digit_value(4),
                   digit_value(6), digit_value(8), digit_value(8)});
    const RearrangeProblem p = make_rearrange_problem(random, 8, false);
    EXPECT_EQ(p.shown, (NumberPair{46, 88}));
    EXPECT_TRUE(random.values.empty());
}

TEST(RearrangeProblem, NoSolutionOnLevelElevenDrawsAgainUntilNoOrderingHasTwoMatches)
{
    ScriptedRandom random;
    // 11 / 23 matches once but 31 / 21 twice, so it is drawn again; 11 / 13 stands.
    script_plate(random, 11, 23);
    script_plate(random, 11, 13);
    // With true, whole plates are drawn until no ordering matches twice; 11 / 13 stands, and all
    // eight scripted values are used.
    const RearrangeProblem p = make_rearrange_problem(random, 11, true);
    EXPECT_EQ(p.shown, (NumberPair{11, 13}));
    EXPECT_TRUE(p.no_solution_problem);
    EXPECT_EQ(p.solution_count(), 0);
    EXPECT_EQ(p.hint_line, "Hint: There is no solution.");
    EXPECT_TRUE(random.values.empty());
}

TEST(RearrangeProblem, APlateWithoutWorkingOrderingIsDrawnAgainWhenASolutionIsWanted)
{
    ScriptedRandom random;
    script_plate(random, 11, 14); // no ordering of 1, 1, 1, 4 matches
    script_plate(random, 46, 88);
    // Level 9 without a no-solution problem rejects 11 / 14, which has no working ordering, and
    // draws a whole new plate.
    const RearrangeProblem p = make_rearrange_problem(random, 9, false);
    EXPECT_EQ(p.shown, (NumberPair{46, 88}));
    EXPECT_EQ(p.solution_count(), 20);
}

// value_used says whether the single scripted value was taken; levels without the NO SOLUTION
// button take none.
struct NoSolutionDrawCase {
    const char* name;
    int level;
    double r;
    bool no_solution;
    bool value_used;
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const NoSolutionDrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoSolutionDraw : public ::testing::TestWithParam<NoSolutionDrawCase> {};

TEST_P(NoSolutionDraw, OneInFiveOnLevelsNineAndElevenOnly)
{
    const NoSolutionDrawCase& c = GetParam();
    ScriptedRandom random;
    random.script({c.r});
    // The cases bound the no-solution range on levels 9 and 11: 0.4 and 0.5 qualify, while 0.399
    // and 0.6 do not, a fifth of the unit range.
    EXPECT_EQ(draw_rearrange_no_solution(random, c.level), c.no_solution);
    EXPECT_EQ(random.values.empty(), c.value_used);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, NoSolutionDraw,
    ::testing::Values(NoSolutionDrawCase{"level9_two_fifths", 9, 0.4, true, true},
                      NoSolutionDrawCase{"level9_just_below", 9, 0.399, false, true},
                      NoSolutionDrawCase{"level11_three_fifths_excluded", 11, 0.6, false, true},
                      NoSolutionDrawCase{"level11_inside", 11, 0.5, true, true},
                      NoSolutionDrawCase{"level8_draws_nothing", 8, 0.5, false, false},
                      NoSolutionDrawCase{"level10_draws_nothing", 10, 0.5, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class RearrangeLevel : public ::testing::TestWithParam<int> {};

TEST_P(RearrangeLevel, ManySeededProblemsRecordExactlyTheWorkingOrderings)
{
    const int level = GetParam();
    // Levels 10 and 11 ask for two or more matches, levels 8 and 9 for one.
    const bool two_or_more = level >= 10;
    SeededRandom random(77 + level);
    constexpr int problems = 5000;
    int without_solution = 0;
    for (int i = 0; i < problems; ++i) {
        // The no-solution draw takes its value before the plate's digits, and its result is handed
        // to the generator.
        const bool no_solution = draw_rearrange_no_solution(random, level);
        const RearrangeProblem p = make_rearrange_problem(random, level, no_solution);
        without_solution += p.no_solution_problem;
        ASSERT_EQ(p.no_solution_problem, no_solution);
        ASSERT_NE(p.shown.first, p.shown.second);
        for (int n : {p.shown.first, p.shown.second})
            ASSERT_TRUE(n % 10 != 0 && n >= 11 && n <= 99) << n;
        const MatchResult shown = find_matches(p.shown.first, p.shown.second);
        // The shown plate must not answer itself: it has no match below level 10 and exactly one
        // on levels 10 and 11.
        ASSERT_TRUE(two_or_more ? shown.match_count == 1 : !shown.any_match);

        std::vector<int> expected;
        // Rebuilds the expected codes by testing every ordering, so the recorded list must equal
        // them in order and with repeats.
        for (const NumberPair& o : digit_orderings(p.shown.first, p.shown.second)) {
            const MatchResult m = find_matches(o.first, o.second);
            if (two_or_more ? m.match_count >= 2 : m.any_match)
                expected.push_back(o.first * 100 + o.second);
        }
        if (no_solution) {
            ASSERT_TRUE(expected.empty()) << "a no-solution problem has a working ordering";
            ASSERT_TRUE(p.solution_codes.empty());
            ASSERT_EQ(p.hint_line, "Hint: There is no solution.");
            continue;
        }
        ASSERT_EQ(p.solution_codes, expected);
        ASSERT_EQ(p.solution_count() % 2, 0) << "every working ordering has its swapped twin";
        // No digit may be 0: 8684 splits into 8, 6, 8 and 4 by / 1000, / 100 % 10, / 10 % 10 and %
        // 10.
        for (int code : p.solution_codes)
            ASSERT_TRUE(code / 1000 != 0 && code / 100 % 10 != 0 && code / 10 % 10 != 0 && code % 10 != 0)
                << "a 0 digit in " << code;
        ASSERT_EQ(p.revealed.first * 100 + p.revealed.second, p.solution_codes.back());
        const MatchResult last = find_matches(p.revealed.first, p.revealed.second);
        ASSERT_EQ(p.solution_formula_one, last.match_formulas[0]);
        ASSERT_EQ(p.solution_formula_two, two_or_more ? last.match_formulas[1] : "");
        ASSERT_EQ(p.hint_line,
                  "Hint: Try  " + sign_padded_number(p.solution_codes.front() / 100) + " as your first number.");
    }
    // Over 5000 problems the share without a solution should come near one fifth on levels 9 and
    // 11 and be zero on the others.
    if (level == 9 || level == 11) {
        EXPECT_NEAR(without_solution / double(problems), 0.2, 0.02);
    } else {
        EXPECT_EQ(without_solution, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RearrangeLevel, ::testing::Range(8, 12),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

TEST(RearrangeProblem, InstructionOfLevelEightHasTwoBlanksAfterTheFullStop)
{
    EXPECT_EQ(rearrange_instruction(8),
              "Rearrange the license plate numbers to form a match.  Type in your numbers.");
    EXPECT_EQ(rearrange_instruction(11),
              "Rearrange the license plate numbers to form two or more matches or select NO SOLUTION.");
}

} // namespace
