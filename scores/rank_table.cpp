/*
 * Holds the two fixed eight-rung ladders, one for the Ten Problem Game and one for the Time Trial
 * Game, and answers lookups on them. A value's rank comes from a scan over the thresholds. Rows
 * are fetched with the rank clamped into range, and the panel word can be turned into capitals for
 * display.
 */
#include "scores/rank_table.h"

#include <algorithm>
#include <cctype>

namespace {

// NOVICE's threshold is never consulted; rank_of starts from rank 1.
constexpr RankTable ten_problem_rank_table({{
    {0, "NOVICE", "novice", "   0   NOVICE"},
    {800, "LEARNER", "player", "  800   LEARNER"},
    {900, "VETERAN", "veteran", "  900   VETERAN"},
    {1000, "CALCULATOR", "calculator", "  1000   CALCULATOR"},
    {1100, "MATH PRO", "math pro", "  1100   MATH PRO"},
    {1150, "MATH WHIZ", "math whiz", "  1150   MATH WHIZ"},
    {1200, "MATH GENIUS", "math genius", "  1200   MATH GENIUS"},
    {1230, "ZENITHAR", "Zenithar", "  1230   ZENITHAR"},
}});

constexpr RankTable time_trial_rank_table({{
    {0, "NOVICE", "novice", "   0   NOVICE"},
    {150, "LEARNER", "player", "  150   LEARNER"},
    {300, "VETERAN", "veteran", "  300   VETERAN"},
    {450, "CALCULATOR", "calculator", "    450   CALCULATOR"},
    {600, "MATH PRO", "math pro", "    600   MATH PRO"},
    {750, "MATH WHIZ", "math whiz", "    750   MATH WHIZ"},
    {1000, "MATH GENIUS", "math genius", "  1000   MATH GENIUS"},
    {1250, "ZENITHAR", "Zenithar", "  1250   ZENITHAR"},
}});

} // namespace

const RankTable& RankTable::ten_problem() { return ten_problem_rank_table; }
const RankTable& RankTable::time_trial() { return time_trial_rank_table; }

const RankTable& RankTable::for_game(bool time_trial_game)
{
    return time_trial_game ? time_trial() : ten_problem();
}

int RankTable::rank_of(double value) const
{
    int rank = 0;
    // The scan keeps the last threshold reached, so the thresholds must rise down the table. 1120
    // in the ten-problem table passes 800, 900, 1000 and 1100 but not 1150, which gives rank 4
    // (MATH PRO); a negative value stays at 0.
    for (int i = 1; i < rank_count; ++i) {
        if (rows_[i].threshold <= value)
            rank = i;
    }
    return rank;
}

const RankRow& RankTable::row(int rank) const
{
    // Ranks out of range are clamped to the ends, so -1 reads NOVICE and 9 reads ZENITHAR instead
    // of indexing outside the array.
    return rows_[std::clamp(rank, 0, rank_count - 1)];
}

std::string RankTable::rank_word_in_capitals(int rank) const
{
    std::string word(rank_word(rank));
    // Each char is taken as unsigned char before toupper, which needs a value in that range;
    // "Zenithar" becomes "ZENITHAR".
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}
