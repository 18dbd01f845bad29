#pragma once

#include <array>
#include <cstdint>

#include "games/game_flow_rules.h"

// Start reading here for Combat's rules. Two players share the keyboard: the
// Q player buzzes in with Q, the P player with P. Each problem moves through
//
//   open --X buzzes in--> turn of X --right--> settled (X + 1)
//                                   --wrong, or past 7 s--> steal offered to Y (X - 1)
//   steal offered to Y --Y buzzes in--> steal turn of Y --right--> settled (Y + 1)
//                                                       --wrong, or past 7 s--> settled (Y - 1)
//   steal offered to Y --past 15 s, or Skip Problem--> settled (no score changes)
//   open --Skip Problem--> settled
//
// and the first player to reach 5 points wins the game. After a wrong answer
// the steal waits for the wrong banner to go, while its clock already runs.
//
// CombatRound holds both scores across the game and the state of the problem
// in play. It sees no window: the four-plate screen hands it the players'
// keys, the answers, the clock's readings and Skip Problem, and shows what
// each call says happened. Times are seconds of a clock that runs on
// steadily, read by the caller; the clocks count whole seconds, halves to the
// even one, so a turn ends on the first reading at 7.5 seconds and a steal on
// the first at 15.5.
class CombatRound {
public:
    enum class Player { q = 0, p = 1 };

    enum class State {
        open,          // nobody has buzzed in; either player may
        turn,          // the first player to buzz in answers
        steal_offered, // the first player failed; the other may buzz in
        steal_turn,    // the other player answers
        settled,       // nothing more to score; also before the first problem
    };

    enum class Answer { right_plate, right_no_solution, wrong_plate, wrong_no_solution };

    // What ended a turn badly.
    enum class Failure { wrong_plate, wrong_no_solution, timeout };

    // What a call did, for the screen to show.
    enum class Outcome {
        nothing,            // the key or answer counted for nothing
        buzzed_in,          // player holds the turn; the answer clock starts
        scored,             // player answered right: + 1, settled
        steal_offered,      // player failed first: - 1; the rival may steal
        settled_on_banner,  // player answered wrong a second time: - 1, settled;
                            // the answer is revealed when the wrong banner goes
        settled_at_once,    // player ran out of time a second time: - 1, settled,
                            // the answer shows at once
        steal_lapsed,       // nobody claimed the steal in time: settled, no score changes
    };

    struct Step {
        Outcome outcome = Outcome::nothing;
        Player player = Player::q;
        Failure cause = Failure::timeout; // for a failure
    };

    // The clock the status bar shows after a reading.
    enum class Clock { none, answer, steal };

    struct ClockReading {
        Clock clock = Clock::none;
        // Whole seconds left, never below 0: the reading that finds the
        // time past the limit shows 0 and ends the turn or the steal.
        int seconds_left = 0;
        Step step; // a timeout or a lapsed steal, if this reading made one
    };

    // What the end of the wrong banner brings back.
    enum class AfterBanner {
        steal_view, // the steal offer, held back while the banner showed
        reveal,     // the answer
        nothing,    // the problem was settled under the banner (Skip Problem)
    };

    static constexpr int answer_time_limit = combat_answer_seconds;
    static constexpr int steal_time_limit = combat_steal_seconds;
    static constexpr int winning_score = combat_winning_score;

    static Player rival_of(Player player) { return player == Player::q ? Player::p : Player::q; }

    // A new problem: open, both players may buzz in. The scores carry on.
    void start_problem();

    // A player's key: takes the turn when the player may buzz in now.
    Step buzz_in(Player player, double now);
    // The answer of the player holding the turn; nothing when nobody holds it.
    Step answer(Answer answer, double now);
    // A reading of the running clock, once a timer tick.
    ClockReading read_clocks(double now);
    // The wrong banner has gone: until then nobody could claim the steal.
    AfterBanner wrong_banner_ended();
    // Skip Problem: the problem is settled without scoring, a steal on offer
    // ends with it, so its clock cannot settle the problem a second time.
    void skip();
    // The quit question held the game still for these seconds: the player
    // holding the turn, or the one offered the steal, keeps them.
    void clocks_paused_for(double seconds);

    State state() const { return state_; }
    int player_score(Player player) const { return player_score_[index(player)]; }
    // Holds the turn: buzzed in and may answer.
    bool turn(Player player) const;
    bool someone_holds_turn() const { return state_ == State::turn || state_ == State::steal_turn; }
    // Has not failed on this problem, nor lost it to the rival's buzz-in. The
    // screen shows it as the colour of the player's labels.
    bool eligible(Player player) const { return eligible_[index(player)]; }
    // Keys are taken: the problem is open or a steal is on offer.
    bool key_preview() const { return state_ == State::open || state_ == State::steal_offered; }
    bool steal_running() const { return state_ == State::steal_offered; }

    bool game_won() const;
    // The player with more points; P when they are level.
    Player winner() const;

private:
    static int index(Player player) { return static_cast<int>(player); }
    Step fail(Failure cause, double now);

    State state_ = State::settled;
    // Who holds the turn, or, while a steal is offered, who failed.
    Player turn_player_ = Player::q;
    std::array<std::int16_t, 2> player_score_{};
    std::array<bool, 2> eligible_{true, true};
    int buzz_in_count_ = 0;
    double buzz_in_time_ = 0.0;
    double steal_start_time_ = 0.0;
    // After a wrong answer the steal waits for the wrong banner to go.
    bool wrong_banner_up_ = false;
};
