/*
 * Tests the two tutorial example searches, first with a scripted random source and then with a
 * real seeded generator. script turns plate numbers into the generator values that produce them
 * and queues them in ScriptedRandom, which hands them out in order and then repeats its fallback.
 * Each test checks the reseed count, which pair was accepted, the formula shown, and how many
 * queued values were left unused.
 */
#include <gtest/gtest.h>

#include "doubles/platform_doubles.h"
#include "games/match_test.h"
#include "games/tutorial_examples.h"
#include "seeded_random.h"

namespace {

using namespace test_support;

// The generator value that draw_plate_number turns into n.
double value_for(int n) { return (n - 10) / 89.0; }

class TutorialExamples : public ::testing::Test {
protected:
    void script(std::initializer_list<int> numbers)
    {
        for (int n : numbers)
            random.values.push_back(value_for(n));
    }
    ScriptedRandom random;
};

TEST_F(TutorialExamples, MatchingExampleReseedsThenSkipsEqualAndNonMatchingDraws)
{
    // These two checks confirm that 31 and 98 don't match and that 31 and 11 do, so the script
    // below tests what it claims to.
    ASSERT_FALSE(find_matches(31, 98).any_match);
    ASSERT_TRUE(find_matches(31, 11).any_match);
    // 31 fixes the first plate. The second 31 is skipped as equal, 98 is skipped as not matching,
    // 11 is accepted, and 55 is left unused in the queue.
    script({31, 31, 98, 11, 55});

    const TutorialExample example = make_matching_example(random);

    EXPECT_EQ(random.reseeds, 1);
    EXPECT_TRUE(example.found);
    EXPECT_EQ(example.first, 31);
    EXPECT_EQ(example.second, 11);
    // The shown formula is the first one, every number with its sign blank.
    EXPECT_EQ(example.formula, find_matches(31, 11).match_formulas.front());
    EXPECT_EQ(example.formula, " 3 -  1 =  1 +  1");
    EXPECT_EQ(random.values.size(), 1u) << "the search drew past the pair it accepted";
}

TEST_F(TutorialExamples, NonMatchingExampleSkipsMatchingAndEqualDraws)
{
    // Here the roles flip: 11 is skipped because it matches 31, the next 31 because it is equal,
    // and 98 is accepted.
    script({31, 11, 31, 98, 55});

    const TutorialExample example = make_non_matching_example(random);

    EXPECT_EQ(random.reseeds, 1);
    EXPECT_TRUE(example.found);
    EXPECT_EQ(example.first, 31);
    EXPECT_EQ(example.second, 98);
    EXPECT_EQ(example.formula, "");
    EXPECT_EQ(random.values.size(), 1u);
}

TEST_F(TutorialExamples, GivesUpAfterAThousandPairsOfTheWrongKind)
{
    script({31});
    random.fallback = value_for(98); // 31 and 98 never match
    CountingRandom counting(random);

    const TutorialExample example = make_matching_example(counting);

    EXPECT_FALSE(example.found);
    EXPECT_EQ(example.formula, "");
    // One draw goes to the first number and each of the 1000 rejected candidates takes one more
    // draw.
    EXPECT_EQ(counting.draws, 1 + 1000);
}

// Catches a search that spins for ever on a source stuck on one value.
TEST_F(TutorialExamples, SourceStuckOnTheFirstNumberEndsTheSearch)
{
    // Every draw gives 44, so each candidate equals the first number; the test only finishes if
    // both searches stop by themselves and report nothing found.
    random.fallback = value_for(44);

    EXPECT_FALSE(make_matching_example(random).found);
    EXPECT_FALSE(make_non_matching_example(random).found);
}

TEST(TutorialExamplesWithRealGenerator, EveryExampleIsOfItsKindWithTwoDifferentNumbers)
{
    // A fixed seed makes any failing pair come back on every run.
    SeededRandom random(20010314);
    for (int i = 0; i < 2000; ++i) {
        const TutorialExample matching = make_matching_example(random);
        ASSERT_TRUE(matching.found);
        ASSERT_NE(matching.first, matching.second);
        const MatchResult m = find_matches(matching.first, matching.second);
        ASSERT_TRUE(m.any_match) << matching.first << " " << matching.second;
        ASSERT_EQ(matching.formula, m.match_formulas.front());

        const TutorialExample other = make_non_matching_example(random);
        ASSERT_TRUE(other.found);
        ASSERT_NE(other.first, other.second);
        ASSERT_FALSE(find_matches(other.first, other.second).any_match)
            << other.first << " " << other.second;
        ASSERT_GE(other.first, 10);
        ASSERT_LE(other.second, 99);
    }
}

TEST(TutorialExamplesDesign, InitialRightPlateDoesNotMatch)
{
    EXPECT_NE(initial_non_matching_first, initial_non_matching_second);
    EXPECT_FALSE(find_matches(initial_non_matching_first, initial_non_matching_second).any_match);
}

} // namespace
