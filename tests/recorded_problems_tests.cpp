/*
 * Checks that seeded runs of every level still give exactly the recorded problems. next_problem
 * wraps the source in a CountingRandom and picks the generator by level. It renders the resulting
 * problem as text through the describe overloads and appends the count of values drawn. One test
 * folds 20,000 such lines per level into an FNV-1a digest and compares it with a stored one. The
 * other compares the full text of the first problem for chosen seeds. Any change to a field's
 * value, the order fields are written in, or the number of draws alters the digest and fails the
 * level's run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <ostream>
#include <string>
#include <string_view>

#include "doubles/platform_doubles.h"
#include "games/four_plate_problem.h"
#include "games/plate_problems.h"
#include "games/rearrange_problem.h"
#include "seeded_random.h"

// The problems that seeded runs of every level give, recorded from the
// generators as they were when they ran the whole match test, formulas and
// all, on every candidate. Work on the generators' speed must leave every
// problem as it was, down to the number of random values it takes.

namespace {

using namespace test_support;

// Single quotes make empty and space-padded strings visible, so an empty hint shows as '' in the
// level 7 recorded text.
std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// For example, 83 and 72 give "83/72", as in the recorded plate lists.
std::string pair_text(int first, int second)
{
    return std::to_string(first) + "/" + std::to_string(second);
}

std::string describe(const MatchResult& m)
{
    // The field order here is part of every recorded string, e.g. "matches 3 any values 10 2 24
    // formulas ..."; reordering it breaks all recorded digests.
    std::string text = "matches " + std::to_string(m.match_count) + (m.any_match ? " any" : " none");
    text += " values";
    for (int value : m.matched_values)
        text += " " + std::to_string(value);
    text += " formulas";
    for (const std::string& formula : m.match_formulas)
        text += " " + quoted(formula);
    return text + " hint " + quoted(m.match_hint);
}

std::string describe(const OnePlateProblem& p)
{
    return "plate " + pair_text(p.first, p.second) + "; wanted " + (p.plate_has_match ? "match" : "none") +
           "; " + describe(p.matches);
}

std::string describe(const FourPlateProblem& p)
{
    std::string text = "plates";
    // Four plates are read by index 0 to 3; correct_plate is written after them as a plain number.
    for (int k = 0; k < 4; ++k)
        text += " " + pair_text(p.first_number(k), p.second_number(k));
    text += "; correct " + std::to_string(p.correct_plate);
    // Problems with a solution add nothing here, so "; no solution" appears only in problems
    // flagged as having none.
    text += p.no_solution_problem ? "; no solution" : "";
    text += "; " + describe(p.correct_matches) + "; " + quoted(p.hint_line) + "; lines";
    for (const std::string& line : p.explanation_lines)
        text += " " + quoted(line);
    return text;
}

std::string describe(const RearrangeProblem& p)
{
    std::string text = "shown " + pair_text(p.shown.first, p.shown.second);
    // As with four-plate problems, the no-solution marker is absent unless the flag is set.
    text += p.no_solution_problem ? "; no solution" : "";
    text += "; codes";
    // Codes are written in the order the problem holds them, so a reordering of solution_codes
    // changes the recorded text.
    for (int code : p.solution_codes)
        text += " " + std::to_string(code);
    text += "; revealed " + pair_text(p.revealed.first, p.revealed.second) + " " +
            quoted(p.solution_formula_one) + " " + quoted(p.solution_formula_two);
    return text + "; " + quoted(p.hint_line);
}

// The next problem of the level, drawn from the source as its screen draws it.
std::string next_problem(RandomSource& random, int level)
{
    // A fresh CountingRandom per call, so the draws suffix counts only this problem's draws while
    // the shared source keeps advancing across calls.
    CountingRandom counting(random);
    std::string text;
    // Level 1 uses the one-plate generator, levels 2 to 7 the four-plate one, and 8 and above the
    // rearrange one.
    if (level == 1) {
        text = describe(make_one_plate_problem(counting));
    } else if (level <= 7) {
        text = describe(make_four_plate_problem(counting, level));
    } else {
        // The no-solution choice is drawn from the same counting source before the problem itself,
        // so it counts toward draws and must stay first to keep later values unchanged.
        const bool no_solution = draw_rearrange_no_solution(counting, level);
        text = describe(make_rearrange_problem(counting, level, no_solution));
    }
    // Recording the draw count catches a generator that keeps the same problem but consumes a
    // different number of random values.
    return text + "; draws " + std::to_string(counting.draws);
}

// FNV-1a, 64 bits.
std::uint64_t fold(std::uint64_t hash, std::string_view text)
{
    // Reading bytes as unsigned char keeps values above 127 from sign-extending before the XOR.
    for (unsigned char c : text) {
        hash ^= c;
        // Unsigned multiplication wraps modulo 2^64, which is what 64-bit FNV-1a relies on.
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// One level's whole run: the seed starts the source and digest is the expected hash of all its
// problems.
struct RecordedRun {
    const char* name;
    int level;
    unsigned seed;
    std::uint64_t digest;
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const RecordedRun& c, std::ostream* os)
{
    *os << c.name;
}

class RecordedRuns : public ::testing::TestWithParam<RecordedRun> {};

TEST_P(RecordedRuns, EveryProblemOfASeededRunIsTheRecordedOne)
{
    const RecordedRun& c = GetParam();
    SeededRandom random(c.seed);
    constexpr int problems = 20'000;
    // The 64-bit FNV offset basis; each run starts from it.
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    for (int i = 0; i < problems; ++i)
        digest = fold(digest, next_problem(random, c.level) + "\n");
    // The actual digest is printed in hex so it can be compared with the stored constant when the
    // check fails.
    EXPECT_EQ(digest, c.digest) << "digest of the run: 0x" << std::hex << digest;
}

// The runs of levels 6 and 7 each hold dozens of problems that ran out of tries
// and were drawn again whole.
INSTANTIATE_TEST_SUITE_P(
    Levels, RecordedRuns,
    ::testing::Values(RecordedRun{"level_1", 1, 101, 0x5d4e8fae5530f2ffULL},
                      RecordedRun{"level_2", 2, 102, 0xd95227e9371330d7ULL},
                      RecordedRun{"level_3", 3, 103, 0xf3ea06e2721e6dd1ULL},
                      RecordedRun{"level_4", 4, 104, 0xb7b82b6f2dcdf0a7ULL},
                      RecordedRun{"level_5", 5, 105, 0xfdd08badc1e348a3ULL},
                      RecordedRun{"level_6", 6, 106, 0xa3ff708f2a724136ULL},
                      RecordedRun{"level_7", 7, 107, 0x5b71e883284391dfULL},
                      RecordedRun{"level_8", 8, 108, 0xf82dcb8c622c981fULL},
                      RecordedRun{"level_9", 9, 109, 0x6d3611d6f8017507ULL},
                      RecordedRun{"level_10", 10, 110, 0xc779ffd4c1db0b9cULL},
                      RecordedRun{"level_11", 11, 111, 0xd597de72665bb4d0ULL}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike RecordedRun, the expected value is the readable text of one problem rather than a hash.
struct RecordedProblem {
    const char* name;
    int level;
    unsigned seed;
    std::string text;
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const RecordedProblem& c, std::ostream* os)
{
    *os << c.name;
}

class RecordedProblems : public ::testing::TestWithParam<RecordedProblem> {};

TEST_P(RecordedProblems, FirstProblemOfTheSeedIsTheRecordedOne)
{
    const RecordedProblem& c = GetParam();
    // A new source per case, so only the first problem of the seed is checked, draw count
    // included.
    SeededRandom random(c.seed);
    EXPECT_EQ(next_problem(random, c.level), c.text);
}

// The slow problems: four-plate problems that ran out of tries and were drawn
// again, and rearrange problems whose plates were drawn again the most times
// among 200,000 seeds.
INSTANTIATE_TEST_SUITE_P(
    Seeds, RecordedProblems,
    ::testing::Values(RecordedProblem{"level6_drawn_again", 6, 296,
                                      "plates 83/72 46/64 89/32 46/20; "
                                      "correct 1; "
                                      "matches 3 any values 10 2 24 "
                                      "formulas ' 4 +  6 =  6 +  4' ' 6 -  4 =  6 -  4' ' 4 x  6 =  6 x  4' "
                                      "hint 'Try multiplying the digits of one of the two numbers.'; "
                                      "'Hint: Try multiplying the digits of one of the two numbers.'; "
                                      "lines ' 4 +  6 =  6 +  4' ' 6 -  4 =  6 -  4' ' 4 x  6 =  6 x  4'; "
                                      "draws 1119"},
                      RecordedProblem{"level7_drawn_again_without_solution", 7, 2174,
                                      "plates 25/28 68/12 65/44 66/84; "
                                      "correct 1; "
                                      "no solution; "
                                      "matches 0 none values formulas hint ''; "
                                      "'Hint: There is no solution.'; "
                                      "lines '' '' ''; "
                                      "draws 1088"},
                      RecordedProblem{"level10_most_plates_drawn", 10, 141251,
                                      "shown 89/12; "
                                      "codes 2918 1829 1892 9218; "
                                      "revealed 92/18 ' 9 x  2 =  18' ' 9 -  2 =  8 -  1'; "
                                      "'Hint: Try   29 as your first number.'; "
                                      "draws 394"},
                      RecordedProblem{"level11_most_plates_drawn", 11, 129755,
                                      "shown 12/87; "
                                      "codes 7218 8127 2781 1872; "
                                      "revealed 18/72 ' 18 x  4 =  72' ' 1 +  8 =  7 +  2'; "
                                      "'Hint: Try   72 as your first number.'; "
                                      "draws 399"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
