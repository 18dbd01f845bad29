/*
 * Decides whether the latest ten-game average earns a promotion, and builds the promotion panel's
 * lines from a rank table.
 */
#include "scores/promotion.h"
#include "scores/rank_table.h"

Promotion promotion_test(const RankTable& table, std::int16_t previous_average,
                         double last_ten_average)
{
    Promotion p;
    p.old_rank = table.rank_of(previous_average);
    p.new_rank = table.rank_of(last_ten_average);
    // A rise inside one rank earns nothing: in the ten-problem table, 850 after 820 keeps the word
    // "player", so there is no promotion.
    p.earned = previous_average > 0 && last_ten_average > previous_average &&
               table.rank_word(p.old_rank) != table.rank_word(p.new_rank);
    return p;
}

std::string congratulations_text(const std::string& first_name)
{
    return "Congratulations, " + first_name + "!!!!";
}

std::string old_rank_text(const RankTable& table, int rank)
{
    // The capitals come from the panel word, so LEARNER reads PLAYER here.
    return "Your old rank was " + table.rank_word_in_capitals(rank) + ".";
}

std::string new_rank_text(const RankTable& table, int rank)
{
    return "Your new rank is " + table.rank_word_in_capitals(rank) + ".";
}
