#include "games/game_flow_rules.h"

#include <cmath>

#include "shell/number_forms.h"

namespace {

// Clock readings are differences of large second counts, so 5/9 s can come
// out as 0.55555555555554 and tip a bonus that sits exactly on a half. Values
// are taken to a millionth before rounding, far finer than a timer tick.
double settle(double x)
{
    return std::round(x * 1e6) / 1e6;
}

} // namespace

std::int16_t whole_seconds(double elapsed)
{
    if (!(elapsed > 0.0))
        return 0;
    return saturate16(int_floor(settle(elapsed)));
}

int time_bonus_points(double elapsed)
{
    if (elapsed >= 30.0)
        return 0;
    // A clock that never goes backwards gives no negative time; should one
    // appear anyway, the bonus stays at its starting 27.
    const double t = elapsed > 0.0 ? elapsed : 0.0;
    return static_cast<int>(cint(settle(0.9 * (30.0 - t))));
}

int time_left(int allowance, int seconds_used, double elapsed)
{
    return allowance - seconds_used - whole_seconds(elapsed);
}

int time_trial_allowance(int level)
{
    return level <= 1 ? 60 : 120;
}

int wrong_answer_penalty(int level)
{
    if (level <= 1)
        return 50;
    if (level <= 7)
        return level == 5 || level == 7 ? 20 : 25;
    return 20;
}

std::int16_t add_saturated(std::int16_t total, long long amount)
{
    return saturate16(static_cast<long long>(total) + amount);
}

std::string level_caption(int level)
{
    return "Level " + plain_number(level);
}

std::string problem_caption(int problem_number)
{
    return "Problem " + sign_padded_number(problem_number) + " of 10";
}

std::string combat_problem_caption(int problem_number)
{
    return "Problem " + sign_padded_number(problem_number);
}

std::string time_left_caption(int seconds_left)
{
    if (seconds_left > 0)
        return "Time Left" + sign_padded_number(seconds_left);
    return "Time Left 0";
}

std::string average_score_caption(int total_score, int problem_number)
{
    if (problem_number <= 0)
        return "Average Score" + sign_padded_number(0);
    // Int, not CInt: the average rounds down, so -33.3 shows as -34.
    return "Average Score" +
           sign_padded_number(int_floor(static_cast<double>(total_score) / problem_number));
}

std::string total_score_caption(int total_score)
{
    return "Total Score " + sign_padded_number(total_score);
}

std::string score_caption(int points)
{
    return "Score " + sign_padded_number(points);
}

std::string time_bonus_caption(int bonus)
{
    return "Time Bonus " + sign_padded_number(bonus);
}

std::string well_done_caption(const std::string& first_name)
{
    return "Well Done, " + first_name + "!!!";
}
