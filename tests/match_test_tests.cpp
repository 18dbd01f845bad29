/*
 * Checks find_matches, which takes two plate numbers and returns whether they match, how many
 * ways, the formulas it writes and one hint, and count_matches, which returns only the first two
 * of these. A table of pairs fixes every field of the result exactly, formulas in order. AllPairs
 * computes all ordered pairs of different numbers from 10 to 99 once and shares the results among
 * its tests, which check totals, the four-match pairs, symmetry under swapping, and partners. A
 * last sweep over 0 to 120 holds count_matches to find_matches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "games/match_test.h"

namespace {

// Every number in a formula carries its own sign blank, so the texts below
// have one blank at the start and two after each operator.
const std::string multiple_hint = " Try mulitplying one of the two numbers by a counting number.";
const std::string digit_product_hint = " Try mulitplying the digits of one of the two numbers.";
const std::string summing_hint = "Try summing the digits of one of the two numbers.";
const std::string subtracting_hint = "Try subtracting the digits of one of the two numbers.";
const std::string multiplying_hint = "Try multiplying the digits of one of the two numbers.";
const std::string dividing_hint = "Try dividing the digits of one of the two numbers";

// One table row: the two numbers, the expected count, the formulas in the order find_matches
// writes them, and the hint, which is empty when the count is zero.
struct MatchCase {
    const char* name;
    int first;
    int second;
    int match_count;
    std::vector<std::string> formulas;
    std::string hint;
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class MatchTable : public ::testing::TestWithParam<MatchCase> {};

// Formulas compare as a whole vector, so order and repeats count. For 12 and 12 the table expects
// " 12 x  1 =  12" twice, once for each direction of the multiple rule.
TEST_P(MatchTable, CountsFormulasAndHintAreExact)
{
    const MatchCase& c = GetParam();
    const MatchResult r = find_matches(c.first, c.second);
    EXPECT_EQ(r.any_match, c.match_count > 0);
    EXPECT_EQ(r.match_count, c.match_count);
    EXPECT_EQ(r.match_formulas, c.formulas);
    EXPECT_EQ(r.match_hint, c.hint);
}

// The last argument names each instance by MatchCase::name, so a new row needs a unique name of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MatchTable,
    ::testing::Values(
        MatchCase{"p26_93_product_equals_sum_and_quotients",
                  26, 93, 2, {" 2 x  6 =  9 +  3", " 6 /  2 =  9 /  3"}, dividing_hint},
        MatchCase{"p16_33_has_no_quotient", 16, 33, 1, {" 1 x  6 =  3 +  3"}, summing_hint},
        MatchCase{"p12_24_repeated_value_counts_once",
                  12, 24, 2, {" 12 x  2 =  24", " 1 x  2 =  4 -  2"}, subtracting_hint},
        MatchCase{"p12_31_two_digit_matches",
                  12, 31, 2, {" 1 +  2 =  3 x  1", " 1 x  2 =  3 -  1"}, subtracting_hint},
        MatchCase{"p59_41_no_quotient_for_a_one", 59, 41, 1, {" 9 -  5 =  4 x  1"}, multiplying_hint},
        MatchCase{"p86_42_quotient_repeats_difference", 86, 42, 1, {" 8 -  6 =  4 -  2"},
                  subtracting_hint},
        MatchCase{"p26_62_four_ways",
                  26, 62, 4,
                  {" 2 +  6 =  6 +  2", " 6 -  2 =  6 -  2", " 2 x  6 =  6 x  2", " 6 /  2 =  6 /  2"},
                  dividing_hint},
        MatchCase{"p36_18_rules_before_digit_operations",
                  36, 18, 3, {" 18 x  2 =  36", " 3 x  6 =  18", " 3 +  6 =  1 +  8"}, summing_hint},
        MatchCase{"p48_32_first_digit_product", 48, 32, 1, {" 4 x  8 =  32"}, digit_product_hint},
        MatchCase{"p32_48_second_digit_product", 32, 48, 1, {" 4 x  8 =  32"}, digit_product_hint},
        MatchCase{"p20_11_zero_digits_take_part",
                  20, 11, 2, {" 2 +  0 =  1 +  1", " 2 x  0 =  1 -  1"}, subtracting_hint},
        MatchCase{"p11_33_equal_digits_quotient_one",
                  11, 33, 3, {" 11 x  3 =  33", " 1 -  1 =  3 -  3", " 1 x  1 =  3 /  3"},
                  dividing_hint},
        MatchCase{"p23_18_no_match", 23, 18, 0, {}, ""},
        MatchCase{"p12_12_equal_numbers",
                  12, 12, 5,
                  {" 12 x  1 =  12", " 12 x  1 =  12", " 1 +  2 =  1 +  2", " 2 -  1 =  2 -  1",
                   " 1 x  2 =  1 x  2"},
                  multiplying_hint}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchTest, DigitOperationValuesAreRecordedInCountedOrder)
{
    // For 26 and 93 the values are 12 (2 x 6 = 9 + 3) and 3 (6 / 2 = 9 / 3), in the same order as
    // that pair's formulas in the table.
    EXPECT_EQ(find_matches(26, 93).matched_values, (std::vector<int>{12, 3}));
    EXPECT_EQ(find_matches(12, 24).matched_values, (std::vector<int>{2}));
    // Values of the whole-number rules are never recorded, only digit-operation values.
    EXPECT_TRUE(find_matches(48, 32).matched_values.empty());
}

TEST(MatchTest, ReversalStillMatchesWhenItsValueWasAlreadyCounted)
{
    // 42's quotient 2 meets 86's difference 2 a second time: any_match stays set,
    // the count does not grow.
    const MatchResult r = find_matches(86, 42);
    EXPECT_TRUE(r.any_match);
    EXPECT_EQ(r.match_count, 1);
    EXPECT_EQ(r.match_formulas.size(), 1U);
}

// Statistics over all ordered pairs of two different plate numbers.
class AllPairs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // 90 numbers, each paired with the 89 others, give the 8010 ordered pairs checked below.
        for (int first = 10; first <= 99; ++first)
            for (int second = 10; second <= 99; ++second)
                if (first != second)
                    results().emplace(std::make_pair(first, second), find_matches(first, second));
    }
    static std::map<std::pair<int, int>, MatchResult>& results()
    {
        // A function-local static, so the map exists before SetUpTestSuite fills it and lasts
        // through every AllPairs test.
        static std::map<std::pair<int, int>, MatchResult> all;
        return all;
    }
};

TEST_F(AllPairs, CountsByNumberOfMatches)
{
    std::map<int, int> by_count;
    int matching = 0;
    for (const auto& [pair, r] : results()) {
        ++by_count[r.match_count];
        matching += r.any_match;
        EXPECT_EQ(r.any_match, r.match_count > 0) << pair.first << "/" << pair.second;
        EXPECT_EQ(static_cast<int>(r.match_formulas.size()), r.match_count);
        EXPECT_EQ(r.match_hint.empty(), !r.any_match);
    }
    // The four nonzero counts add up to the matching total: 2822 + 386 + 106 + 12 = 3326. This
    // leaves 4684 pairs with no match.
    EXPECT_EQ(results().size(), 8010U);
    EXPECT_EQ(matching, 3326);
    EXPECT_EQ(by_count[1], 2822);
    EXPECT_EQ(by_count[2], 386);
    EXPECT_EQ(by_count[3], 106);
    EXPECT_EQ(by_count[4], 12);
    // The map's last key is the largest count seen, so a pair matching five ways would fail here
    // even if the other totals held.
    EXPECT_EQ(by_count.rbegin()->first, 4) << "no two different numbers match more than 4 ways";
}

TEST_F(AllPairs, TheTwelveFourMatchPairs)
{
    std::set<std::pair<int, int>> four;
    for (const auto& [pair, r] : results())
        if (r.match_count == 4)
            four.insert(pair);
    // Each pair appears in both orders, as the swapping test below requires.
    const std::set<std::pair<int, int>> expected{{26, 62}, {62, 26}, {28, 82}, {82, 28},
                                                 {36, 63}, {63, 36}, {39, 93}, {93, 39},
                                                 {44, 88}, {88, 44}, {48, 84}, {84, 48}};
    EXPECT_EQ(four, expected);
}

TEST_F(AllPairs, SwappingNeverChangesWhetherOrHowOftenAPairMatches)
{
    for (const auto& [pair, r] : results()) {
        // at() always finds the swapped key, because the map holds every ordered pair of different
        // numbers.
        const MatchResult& swapped = results().at({pair.second, pair.first});
        EXPECT_EQ(r.any_match, swapped.any_match) << pair.first << "/" << pair.second;
        EXPECT_EQ(r.match_count, swapped.match_count) << pair.first << "/" << pair.second;
    }
}

TEST_F(AllPairs, EveryNumberHasATwoMatchPartnerAndThirteenHaveOnlyOne)
{
    std::map<int, std::vector<int>> partners;
    // Only pairs with two or more matches count as partners.
    for (const auto& [pair, r] : results())
        if (r.match_count >= 2)
            partners[pair.first].push_back(pair.second);
    std::map<int, std::vector<int>> single;
    for (int n = 10; n <= 99; ++n) {
        // operator[] inserts an empty list for a number with no partner, and the ASSERT stops the
        // test there.
        ASSERT_FALSE(partners[n].empty()) << n;
        if (partners[n].size() == 1)
            single[n] = partners[n];
    }
    // 10 is the only partner both 50 and 70 have. Every other entry is a digit reversal, listed
    // from both sides.
    const std::map<int, std::vector<int>> expected{
        {38, {83}}, {47, {74}}, {49, {94}}, {50, {10}}, {67, {76}}, {69, {96}}, {70, {10}},
        {74, {47}}, {76, {67}}, {83, {38}}, {89, {98}}, {94, {49}}, {98, {89}}};
    EXPECT_EQ(single, expected);
}

// The generators judge their candidates by count_matches and show what
// find_matches writes; a pair on which the two disagreed would put up a plate
// that contradicts its own formulas.
TEST(MatchTest, CountMatchesAgreesWithFindMatchesOnEveryPair)
{
    // 10 to 99 come from the table, the numbers around them are worked out.
    for (int first = 0; first <= 120; ++first)
        for (int second = 0; second <= 120; ++second) {
            // The range also covers one-digit and three-digit numbers, which the table does not.
            // ASSERT stops at the first disagreement out of the 121 x 121 = 14641 pairs.
            const MatchResult full = find_matches(first, second);
            const MatchCount count = count_matches(first, second);
            ASSERT_EQ(count.any_match, full.any_match) << first << "/" << second;
            ASSERT_EQ(count.match_count, full.match_count) << first << "/" << second;
        }
}

TEST(MatchTest, FiftyAndTenMatchByMultipleAndZeroProduct)
{
    const MatchResult r = find_matches(50, 10);
    // The whole-number rule comes first (10 x 5 = 50), then the digit rule, where both products
    // are zero.
    EXPECT_EQ(r.match_formulas, (std::vector<std::string>{" 10 x  5 =  50", " 5 x  0 =  1 x  0"}));
}

} // namespace
