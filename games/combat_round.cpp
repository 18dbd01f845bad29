/*
 * Plays Combat one problem at a time for the four-plate screen, keeping both scores for the whole
 * game. start_problem opens a problem, buzz_in and answer move it between the turn and steal
 * states, and read_clocks, called on each tick, ends a turn or steal once its time is past the
 * limit. Wrong answers and timeouts both go through fail, which offers the steal after a first
 * failure and settles the problem after a second. The wrong banner flag is set by fail and cleared
 * by wrong_banner_ended, and it holds back buzz-ins while the steal clock already runs.
 */
#include "games/combat_round.h"

#include <algorithm>

#include "shell/number_forms.h"

namespace {

// The clocks count whole seconds, halves to the even one.
int whole_seconds_since(double start, double now)
{
    // For example, 6.5 s gives 6 and 8.5 s gives 8, so seconds_left can skip or repeat a value at
    // a half.
    return static_cast<int>(cint(now - start));
}

} // namespace

void CombatRound::start_problem()
{
    state_ = State::open;
    eligible_ = {true, true};
    // This must be reset, because wrong_banner_ended tells a first failure from a second by this
    // count.
    buzz_in_count_ = 0;
    wrong_banner_up_ = false;
}

bool CombatRound::turn(Player player) const
{
    return someone_holds_turn() && turn_player_ == player;
}

CombatRound::Step CombatRound::buzz_in(Player player, double now)
{
    // Nobody buzzes in while the wrong banner shows: after a wrong answer the
    // steal is claimed only once the banner has gone.
    if (!key_preview() || wrong_banner_up_ || !eligible_[index(player)])
        return {};
    // The key_preview guard leaves only open or steal_offered here, so this maps open to turn and
    // steal_offered to steal_turn.
    state_ = state_ == State::open ? State::turn : State::steal_turn;
    turn_player_ = player;
    ++buzz_in_count_;
    buzz_in_time_ = now;
    // In a steal the rival is the player who failed and is already ineligible; on an open problem
    // this shuts out the other key.
    eligible_[index(rival_of(player))] = false;
    return {Outcome::buzzed_in, player};
}

CombatRound::Step CombatRound::answer(Answer answer, double now)
{
    switch (answer) {
    case Answer::right_plate:
    case Answer::right_no_solution:
        if (!someone_holds_turn())
            return {};
        player_score_[index(turn_player_)] = add_saturated(player_score_[index(turn_player_)], 1);
        state_ = State::settled;
        return {Outcome::scored, turn_player_};
    case Answer::wrong_plate:
        return fail(Failure::wrong_plate, now);
    case Answer::wrong_no_solution:
        return fail(Failure::wrong_no_solution, now);
    }
    // This is reached only by an Answer value outside the four named ones.
    return {};
}

CombatRound::Step CombatRound::fail(Failure cause, double now)
{
    if (!someone_holds_turn())
        return {};
    const Player player = turn_player_;
    // Scores may go below zero; add_saturated only stops them at the 16-bit limits.
    player_score_[index(player)] = add_saturated(player_score_[index(player)], -1);
    eligible_[index(player)] = false;
    if (state_ == State::turn) {
        state_ = State::steal_offered;
        steal_start_time_ = now;
        // The rival was shut out when this player buzzed in, so the rival is let back in for the
        // steal.
        eligible_[index(rival_of(player))] = true;
        // A timeout shows no banner, so the steal can be claimed at the very next key.
        wrong_banner_up_ = cause != Failure::timeout;
        return {Outcome::steal_offered, player, cause};
    }
    state_ = State::settled;
    return {cause == Failure::timeout ? Outcome::settled_at_once : Outcome::settled_on_banner, player,
            cause};
}

CombatRound::ClockReading CombatRound::read_clocks(double now)
{
    ClockReading reading;
    if (state_ == State::steal_offered) {
        // The steal clock runs from the failure on, through the wrong banner.
        const int steal_elapsed_seconds = whole_seconds_since(steal_start_time_, now);
        reading.clock = Clock::steal;
        reading.seconds_left = std::max(0, steal_time_limit - steal_elapsed_seconds);
        // The player offered the steal is the rival of turn_player_, because turn_player_ still
        // names the one who failed.
        if (steal_elapsed_seconds > steal_time_limit) {
            state_ = State::settled;
            reading.step = {Outcome::steal_lapsed, rival_of(turn_player_)};
        }
        return reading;
    }
    if (!someone_holds_turn())
        return reading;
    const int answer_elapsed_seconds = whole_seconds_since(buzz_in_time_, now);
    reading.clock = Clock::answer;
    reading.seconds_left = std::max(0, answer_time_limit - answer_elapsed_seconds);
    if (answer_elapsed_seconds > answer_time_limit)
        reading.step = fail(Failure::timeout, now);
    return reading;
}

CombatRound::AfterBanner CombatRound::wrong_banner_ended()
{
    wrong_banner_up_ = false;
    if (steal_running())
        return AfterBanner::steal_view;
    // Skip Problem, clicked before the banner's first tick took the button
    // away, has settled the problem and shown the answer already.
    return buzz_in_count_ == 1 ? AfterBanner::nothing : AfterBanner::reveal;
}

void CombatRound::skip()
{
    state_ = State::settled;
}

void CombatRound::clocks_paused_for(double seconds)
{
    // Both start times shift, but only the clock of the current state is ever read, so shifting
    // the idle one does no harm.
    buzz_in_time_ += seconds;
    steal_start_time_ += seconds;
}

bool CombatRound::game_won() const
{
    // A score must equal the winning score exactly.
    return player_score_[index(Player::q)] == winning_score ||
           player_score_[index(Player::p)] == winning_score;
}

CombatRound::Player CombatRound::winner() const
{
    return player_score_[index(Player::q)] > player_score_[index(Player::p)] ? Player::q : Player::p;
}
