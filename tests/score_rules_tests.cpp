// The score summary's rules: rank tables, the summary's numbers from a
// history of any length, its captions, the promotion test and the ladder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "scores/matching_games.h"
#include "scores/promotion.h"
#include "scores/rank_ladder.h"
#include "scores/rank_table.h"
#include "scores/score_summary.h"
#include "scores/summary_captions.h"
#include "shell/number_forms.h"

namespace {

// ------------------------------------------------------------- rank tables

struct RankCase {
    const char* name;
    bool time_trial;
    double value;
    int rank;
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class RankOfValue : public ::testing::TestWithParam<RankCase> {};

// Each case picks the ten-problem or time-trial table through for_game and checks that a threshold
// counts as reached when the value equals it, so 800 is rank 1 but 799.9 is still rank 0.
TEST_P(RankOfValue, IsTheHighestRankWhoseThresholdIsReached)
{
    const RankCase& c = GetParam();
    EXPECT_EQ(RankTable::for_game(c.time_trial).rank_of(c.value), c.rank);
}

// Each boundary is tested on both sides: 1229 is rank 6 and 1230 is rank 7 for ten-problem games,
// while 149.99 and 150 split rank 0 from rank 1 in a time trial. The 16-bit extremes -32768 and
// 32767 must land on the lowest and highest ranks, and fractional averages are ranked exactly, not
// rounded.
INSTANTIATE_TEST_SUITE_P(
    Tables, RankOfValue,
    ::testing::Values(RankCase{"ten_799_novice", false, 799, 0},
                      RankCase{"ten_800_learner", false, 800, 1},
                      RankCase{"ten_999_veteran", false, 999, 2},
                      RankCase{"ten_1000_calculator", false, 1000, 3},
                      RankCase{"ten_1229_genius", false, 1229, 6},
                      RankCase{"ten_1230_zenithar", false, 1230, 7},
                      RankCase{"ten_1270_zenithar", false, 1270, 7},
                      RankCase{"ten_minus_500_novice", false, -500, 0},
                      RankCase{"ten_lowest_16_bit_novice", false, -32768, 0},
                      RankCase{"ten_highest_16_bit_zenithar", false, 32767, 7},
                      RankCase{"ten_average_799_9_novice", false, 799.9, 0},
                      RankCase{"ten_average_800_0_learner", false, 800.0, 1},
                      RankCase{"ten_average_1229_9_genius", false, 1229.9, 6},
                      RankCase{"ten_average_1230_0_zenithar", false, 1230.0, 7},
                      RankCase{"trial_149_novice", true, 149, 0},
                      RankCase{"trial_150_learner", true, 150, 1},
                      RankCase{"trial_450_calculator", true, 450, 3},
                      RankCase{"trial_999_whiz", true, 999, 5},
                      RankCase{"trial_1249_genius", true, 1249, 6},
                      RankCase{"trial_1250_zenithar", true, 1250, 7},
                      RankCase{"trial_average_149_99_novice", true, 149.99, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Captions are compared character by character because the leading blanks differ from row to row.
// Time-trial rows 3 to 5 have four leading blanks where the other rows have two or three.
TEST(RankTableCaptions, HoldTheirBlanksExactly)
{
    const std::vector<std::string> ten = {
        "   0   NOVICE",          "  800   LEARNER",     "  900   VETERAN",
        "  1000   CALCULATOR",    "  1100   MATH PRO",   "  1150   MATH WHIZ",
        "  1200   MATH GENIUS",   "  1230   ZENITHAR"};
    const std::vector<std::string> trial = {
        "   0   NOVICE",          "  150   LEARNER",     "  300   VETERAN",
        "    450   CALCULATOR",   "    600   MATH PRO",  "    750   MATH WHIZ",
        "  1000   MATH GENIUS",   "  1250   ZENITHAR"};
    // ten and trial are indexed by row, so each must hold one caption per rank up to rank_count.
    for (int i = 0; i < RankTable::rank_count; ++i) {
        EXPECT_EQ(RankTable::ten_problem().caption(i), ten[i]) << "row " << i;
        EXPECT_EQ(RankTable::time_trial().caption(i), trial[i]) << "row " << i;
    }
}

TEST(RankTableWords, LearnerIsCalledPlayerAndWordsArePutInCapitals)
{
    const RankTable& t = RankTable::ten_problem();
    // Row 1's caption says LEARNER, but its rank word is PLAYER. The capitalised word is also the
    // form used in the promotion texts.
    const std::vector<std::string> words = {"NOVICE",    "PLAYER",    "VETERAN",     "CALCULATOR",
                                            "MATH PRO",  "MATH WHIZ", "MATH GENIUS", "ZENITHAR"};
    for (int i = 0; i < RankTable::rank_count; ++i)
        EXPECT_EQ(t.rank_word_in_capitals(i), words[i]);
    // rank_word gives the mixed-case form, and rank_word_in_capitals gives the all-capitals one.
    EXPECT_EQ(t.rank_word(7), "Zenithar");
}

// ------------------------------------------------------- the summary numbers

// The summary as one would compute it with every score at hand.
struct Reference {
    // Keeps the whole score list so every figure can be recomputed directly, with no ring buffer
    // or running top-ten list.
    explicit Reference(std::vector<std::int16_t> s) : scores(std::move(s)) {}
    std::vector<std::int16_t> scores;

    // The number of games averaged: the whole history when it is shorter than ten, otherwise ten.
    int m() const { return int(std::min<std::size_t>(scores.size(), 10)); }
    double average() const
    {
        // Sums the last m scores in 64 bits, so even ten scores of 32767 cannot wrap.
        const long long sum = std::accumulate(scores.end() - m(), scores.end(), 0LL);
        return double(sum) / m();
    }
    std::int16_t previous() const
    {
        // An earlier average needs the latest game plus ten games before it, so any history of ten
        // or fewer games gives 0, as FirstGame expects.
        if (scores.size() <= 10)
            return 0;
        // The window runs from the eleventh-last score to the second-last, leaving out the game
        // just played.
        const long long sum = std::accumulate(scores.end() - 11, scores.end() - 1, 0LL);
        // The rounding comes from cint. The PreviousAverage cases pin it to round halves to even.
        return std::int16_t(cint(double(sum) / 10));
    }
    std::vector<std::int16_t> highest() const
    {
        // Sorts a copy in descending order and keeps at most ten entries, so repeated scores each
        // take a place.
        std::vector<std::int16_t> sorted = scores;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        sorted.resize(std::min<std::size_t>(sorted.size(), 10));
        return sorted;
    }
};

// The summary is fed one score at a time, in history order, through add.
ScoreSummary summary_of(const std::vector<std::int16_t>& scores)
{
    ScoreSummary summary;
    for (std::int16_t s : scores)
        summary.add(s);
    return summary;
}

void expect_matches_reference(const std::vector<std::int16_t>& scores)
{
    const ScoreSummary summary = summary_of(scores);
    const Reference ref(scores);
    // ASSERT stops the test before max_element, which would be undefined on an empty list. The
    // counts here always match because each history has at least one score.
    ASSERT_EQ(summary.game_count(), std::int64_t(scores.size()));
    EXPECT_EQ(summary.best_score(), *std::max_element(scores.begin(), scores.end()));
    EXPECT_EQ(summary.games_averaged(), ref.m());
    EXPECT_DOUBLE_EQ(summary.last_ten_average(), ref.average());
    EXPECT_EQ(summary.previous_average(), ref.previous());
    EXPECT_EQ(summary.highest_scores(), ref.highest());
}

// The fixed seed makes any failure repeat on the next run. Lengths from 1 to 40 cross the ten-game
// boundary many times, and scores range from negative to above every threshold.
TEST(ScoreSummaryNumbers, AgreeWithTheFullListForRandomHistories)
{
    // Catches a ring buffer or top-ten insertion that goes wrong only at
    // some lengths or orders.
    std::mt19937 gen(2001);
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> score(-600, 1400);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::int16_t> scores(length(gen));
        for (auto& s : scores)
            s = std::int16_t(score(gen));
        // Names the failing round in the output, so the history can be regenerated from the seed.
        SCOPED_TRACE(round);
        expect_matches_reference(scores);
    }
}

TEST(ScoreSummaryNumbers, FirstGame)
{
    // A single game averages over itself, and there is no earlier average yet, so that figure is
    // 0.
    const ScoreSummary s = summary_of({985});
    EXPECT_EQ(s.game_count(), 1);
    EXPECT_EQ(s.best_score(), 985);
    EXPECT_EQ(s.games_averaged(), 1);
    EXPECT_DOUBLE_EQ(s.last_ten_average(), 985.0);
    EXPECT_EQ(s.previous_average(), 0);
    EXPECT_EQ(s.highest_scores(), std::vector<std::int16_t>{985});
}

// The scores are 10, 20, …, 250. The last ten (160 to 250) average 205, and the ten before the
// latest (150 to 240) average 195. The highest ten run from 250 down to 160.
TEST(ScoreSummaryNumbers, TwentyFiveGamesAverageTheLastTenInFileOrder)
{
    std::vector<std::int16_t> scores;
    for (int i = 1; i <= 25; ++i)
        scores.push_back(std::int16_t(i * 10)); // game 25 scored 250
    const ScoreSummary s = summary_of(scores);
    EXPECT_EQ(s.games_averaged(), 10);
    EXPECT_DOUBLE_EQ(s.last_ten_average(), 205.0); // games 16 to 25
    EXPECT_EQ(s.previous_average(), 195);          // games 15 to 24
    EXPECT_EQ(s.highest_scores().size(), 10u);
    EXPECT_EQ(s.highest_scores().front(), 250);
    EXPECT_EQ(s.highest_scores().back(), 160);
}

TEST(ScoreSummaryNumbers, AllNegativeScores)
{
    // The best score must come out as -150 and the average as -225. A best score that started from
    // 0 would fail this test.
    const ScoreSummary s = summary_of({-150, -300});
    EXPECT_EQ(s.best_score(), -150);
    EXPECT_EQ((s.highest_scores()), (std::vector<std::int16_t>{-150, -300}));
    EXPECT_DOUBLE_EQ(s.last_ten_average(), -225.0);
}

struct PreviousCase {
    const char* name;
    // The test rebuilds the exact sum from this field. expected is the rounded mean of those ten
    // games.
    int ten_earlier_sum; // spread over ten games before the latest
    std::int16_t expected;
};

void PrintTo(const PreviousCase& c, std::ostream* os) { *os << c.name; }

class PreviousAverage : public ::testing::TestWithParam<PreviousCase> {};

// Holding all ten earlier games together pins the rounding of the earlier average to exact halves.
// The expected results only work if halves round to the even neighbour.
TEST_P(PreviousAverage, RoundsHalvesToEven)
{
    const PreviousCase& c = GetParam();
    // Each of the ten games gets the truncated tenth of the sum, and the remainder goes to the
    // first game, so the ten add up exactly to ten_earlier_sum. For 7995 that is 804 followed by
    // nine 799s. For -125 it is -17 followed by nine -12s.
    std::vector<std::int16_t> scores(10, std::int16_t(c.ten_earlier_sum / 10));
    scores[0] = std::int16_t(scores[0] + c.ten_earlier_sum % 10);
    scores.push_back(0); // the latest game does not count
    EXPECT_EQ(summary_of(scores).previous_average(), c.expected);
}

// 799.5 rounds to 800 and 800.5 also rounds to 800, while 801.5 rounds to 802. On the negative
// side, -12.5 rounds to -12 and -13.5 rounds to -14. Each half goes to the even neighbour.
INSTANTIATE_TEST_SUITE_P(
    Sums, PreviousAverage,
    ::testing::Values(PreviousCase{"mean_799_5_gives_800", 7995, 800},
                      PreviousCase{"mean_801_5_gives_802", 8015, 802},
                      PreviousCase{"mean_800_5_gives_800", 8005, 800},
                      PreviousCase{"mean_799_4_gives_799", 7994, 799},
                      PreviousCase{"mean_minus_12_5_gives_minus_12", -125, -12},
                      PreviousCase{"mean_minus_13_5_gives_minus_14", -135, -14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreSummaryNumbers, SumsOfExtremeScoresDoNotOverflow)
{
    // Regression: a 16-bit sum wraps after two scores of 20000.
    EXPECT_DOUBLE_EQ(summary_of(std::vector<std::int16_t>(11, 32767)).last_ten_average(), 32767.0);
    // Eleven games are needed so that the earlier average exists. Its ten scores of 32767 sum to
    // 327670, which is well beyond 16 bits.
    EXPECT_EQ(summary_of(std::vector<std::int16_t>(11, 32767)).previous_average(), 32767);
    EXPECT_DOUBLE_EQ(summary_of(std::vector<std::int16_t>(11, -32768)).last_ten_average(), -32768.0);
    EXPECT_EQ(summary_of(std::vector<std::int16_t>(11, -32768)).previous_average(), -32768);
}

TEST(ScoreSummaryNumbers, HaveNoLimitOnTheNumberOfGames)
{
    ScoreSummary s;
    // Scores cycle through 0 to 999 for a quarter of a million games, far more than any fixed-size
    // store would hold.
    for (int i = 0; i < 250'000; ++i)
        s.add(std::int16_t(i % 1000));
    s.add(5000);
    // The 64-bit game count must reach 250,001.
    EXPECT_EQ(s.game_count(), 250'001);
    EXPECT_EQ(s.best_score(), 5000);
    // The last ten: 991 to 999 and 5000.
    EXPECT_DOUBLE_EQ(s.last_ten_average(), (991 + 999) * 9 / 2.0 / 10 + 500.0);
    // 999 occurs 250 times, so places 1 and 2 are both 999 behind the 5000, which shows that
    // repeated scores are kept.
    EXPECT_EQ(s.highest_scores()[1], 999);
    EXPECT_EQ(s.highest_scores()[2], 999);
}

// ------------------------------------------------------ reading the history

class SummaryFromHistory : public ::testing::Test {
protected:
    // Each process gets its own temporary folder, named after its process id. Anything left over
    // from an earlier run with that id is removed before the folder is created.
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("digitroad-score-rules-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The fixture writes droad.txt inside the fresh folder and reads the summary back from it.
        path_ = (dir_ / "droad.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Each line ends in CR LF. Binary mode keeps the stream from translating the line endings on
    // any platform.
    void write(const std::vector<std::string>& lines)
    {
        std::ofstream out(path_, std::ios::binary);
        for (const auto& line : lines)
            out << line << "\r\n";
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(SummaryFromHistory, KeepsOnlyThePlayersGamesAtThisLevelAndWayToPlay)
{
    // Only lines that match the name exactly, at level 4 and with #FALSE# count. A different case
    // or a trailing blank in the name excludes a line, and so do level 5 and #TRUE#.
    write({
        R"("Player One","03-14-2001",4,#FALSE#,985,30)",
        R"("Player Two","03-14-2001",4,#FALSE#,1500,30)",
        R"("player one","03-14-2001",4,#FALSE#,1400,30)",
        R"("Player One ","03-14-2001",4,#FALSE#,1300,30)",
        R"("Player One","03-14-2001",5,#FALSE#,1200,30)",
        R"("Player One","03-14-2001",4,#TRUE#,1100,30)",
        R"("Player One","03-15-2001",4,#FALSE#,-40,5)",
    });
    const SummaryReading r = read_score_summary(path_, MatchingGames{"Player One", 4, false});
    EXPECT_TRUE(r.result.ok());
    EXPECT_EQ(r.summary.game_count(), 2);
    // The two matching scores come back in descending order, with the later, negative game last.
    EXPECT_EQ((r.summary.highest_scores()), (std::vector<std::int16_t>{985, -40}));

    // Asking for time-trial games from the same file picks up only the #TRUE# line.
    const SummaryReading trial = read_score_summary(path_, MatchingGames{"Player One", 4, true});
    EXPECT_EQ((trial.summary.highest_scores()), (std::vector<std::int16_t>{1100}));
}

TEST_F(SummaryFromHistory, MissingFileHasNoGames)
{
    // Without a file the summary has no games, and this case does not check read_score_summary's
    // result status.
    const SummaryReading r = read_score_summary(path_, MatchingGames{"Player One", 1, false});
    EXPECT_TRUE(r.summary.empty());
}

// ---------------------------------------------------------------- captions

TEST(SummaryCaptions, HighScoresLineSpacing)
{
    // Two blanks follow the colon, then each score adds a blank, its digits and three blanks. An
    // empty list leaves only the two blanks after the colon.
    EXPECT_EQ(high_scores_caption({1240, 980, -50}),
              "Your Highest Scores:   1240    980    -50   ");
    EXPECT_EQ(high_scores_caption({}), "Your Highest Scores:  ");
}

TEST(SummaryCaptions, TitleHasFourteenBlanksBeforeLevel)
{
    // The gap between the name and "Level" stays fourteen blanks wide for both one-digit and
    // two-digit levels.
    EXPECT_EQ(score_summary_title(3), "Digitroad" + std::string(14, ' ') + "Level 3");
    EXPECT_EQ(score_summary_title(11), "Digitroad" + std::string(14, ' ') + "Level 11");
}

TEST(SummaryCaptions, LevelAndGamesCoveredAreSignPadded)
{
    // Numbers get a blank in the sign slot, which is why "LAST" is followed by two blanks. A
    // ten-game history keeps that pattern, giving "10 GAME".
    EXPECT_EQ(level_number_caption(3), " LEVEL 3");
    EXPECT_EQ(way_to_play_caption(false), "Ten Problem Game");
    EXPECT_EQ(way_to_play_caption(true), "Time Trial Game");
    EXPECT_EQ(last_games_caption(6), "YOUR LAST  6 GAME");
    EXPECT_EQ(rank_for_last_games_caption(6), "For Your Last  6 Games");
    EXPECT_EQ(last_games_caption(10), "YOUR LAST  10 GAME");
}

TEST(SummaryCaptions, ShownAverageIsFloored)
{
    // Flooring goes toward minus infinity, so -12.5 shows as -13 and not as the truncated -12.
    EXPECT_EQ(shown_average(1003.7), 1003);
    EXPECT_EQ(shown_average(799.9), 799);
    EXPECT_EQ(shown_average(-12.5), -13);
    EXPECT_EQ(shown_average(800.0), 800);
}

TEST(SummaryCaptions, ShortNumbersMoveRight)
{
    // Only scores of 1000 or more start at 119. Every score below 1000, negatives down to -1000
    // included, starts at 127, eight pixels further right.
    EXPECT_EQ(score_label_left(999), 127);
    EXPECT_EQ(score_label_left(1000), 119);
    EXPECT_EQ(score_label_left(-50), 127);
    EXPECT_EQ(score_label_left(-1000), 127);
}

// --------------------------------------------------------------- promotion

struct PromotionCase {
    const char* name;
    bool time_trial;
    // The earlier rounded average, where 0 means there is none yet.
    std::int16_t previous;
    // The exact last-ten average, which the new rank is taken from.
    double average;
    bool earned;
    const char* old_word;
    const char* new_word;
};

void PrintTo(const PromotionCase& c, std::ostream* os) { *os << c.name; }

class PromotionTest : public ::testing::TestWithParam<PromotionCase> {};

// A promotion needs an earlier average above 0, a current average above it, and a different rank
// for the two. Each failing case breaks one of these conditions. Old and new ranks are always
// reported.
TEST_P(PromotionTest, NeedsAPositiveEarlierAverageARiseAndAnotherRank)
{
    const PromotionCase& c = GetParam();
    const RankTable& table = RankTable::for_game(c.time_trial);
    const Promotion p = promotion_test(table, c.previous, c.average);
    EXPECT_EQ(p.earned, c.earned);
    EXPECT_EQ(table.rank_word_in_capitals(p.old_rank), c.old_word);
    EXPECT_EQ(table.rank_word_in_capitals(p.new_rank), c.new_word);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PromotionTest,
    ::testing::Values(
        PromotionCase{"novice_to_player", false, 790, 801.0, true, "NOVICE", "PLAYER"},
        PromotionCase{"genius_to_zenithar", false, 1225, 1230.0, true, "MATH GENIUS", "ZENITHAR"},
        PromotionCase{"rounded_up_earlier_average_is_already_learner", false, 800, 805.0, false,
                      "PLAYER", "PLAYER"},
        PromotionCase{"no_earlier_average", false, 0, 900.0, false, "NOVICE", "VETERAN"},
        PromotionCase{"negative_earlier_average", false, -20, 850.0, false, "NOVICE", "PLAYER"},
        PromotionCase{"average_fell", false, 950, 850.0, false, "VETERAN", "PLAYER"},
        PromotionCase{"same_rank", false, 1260, 1265.0, false, "ZENITHAR", "ZENITHAR"},
        PromotionCase{"time_trial_table", true, 140, 160.0, true, "NOVICE", "PLAYER"},
        PromotionCase{"time_trial_same_rank_though_ten_problem_would_differ", true, 790, 810.0,
                      false, "MATH WHIZ", "MATH WHIZ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromotionTexts, NameAndRankWords)
{
    const RankTable& t = RankTable::ten_problem();
    EXPECT_EQ(congratulations_text("Player"), "Congratulations, Player!!!!");
    EXPECT_EQ(old_rank_text(t, 0), "Your old rank was NOVICE.");
    EXPECT_EQ(new_rank_text(t, 1), "Your new rank is PLAYER.");
    EXPECT_EQ(new_rank_text(t, 7), "Your new rank is ZENITHAR.");
}

// ------------------------------------------------------------------ ladder

std::string rows_shown(std::int64_t tick, int rank)
{
    std::string shown;
    // Turns each of the rows into one character, 'o' for a visible row and '-' for a hidden one.
    for (bool v : ladder_rows_visible(tick, rank))
        shown += v ? 'o' : '-';
    return shown;
}

TEST(RankLadder, RankThreeWalksThenBlinks)
{
    // Tick t hides row t-1 while the ladder climbs to the rank row, which takes ticks 1 to 4 here.
    // After that the rank row is hidden on even ticks and shown on odd ones.
    EXPECT_EQ(rows_shown(0, 3), "oooooooo");
    EXPECT_EQ(rows_shown(1, 3), "-ooooooo");
    EXPECT_EQ(rows_shown(2, 3), "o-oooooo");
    EXPECT_EQ(rows_shown(3, 3), "oo-ooooo");
    EXPECT_EQ(rows_shown(4, 3), "ooo-oooo");
    EXPECT_EQ(rows_shown(5, 3), "oooooooo");
    EXPECT_EQ(rows_shown(6, 3), "ooo-oooo");
    EXPECT_EQ(rows_shown(7, 3), "oooooooo");
}

TEST(RankLadder, NoviceBlinksFromTheFirstTick)
{
    // Rank 0 has no rows below it to climb past, so it follows the even/odd blink from tick 1.
    EXPECT_EQ(rows_shown(1, 0), "oooooooo");
    EXPECT_EQ(rows_shown(2, 0), "-ooooooo");
    EXPECT_EQ(rows_shown(3, 0), "oooooooo");
}

TEST(RankLadder, ZenitharWalksTheWholeLadder)
{
    EXPECT_EQ(rows_shown(7, 7), "oooooo-o");
    EXPECT_EQ(rows_shown(8, 7), "ooooooo-");
    EXPECT_EQ(rows_shown(9, 7), "oooooooo");
}

TEST(RankLadder, KeepsBlinkingAfterYearsOfTicks)
{
    // Regression: a 16-bit tick counter would wrap after nine hours.
    const std::int64_t ten_years = 10LL * 365 * 24 * 3600 * 2;
    // ten_years counts two ticks per second and is even, so rank row 2 is hidden on that tick and
    // shown again one tick later.
    EXPECT_EQ(rows_shown(ten_years, 2), "oo-ooooo");
    EXPECT_EQ(rows_shown(ten_years + 1, 2), "oooooooo");
    // Tick 98304 is past the 16-bit range and even, so it must still hide rank row 5.
    EXPECT_EQ(rows_shown(65536 + 32768, 5), "ooooo-oo");
}

} // namespace
