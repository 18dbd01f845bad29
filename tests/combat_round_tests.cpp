// Combat's rules without a window: whole rounds played on a CombatRound, with
// the clock's readings written into the script.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "games/combat_round.h"

namespace {

using Player = CombatRound::Player;
using Answer = CombatRound::Answer;

// --- What a round says, in words ------------------------------------------------------

std::string name_of(Player player)
{
    // Any player other than Q reads as "P".
    return player == Player::q ? "Q" : "P";
}

// The words below are the ones the scripts expect. A value outside the listed enumerators reads
// "?", so it shows up as a mismatch in the expectation rather than as an empty string.
std::string name_of(CombatRound::Failure cause)
{
    switch (cause) {
    case CombatRound::Failure::wrong_plate: return "wrong plate";
    case CombatRound::Failure::wrong_no_solution: return "wrong No Solution";
    case CombatRound::Failure::timeout: return "timeout";
    }
    return "?";
}

std::string name_of(CombatRound::State state)
{
    switch (state) {
    case CombatRound::State::open: return "open";
    case CombatRound::State::turn: return "turn";
    case CombatRound::State::steal_offered: return "steal offered";
    case CombatRound::State::steal_turn: return "steal turn";
    case CombatRound::State::settled: return "settled";
    }
    return "?";
}

// The failure prefix is built for every step but used only by the three outcomes in which a player
// failed. For steal_offered it is followed by the rival's name, taken from CombatRound::rival_of.
std::string describe(const CombatRound::Step& step)
{
    const std::string player = name_of(step.player);
    const std::string failure = player + " fails (" + name_of(step.cause) + "), ";
    switch (step.outcome) {
    case CombatRound::Outcome::nothing: return "nothing";
    case CombatRound::Outcome::buzzed_in: return player + " buzzes in";
    case CombatRound::Outcome::scored: return player + " scores";
    case CombatRound::Outcome::steal_offered:
        return failure + name_of(CombatRound::rival_of(step.player)) + " may steal";
    case CombatRound::Outcome::settled_on_banner: return failure + "settled on the banner";
    case CombatRound::Outcome::settled_at_once: return failure + "settled at once";
    case CombatRound::Outcome::steal_lapsed: return "the steal lapses";
    }
    return "?";
}

// Gives the running clock with its whole seconds left, followed by the step after a colon only
// when the reading changed something, for example "Time Left 0: P fails (timeout), Q may steal".
std::string describe(const CombatRound::ClockReading& reading)
{
    std::string text;
    switch (reading.clock) {
    case CombatRound::Clock::none: text = "no clock"; break;
    case CombatRound::Clock::answer: text = "Time Left " + std::to_string(reading.seconds_left); break;
    case CombatRound::Clock::steal: text = "Steal Time " + std::to_string(reading.seconds_left); break;
    }
    if (reading.step.outcome != CombatRound::Outcome::nothing)
        text += ": " + describe(reading.step);
    return text;
}

// Names what follows the wrong-answer banner once it ends.
std::string describe(CombatRound::AfterBanner after)
{
    switch (after) {
    case CombatRound::AfterBanner::steal_view: return "steal view";
    case CombatRound::AfterBanner::reveal: return "reveal";
    case CombatRound::AfterBanner::nothing: return "nothing";
    }
    return "?";
}

// The scores and the state, and the winner once there is one.
std::string standing(const CombatRound& round)
{
    // For example "Q -1, P 0, steal offered", with ", Q wins" appended once game_won holds.
    std::string text = "Q " + std::to_string(round.player_score(Player::q)) + ", P " +
                       std::to_string(round.player_score(Player::p)) + ", " + name_of(round.state());
    if (round.game_won())
        text += ", " + name_of(round.winner()) + " wins";
    return text;
}

// --- Scripts of whole rounds -------------------------------------------------------------

// One thing that happens to the round, and what the round should say to it.
struct Move {
    // Each kind maps to exactly one call on the round in PlayOut. The standing kind reads the
    // scores without changing them.
    enum class Kind { next_problem, key, answer, tick, banner_ends, skip, quit_question, standing };
    Kind kind;
    double at = 0.0; // the clock's reading; for the quit question, how long it was open
    Player player = Player::q;
    Answer answer = Answer::right_plate;
    // An empty expectation leaves the move unchecked.
    std::string expected;
};

// The braced {} leave player and answer at their value-initialised defaults; this kind does not
// read them.
Move next_problem() { return {Move::Kind::next_problem, 0.0, {}, {}, ""}; }
// The letter 'q' picks Q; any other letter picks P.
Move key(char letter, double at, std::string expected)
{
    return {Move::Kind::key, at, letter == 'q' ? Player::q : Player::p, {}, std::move(expected)};
}
Move answer(Answer answer, double at, std::string expected)
{
    return {Move::Kind::answer, at, {}, answer, std::move(expected)};
}
Move tick(double at, std::string expected) { return {Move::Kind::tick, at, {}, {}, std::move(expected)}; }
Move banner_ends(std::string expected) { return {Move::Kind::banner_ends, 0.0, {}, {}, std::move(expected)}; }
Move skip() { return {Move::Kind::skip, 0.0, {}, {}, ""}; }
// The duration travels in the at field and is passed to clocks_paused_for.
Move quit_question(double seconds_open) { return {Move::Kind::quit_question, seconds_open, {}, {}, ""}; }
// Checks the standing in the middle of a script, where the end field cannot reach.
Move check(std::string expected_standing)
{
    return {Move::Kind::standing, 0.0, {}, {}, std::move(expected_standing)};
}

// A problem that the player wins at once, from its start.
std::vector<Move> won_by(char letter)
{
    // The buzz-in is at 0.0 and the right plate at 1.0. Times start again at zero with each
    // problem because the turn clock counts from the buzz-in reading, as the timeout case with a
    // buzz-in at 10.0 shows. The player gains one point.
    return {next_problem(), key(letter, 0.0, ""), answer(Answer::right_plate, 1.0, "")};
}

// A problem on which the player lets the time run out and nobody steals.
std::vector<Move> timed_out_by(char letter)
{
    // The reading at 7.5 ends the turn: the player loses a point and the rival is offered the
    // steal, with no banner to wait for. The reading at 23.0, 15.5 seconds later, lets the steal
    // lapse and settles the problem.
    return {next_problem(), key(letter, 0.0, ""), tick(7.5, ""), tick(23.0, "")};
}

// Puts the scripts one after another, in the given order.
std::vector<Move> joined(std::initializer_list<std::vector<Move>> parts)
{
    std::vector<Move> all;
    for (const std::vector<Move>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct RoundCase {
    const char* name;
    std::vector<Move> moves;
    // Compared with standing() once every move has been played.
    const char* end; // the standing after the last move
};

// Makes the test listing show the case name instead of the moves.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class CombatRounds : public ::testing::TestWithParam<RoundCase> {};

// Plays the script; a move whose expectation is empty is only played.
TEST_P(CombatRounds, PlayOut)
{
    // A fresh round counts as settled until start_problem, so keys pressed before the first
    // problem do nothing.
    CombatRound round;
    // Counts moves from 1 so that a failed expectation names the move where it failed.
    int number = 0;
    for (const Move& move : GetParam().moves) {
        ++number;
        // Stays empty for the kinds whose calls return nothing to describe.
        std::string said;
        switch (move.kind) {
        case Move::Kind::next_problem: round.start_problem(); break;
        case Move::Kind::key: said = describe(round.buzz_in(move.player, move.at)); break;
        case Move::Kind::answer: said = describe(round.answer(move.answer, move.at)); break;
        case Move::Kind::tick: said = describe(round.read_clocks(move.at)); break;
        case Move::Kind::banner_ends: said = describe(round.wrong_banner_ended()); break;
        case Move::Kind::skip: round.skip(); break;
        case Move::Kind::quit_question: round.clocks_paused_for(move.at); break;
        case Move::Kind::standing: said = standing(round); break;
        }
        if (!move.expected.empty()) {
            EXPECT_EQ(said, move.expected) << "move " << number;
        }
    }
    // The final standing is always checked, even when every move went unchecked.
    EXPECT_EQ(standing(round), GetParam().end);
}

const RoundCase rounds[] = {
    {"q_wrong_then_p_steals_right",
     {next_problem(),
      key('q', 0.0, "Q buzzes in"),
      tick(0.1, "Time Left 7"),
      answer(Answer::wrong_plate, 2.0, "Q fails (wrong plate), P may steal"),
      tick(2.1, "Steal Time 15"),
      banner_ends("steal view"),
      key('q', 4.2, "nothing"), // Q has failed on this problem
      key('p', 4.3, "P buzzes in"),
      tick(4.4, "Time Left 7"),
      key('p', 4.5, "nothing"),
      answer(Answer::right_plate, 5.0, "P scores"),
      tick(5.1, "no clock")},
     "Q -1, P 1, settled"},

    {"keys_of_either_player_count_for_nothing_during_a_turn",
     {next_problem(), key('p', 1.0, "P buzzes in"), key('q', 1.1, "nothing"), key('p', 1.2, "nothing"),
      check("Q 0, P 0, turn"), answer(Answer::right_plate, 2.0, "P scores"), key('q', 2.1, "nothing")},
     "Q 0, P 1, settled"},

    {"keys_before_the_first_problem_count_for_nothing",
     {key('q', 0.0, "nothing"), key('p', 0.1, "nothing"), tick(0.2, "no clock")},
     "Q 0, P 0, settled"},

    {"turn_times_out_on_the_first_reading_at_seven_and_a_half_seconds",
     {next_problem(),
      key('p', 10.0, "P buzzes in"),
      tick(10.1, "Time Left 7"),
      tick(13.6, "Time Left 3"),
      tick(16.5, "Time Left 1"), // 6.5 rounds to the even 6
      tick(17.4, "Time Left 0"),
      check("Q 0, P 0, turn"),
      tick(17.5, "Time Left 0: P fails (timeout), Q may steal"),
      tick(17.6, "Steal Time 15"),
      banner_ends("steal view")},
     "Q 0, P -1, steal offered"},

    {"steal_lapses_on_the_first_reading_at_fifteen_and_a_half_seconds",
     {next_problem(),
      key('q', 0.0, "Q buzzes in"),
      tick(7.5, "Time Left 0: Q fails (timeout), P may steal"),
      tick(15.0, "Steal Time 7"), // 7.5 seconds round to the even 8
      tick(22.9, "Steal Time 0"),
      check("Q -1, P 0, steal offered"),
      tick(23.0, "Steal Time 0: the steal lapses"),
      key('p', 23.1, "nothing"),
      tick(23.2, "no clock")},
     "Q -1, P 0, settled"},

    {"second_timeout_settles_at_once",
     {next_problem(),
      key('p', 0.0, "P buzzes in"),
      tick(7.5, "Time Left 0: P fails (timeout), Q may steal"),
      key('q', 8.0, "Q buzzes in"),
      tick(15.4, "Time Left 0"),
      tick(15.5, "Time Left 0: Q fails (timeout), settled at once"),
      tick(15.6, "no clock"),
      key('p', 15.7, "nothing")},
     "Q -1, P -1, settled"},

    {"second_wrong_answer_settles_and_the_banner_reveals",
     {next_problem(),
      key('q', 0.0, "Q buzzes in"),
      answer(Answer::wrong_plate, 1.0, "Q fails (wrong plate), P may steal"),
      banner_ends("steal view"),
      key('p', 3.2, "P buzzes in"),
      answer(Answer::wrong_plate, 4.0, "P fails (wrong plate), settled on the banner"),
      tick(4.1, "no clock"),
      banner_ends("reveal")},
     "Q -1, P -1, settled"},

    {"no_buzz_in_while_the_wrong_banner_shows",
     {next_problem(),
      key('q', 0.0, "Q buzzes in"),
      answer(Answer::wrong_plate, 1.0, "Q fails (wrong plate), P may steal"),
      key('p', 1.05, "nothing"),
      tick(1.1, "Steal Time 15"),
      key('p', 3.0, "nothing"),
      banner_ends("steal view"),
      key('p', 3.1, "P buzzes in")},
     "Q -1, P 0, steal turn"},

    {"skip_during_a_steal_stops_its_clock",
     {next_problem(),
      key('q', 0.0, "Q buzzes in"),
      answer(Answer::wrong_plate, 1.0, "Q fails (wrong plate), P may steal"),
      banner_ends("steal view"),
      skip(),
      tick(3.2, "no clock"),
      tick(30.0, "no clock"),
      key('p', 30.1, "nothing")},
     "Q -1, P 0, settled"},

    {"skip_before_the_wrong_banner_has_ticked_leaves_nothing_to_reveal",
     {next_problem(), key('q', 0.0, "Q buzzes in"),
      answer(Answer::wrong_plate, 1.0, "Q fails (wrong plate), P may steal"), skip(),
      banner_ends("nothing")},
     "Q -1, P 0, settled"},

    // Regression: the next problem, started before the wrong banner had
    // ended, kept the banner's hold on the keys, and nobody could buzz in again.
    {"next_problem_before_the_wrong_banner_ends_takes_keys_again",
     {next_problem(), key('q', 0.0, "Q buzzes in"),
      answer(Answer::wrong_plate, 1.0, "Q fails (wrong plate), P may steal"), skip(), next_problem(),
      key('p', 1.5, "P buzzes in")},
     "Q -1, P 0, turn"},

    {"skip_before_any_buzz_in_scores_nothing",
     {next_problem(), skip(), key('q', 0.1, "nothing"), key('p', 0.2, "nothing"), tick(0.3, "no clock")},
     "Q 0, P 0, settled"},

    {"right_no_solution_in_a_turn_scores",
     {next_problem(), key('p', 0.0, "P buzzes in"), answer(Answer::right_no_solution, 1.0, "P scores")},
     "Q 0, P 1, settled"},

    {"wrong_no_solution_in_a_turn_offers_the_steal",
     {next_problem(), key('q', 0.0, "Q buzzes in"),
      answer(Answer::wrong_no_solution, 1.0, "Q fails (wrong No Solution), P may steal"),
      key('p', 1.1, "nothing"), banner_ends("steal view")},
     "Q -1, P 0, steal offered"},

    {"right_no_solution_in_a_steal_scores",
     {next_problem(), key('q', 0.0, ""), answer(Answer::wrong_plate, 1.0, ""), banner_ends(""),
      key('p', 3.2, "P buzzes in"), answer(Answer::right_no_solution, 4.0, "P scores")},
     "Q -1, P 1, settled"},

    {"wrong_no_solution_in_a_steal_settles_and_the_banner_reveals",
     {next_problem(), key('q', 0.0, ""), tick(7.5, ""), key('p', 8.0, "P buzzes in"),
      answer(Answer::wrong_no_solution, 9.0, "P fails (wrong No Solution), settled on the banner"),
      banner_ends("reveal")},
     "Q -1, P -1, settled"},

    {"answers_without_a_buzz_in_score_nothing_and_the_banner_reveals",
     {next_problem(), answer(Answer::right_plate, 1.0, "nothing"), answer(Answer::wrong_plate, 2.0, "nothing"),
      answer(Answer::wrong_no_solution, 2.5, "nothing"), banner_ends("reveal")},
     "Q 0, P 0, open"},

    {"quit_question_time_is_not_counted_in_a_turn",
     {next_problem(),
      key('q', 0.0, "Q buzzes in"),
      tick(3.0, "Time Left 4"),
      quit_question(20.0),
      tick(23.1, "Time Left 4"),
      tick(27.4, "Time Left 0"),
      tick(27.5, "Time Left 0: Q fails (timeout), P may steal")},
     "Q -1, P 0, steal offered"},

    {"quit_question_time_is_not_counted_in_a_steal",
     {next_problem(),
      key('q', 0.0, "Q buzzes in"),
      tick(7.5, "Time Left 0: Q fails (timeout), P may steal"),
      tick(10.5, "Steal Time 12"),
      quit_question(20.0),
      tick(30.6, "Steal Time 12"),
      tick(42.9, "Steal Time 0"),
      tick(43.0, "Steal Time 0: the steal lapses")},
     "Q -1, P 0, settled"},

    {"a_player_barred_on_one_problem_may_buzz_in_on_the_next",
     joined({timed_out_by('q'), {check("Q -1, P 0, settled"), next_problem(), key('q', 0.0, "Q buzzes in")}}),
     "Q -1, P 0, turn"},

    {"q_reaches_five_while_p_has_three",
     joined({won_by('q'), won_by('p'), won_by('q'), won_by('p'), won_by('q'), won_by('p'), won_by('q'),
             {check("Q 4, P 3, settled")}, won_by('q')}),
     "Q 5, P 3, settled, Q wins"},

    {"p_wins_while_q_is_below_zero",
     joined({timed_out_by('q'), timed_out_by('q'), won_by('p'), won_by('p'), won_by('p'), won_by('p'),
             {check("Q -2, P 4, settled")}, won_by('p')}),
     "Q -2, P 5, settled, P wins"},

    {"minus_five_wins_nothing",
     joined({timed_out_by('p'), timed_out_by('p'), timed_out_by('p'), timed_out_by('p'), timed_out_by('p')}),
     "Q 0, P -5, settled"},
};

// Each case runs as Rounds/CombatRounds.PlayOut/ followed by its name.
INSTANTIATE_TEST_SUITE_P(Rounds, CombatRounds, ::testing::ValuesIn(rounds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
