/*
 * Turns the summary's numbers into the texts it shows and gives a score label's left edge from the
 * shown value, building the numbers with plain_number and sign_padded_number.
 */
#include "scores/summary_captions.h"
#include "shell/number_forms.h"

std::string score_summary_title(int level)
{
    return "Digitroad              Level " + plain_number(level);
}

std::string high_scores_caption(const std::vector<std::int16_t>& highest_first)
{
    std::string caption = "Your Highest Scores:  ";
    for (std::int16_t score : highest_first)
        caption += " " + plain_number(score) + "   ";
    return caption;
}

std::string way_to_play_caption(bool time_trial_game)
{
    return time_trial_game ? "Time Trial Game" : "Ten Problem Game";
}

std::string level_number_caption(int level)
{
    return " LEVEL" + sign_padded_number(level);
}

std::string last_games_caption(int games_averaged)
{
    return "YOUR LAST " + sign_padded_number(games_averaged) + " GAME";
}

std::string rank_for_last_games_caption(int games_averaged)
{
    return "For Your Last " + sign_padded_number(games_averaged) + " Games";
}

std::int64_t shown_average(double last_ten_average)
{
    return int_floor(last_ten_average);
}

int score_label_left(std::int64_t shown_value)
{
    // The limit is 1000: 999 gives 127 and 1000 gives 119; every negative value takes the short
    // left.
    return shown_value < 1000 ? score_label_short_left : score_label_design_left;
}
