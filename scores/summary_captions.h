#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The texts and places of the score summary that follow from its numbers.
// Their blanks are part of the look the players know: numbers are written
// with a sign position in front ("  6" in "YOUR LAST  6 GAME").

// "Digitroad", 14 blanks, "Level 3".
std::string score_summary_title(int level);

// "Your Highest Scores:  " then " 1240   " for each score.
std::string high_scores_caption(const std::vector<std::int16_t>& highest_first);

// "Ten Problem Game" or "Time Trial Game".
std::string way_to_play_caption(bool time_trial_game);
// " LEVEL 3".
std::string level_number_caption(int level);

// "YOUR LAST  6 GAME" and "For Your Last  6 Games".
std::string last_games_caption(int games_averaged);
std::string rank_for_last_games_caption(int games_averaged);

// The average as the summary shows it: floored (799.9 shows 799, -12.5 -13).
std::int64_t shown_average(double last_ten_average);

// A score label's left edge in pixels: numbers below 1000 have one digit
// fewer, so they move right to keep their last digit where four digits end.
inline constexpr int score_label_design_left = 119;
inline constexpr int score_label_short_left = 127;
int score_label_left(std::int64_t shown_value);
