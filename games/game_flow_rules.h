#pragma once

#include <cstdint>
#include <string>

// The arithmetic of a game in progress, shared by the three game screens:
// the time bonus, the Time Trial clock, the running total and the exact
// captions of the status bar. The screens only show what these return.

// A right answer's points before its time bonus.
inline constexpr int right_answer_points = 100;

// The problems of a Ten Problem Game.
inline constexpr int ten_problem_game_length = 10;

// Combat: the seconds a player has to answer after buzzing in, the seconds the
// other player has to steal a missed problem, and the score that wins.
inline constexpr int combat_answer_seconds = 7;
inline constexpr int combat_steal_seconds = 15;
inline constexpr int combat_winning_score = 5;

// Seconds are counted in whole seconds with the fraction dropped, so a
// problem answered within one second costs no Time Trial time.
std::int16_t whole_seconds(double elapsed);

// The bonus a right answer earns t seconds into its problem: CInt(0.9 x (30 - t)),
// halves to even, so 27 at the start, 26 from 5/9 s (26.5 rounds down to the
// even 26) and 0 from 29.45 s. From 30 s on there is no bonus.
int time_bonus_points(double elapsed);

// Seconds a Time Trial has left while a problem runs.
int time_left(int allowance, int seconds_used, double elapsed);

// The Time Trial allowance of a level's screen in seconds: 60 on the level-1
// screen, 120 on the four-plate and rearrange screens.
int time_trial_allowance(int level);

// What a wrong answer costs at a level: 50 on the level-1 screen; 25 on the
// four-plate screen, but 20 on its "No Solution" levels 5 and 7; 20 on the
// rearrange screen.
int wrong_answer_penalty(int level);

// Running totals are 16-bit, as the history record needs; they stop at the
// limits instead of wrapping round to the other sign.
std::int16_t add_saturated(std::int16_t total, long long amount);

// Status bar captions. "Problem ", "Score ", "Time Bonus " and "Total Score "
// end in a blank and the number brings its own sign blank, so two blanks
// stand before a number that is zero or more; "Average Score" and
// "Time Left" end without one.
std::string level_caption(int level);
std::string problem_caption(int problem_number);        // Ten Problem Game
std::string combat_problem_caption(int problem_number); // Combat: no " of 10"
std::string time_left_caption(int seconds_left);
std::string average_score_caption(int total_score, int problem_number);
std::string total_score_caption(int total_score);
std::string score_caption(int points);
std::string time_bonus_caption(int bonus);
// A new problem shows this until the first tick, whatever the bonus will be.
inline constexpr const char* opening_time_bonus_caption = "Time Bonus 25";
// After a wrong answer the bonus is gone for the rest of the problem.
inline constexpr const char* lost_time_bonus_caption = "Time Bonus 0";

// The reveal, or a right "No Solution", of a problem that has no answer
// (the four-plate and rearrange screens).
inline constexpr const char* no_solution_caption = "There is no solution.";

std::string well_done_caption(const std::string& first_name);
