// Combat on the four-plate screen: two players at one keyboard buzz in with
// Q and P, answer within 7 seconds, may steal within 15, and the first to 5
// points wins. Driven with real key events, mouse clicks and the clock double.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/four_plate_fixture.h"

namespace {

using namespace test_support;

using Player = license::Player;

class CombatGame : public FourPlateGame {
protected:
    void SetUp() override
    {
        FourPlateGame::SetUp();
        state.set_game_kind(GameKind::combat);
    }

    // One plain key event as the keyboard sends it, not marked as a repeat,
    // with the time the window system stamped on it (0 for none). It takes
    // the real way in: the application's event filters, then the control that
    // has the focus (or receiver).
    void send_key(QEvent::Type type, char key, ulong at = 0, QWidget* receiver = nullptr)
    {
        QWidget* target = receiver ? receiver : screen->focusWidget() ? screen->focusWidget() : screen;
        QKeyEvent event(type, std::toupper(static_cast<unsigned char>(key)), Qt::NoModifier,
                        QString(QChar(key)));
        event.setTimestamp(at);
        QApplication::sendEvent(target, &event);
    }

    QColor background(const QString& name) const
    {
        return label(name)->palette().color(QPalette::Window);
    }

    // Timer1 and Timer2 together for a number of 100 ms ticks.
    void wait_ticks(int count) { run_ticks(count); }
};

const QColor black(0, 0, 0);
const QColor light_grey(224, 224, 224);

// --- The open problem --------------------------------------------------------------------

TEST_F(CombatGame, LoadShowsBothScoresInTheStatusBarAndLowersTheBanners)
{
    open(5);
    EXPECT_EQ(text("total_game_score_label"), "P's Score  0");
    EXPECT_EQ(text("time_bonus"), "Q's Score  0");
    EXPECT_TRUE(shown("total_game_score_label"));
    EXPECT_TRUE(shown("time_bonus"));
    EXPECT_EQ(widget("correct_image")->pos(), QPoint(196, 300));
    EXPECT_EQ(widget("incorrect_image")->pos(), QPoint(196, 290));
}

TEST_F(CombatGame, OpenProblemWaitsForABuzzIn)
{
    open(5);
    pose(level4_plates);
    EXPECT_EQ(text("Problem_number_label"), "Problem  1");
    for (const char* name : {"q_player_label", "p_player_label", "q_player_score_label",
                             "p_player_score_label", "q_combat_instructions_label",
                             "p_combat_instructions_label", "skip_problem_command"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(text("q_player_label"), "Q Player");
    EXPECT_EQ(text("q_combat_instructions_label"),
              "Q Player - if you see the answer, press the \"Q\" key. ");
    EXPECT_EQ(text("p_combat_instructions_label"),
              "P Player - if you see the answer, press the \"P\" key. ");
    EXPECT_EQ(text("q_player_score_label"), "Score 0");
    EXPECT_EQ(background("q_player_label"), black);
    EXPECT_EQ(background("p_player_score_label"), black);
    EXPECT_EQ(background("q_combat_instructions_label"), black);
    EXPECT_TRUE(label("q_combat_instructions_label")->autoFillBackground());
    EXPECT_FALSE(shown("instruction_label"));
    EXPECT_TRUE(shown("no_solution_command"));
    EXPECT_FALSE(widget("no_solution_command")->isEnabled());
    // Nothing of a one-player game shows: no bonus, no problem score.
    EXPECT_EQ(text("time_bonus"), "Q's Score  0");
    EXPECT_FALSE(shown("score_label"));
    EXPECT_FALSE(shown("average_score_label"));
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(screen->plate_answerable(k));
        EXPECT_EQ(label(QStringLiteral("plate_picture(%1)").arg(k))->cursor().shape(), Qt::ForbiddenCursor);
    }
    // A click on a plate before anyone buzzed in only beeps.
    click_plate(2);
    EXPECT_EQ(doubles.beeper.beeps, 1);
    EXPECT_FALSE(shown("correct_image"));
}

struct BuzzCase {
    const char* name;
    char key;
    Player player;
    const char* instruction;
    const char* border;
    const char* rival_label;
};

class CombatBuzzIn : public CombatGame, public ::testing::WithParamInterface<BuzzCase> {};

TEST_P(CombatBuzzIn, EitherCaseOfThePlayersKey)
{
    open(5);
    pose(level4_plates);
    press(GetParam().key);
    EXPECT_TRUE(screen->holds_turn(GetParam().player));
    EXPECT_EQ(doubles.sound.count(SoundCue::buzz_in), 1);
    EXPECT_EQ(text("instruction_label"), GetParam().instruction);
    EXPECT_TRUE(shown("instruction_label"));
    EXPECT_TRUE(shown(GetParam().border));
    EXPECT_EQ(background(GetParam().rival_label), light_grey);
    EXPECT_FALSE(shown("q_combat_instructions_label"));
    EXPECT_FALSE(shown("p_combat_instructions_label"));
    EXPECT_FALSE(shown("skip_problem_command"));
    EXPECT_TRUE(widget("no_solution_command")->isEnabled());
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(screen->plate_answerable(k));
    ticks2(1);
    EXPECT_EQ(text("average_score_label"), "Time Left 7");
    EXPECT_TRUE(shown("average_score_label"));
    // A second press, of either key, counts for nothing during the turn.
    press('q');
    press('p');
    EXPECT_EQ(doubles.sound.count(SoundCue::buzz_in), 1);
    EXPECT_TRUE(screen->holds_turn(GetParam().player));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CombatBuzzIn,
    ::testing::Values(BuzzCase{"q", 'q', Player::q, "Player Q please click on the correct answer.",
                               "q_player_border_shape", "p_player_label"},
                      BuzzCase{"Q", 'Q', Player::q, "Player Q please click on the correct answer.",
                               "q_player_border_shape", "p_player_score_label"},
                      BuzzCase{"p", 'p', Player::p, "Player P please click on the correct answer.",
                               "p_player_border_shape", "q_player_label"},
                      BuzzCase{"P", 'P', Player::p, "Player P please click on the correct answer.",
                               "p_player_border_shape", "q_player_score_label"}),
    [](const auto& info) {
        return std::string(info.param.name) + (std::isupper(info.param.key) ? "_upper" : "_lower");
    });

TEST_F(CombatGame, BuzzInWhateverControlHasTheFocus)
{
    open(4);
    pose(level4_plates);
    auto* skip = qobject_cast<QPushButton*>(widget("skip_problem_command"));
    skip->setFocus();
    ASSERT_EQ(screen->focusWidget(), skip);
    QTest::keyClick(skip, 'p');
    EXPECT_TRUE(screen->holds_turn(Player::p));
}

TEST_F(CombatGame, OtherKeysAndKeysBetweenProblemsAreIgnored)
{
    open(4);
    press('q'); // no problem yet
    EXPECT_FALSE(screen->holds_turn(Player::q));
    pose(level4_plates);
    for (char key : {'a', 'w', 'o', '1', ' '})
        press(key);
    EXPECT_FALSE(screen->holds_turn(Player::q));
    EXPECT_FALSE(screen->holds_turn(Player::p));
    EXPECT_EQ(doubles.sound.count(SoundCue::buzz_in), 0);
}

// Regression: a key held down repeats; only its first press buzzes in.
TEST_F(CombatGame, HeldKeyCountsOnce)
{
    open(4);
    pose(level4_plates);
    press('q');
    click_plate(0); // wrong: P may steal
    wait_ticks(21);
    ASSERT_TRUE(screen->steal_running());
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p", true);
    QApplication::sendEvent(screen, &repeat);
    EXPECT_FALSE(screen->holds_turn(Player::p));
    press('p');
    EXPECT_TRUE(screen->holds_turn(Player::p));
}

// Regression: X11 marks only some repeats of a held key, so a key held down
// as the problem opened buzzed in with its first unmarked press.
TEST_F(CombatGame, KeyHeldAsTheProblemOpensCountsOnlyAfterItsRelease)
{
    open(4);
    send_key(QEvent::KeyPress, 'p'); // pressed before the problem, and held
    pose(level4_plates);
    send_key(QEvent::KeyPress, 'p');
    send_key(QEvent::KeyPress, 'p');
    EXPECT_FALSE(screen->holds_turn(Player::p));
    EXPECT_EQ(doubles.sound.count(SoundCue::buzz_in), 0);
    send_key(QEvent::KeyRelease, 'P'); // a release of either case lets the key go
    send_key(QEvent::KeyPress, 'p');
    EXPECT_TRUE(screen->holds_turn(Player::p));
}

// Regression: X11 sends most repeats of a held key as an unmarked release and
// press with the same time; such a pair is the key still held, not a new press.
TEST_F(CombatGame, RepeatPairsOfAHeldKeyDoNotBuzzIn)
{
    open(4);
    send_key(QEvent::KeyPress, 'q', 5000);
    pose(level4_plates);
    for (ulong at : {5660ul, 5700ul, 5740ul}) {
        send_key(QEvent::KeyRelease, 'q', at);
        send_key(QEvent::KeyPress, 'q', at);
    }
    send_key(QEvent::KeyRelease, 'q', 5780); // the two halves a millisecond apart
    send_key(QEvent::KeyPress, 'q', 5781);
    EXPECT_FALSE(screen->holds_turn(Player::q));
    EXPECT_EQ(doubles.sound.count(SoundCue::buzz_in), 0);
    send_key(QEvent::KeyRelease, 'q', 5800);
    send_key(QEvent::KeyPress, 'q', 5900); // let go and pressed again
    EXPECT_TRUE(screen->holds_turn(Player::q));
}

// Where a key is let go while the game window is not the one that gets it.
enum class ReleasedAway { in_an_open_menu, in_another_window, in_another_program };

struct ReleasedAwayCase {
    const char* name;
    ReleasedAway where;
};

void PrintTo(const ReleasedAwayCase& c, std::ostream* os) { *os << c.name; }

class CombatKeyAway : public CombatGame, public ::testing::WithParamInterface<ReleasedAwayCase> {};

// A key let go while a menu, another window (the quit question) or another
// program has the keyboard does not leave its player barred.
TEST_P(CombatKeyAway, PlayerMayBuzzInOnReturn)
{
    open(4);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    send_key(QEvent::KeyPress, 'p');
    if (GetParam().where == ReleasedAway::in_an_open_menu) {
        auto* menu = screen->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        menu->popup(screen->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        send_key(QEvent::KeyRelease, 'p', 0, menu);
        menu->close();
        ASSERT_TRUE(screen->isActiveWindow());
    } else {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        if (GetParam().where == ReleasedAway::in_another_window)
            send_key(QEvent::KeyRelease, 'p', 0, &elsewhere);
        elsewhere.hide();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    pose(level4_plates);
    send_key(QEvent::KeyPress, 'p');
    EXPECT_TRUE(screen->holds_turn(Player::p));
}

INSTANTIATE_TEST_SUITE_P(
    Releases, CombatKeyAway,
    ::testing::Values(ReleasedAwayCase{"in_an_open_menu", ReleasedAway::in_an_open_menu},
                      ReleasedAwayCase{"in_another_window", ReleasedAway::in_another_window},
                      ReleasedAwayCase{"in_another_program", ReleasedAway::in_another_program}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Answers in a turn ------------------------------------------------------------------

TEST_F(CombatGame, RightAnswerGainsAPointAndTheLabelsGoAtTheEleventhTick)
{
    open(4);
    pose(level4_plates);
    press('q');
    click_plate(2);
    EXPECT_EQ(screen->player_score(Player::q), 1);
    EXPECT_EQ(text("q_player_score_label"), "Score 1");
    EXPECT_EQ(text("time_bonus"), "Q's Score  1");
    EXPECT_EQ(text("total_game_score_label"), "P's Score  0");
    EXPECT_TRUE(shown("correct_image"));
    EXPECT_TRUE(shown("q_player_border_shape"));
    EXPECT_EQ(text("start_label"), "Next Problem");
    ticks2(10);
    EXPECT_TRUE(shown("q_player_label"));
    ticks2(1);
    for (const char* gone : {"q_player_label", "p_player_label", "q_player_score_label",
                             "p_player_score_label", "q_player_border_shape"})
        EXPECT_FALSE(shown(gone)) << gone;
    tick(0.05);
    EXPECT_FALSE(screen->problem_active());
    EXPECT_EQ(screen->total_score(), 0);
    EXPECT_FALSE(shown("score_label"));
    // They return at the next problem start.
    pose(level4_plates);
    EXPECT_TRUE(shown("q_player_label"));
    EXPECT_EQ(background("q_player_label"), black);
}

TEST_F(CombatGame, WrongPlateOffersTheStealAfterTheBanner)
{
    open(4);
    pose(level4_plates);
    press('q');
    const double failed_at = doubles.clock.now;
    click_plate(0);
    EXPECT_EQ(screen->player_score(Player::q), -1);
    EXPECT_EQ(text("q_player_score_label"), "Score -1");
    EXPECT_EQ(text("time_bonus"), "Q's Score  -1");
    EXPECT_TRUE(shown("incorrect_image"));
    EXPECT_TRUE(shown("Line1(0)"));
    // In Combat the plates stay where they are.
    EXPECT_EQ(label("plate_picture(0)")->pos(), QPoint(136, 20));
    EXPECT_TRUE(shown("plate_picture(2)"));
    EXPECT_TRUE(screen->steal_running());
    EXPECT_EQ(background("q_player_label"), light_grey);
    // Nobody buzzes in while the wrong banner shows.
    ticks2(5);
    press('p');
    EXPECT_FALSE(screen->holds_turn(Player::p));
    EXPECT_FALSE(shown("p_combat_instructions_label"));
    ticks2(16);
    EXPECT_FALSE(shown("incorrect_image"));
    EXPECT_TRUE(shown("p_combat_instructions_label"));
    EXPECT_FALSE(shown("q_combat_instructions_label"));
    EXPECT_TRUE(shown("skip_problem_command"));
    // The steal clock ran during the banner: about 13 seconds are left.
    ticks2(1);
    EXPECT_NEAR(doubles.clock.now - failed_at, 2.2, 1e-9);
    EXPECT_EQ(text("average_score_label"), "Steal Time 13");
    // The player who failed may not buzz in again on this problem.
    press('Q');
    EXPECT_FALSE(screen->holds_turn(Player::q));
    EXPECT_EQ(doubles.sound.count(SoundCue::buzz_in), 1);
    press('p');
    EXPECT_TRUE(screen->holds_turn(Player::p));
    EXPECT_FALSE(screen->steal_running());
    click_plate(2);
    EXPECT_EQ(screen->player_score(Player::p), 1);
    EXPECT_EQ(text("total_game_score_label"), "P's Score  1");
}

// Regression: the other player's key, pressed before the wrong banner's first
// tick, took the steal while the banner showed.
TEST_F(CombatGame, NoStealBeforeTheWrongBannerHasGone)
{
    open(4);
    pose(level4_plates);
    press('q');
    click_plate(0);
    press('p');
    EXPECT_FALSE(screen->holds_turn(Player::p));
    EXPECT_EQ(doubles.sound.count(SoundCue::buzz_in), 1);
    wait_ticks(20);
    press('p');
    EXPECT_FALSE(screen->holds_turn(Player::p));
    wait_ticks(1);
    press('p');
    EXPECT_TRUE(screen->holds_turn(Player::p));
}

TEST_F(CombatGame, TurnTimesOutAtTheFirstTickPastSevenAndAHalfSeconds)
{
    doubles.clock.now = 86390.0; // the turn runs across midnight like any other
    open(4);
    pose(level4_plates);
    press('q');
    ticks2(74); // 7.4 s
    EXPECT_TRUE(screen->holds_turn(Player::q));
    EXPECT_EQ(text("average_score_label"), "Time Left 0");
    ticks2(1); // 7.5 s rounds to 8, past the 7 allowed
    EXPECT_FALSE(screen->holds_turn(Player::q));
    EXPECT_EQ(screen->player_score(Player::q), -1);
    EXPECT_TRUE(screen->steal_running());
    EXPECT_EQ(text("instruction_label"), "Sorry, Player Q, you took too long to answer.");
    EXPECT_TRUE(shown("instruction_label"));
    EXPECT_TRUE(shown("p_combat_instructions_label"));
    EXPECT_TRUE(shown("skip_problem_command"));
    EXPECT_FALSE(shown("incorrect_image"));
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(screen->plate_answerable(k));
    // The apology stays until P buzzes in.
    ticks2(30);
    EXPECT_EQ(text("instruction_label"), "Sorry, Player Q, you took too long to answer.");
    press('p');
    EXPECT_EQ(text("instruction_label"), "Player P please click on the correct answer.");
}

TEST_F(CombatGame, SecondWrongAnswerBeepsKeepsBothPlatesThenReveals)
{
    open(4);
    pose(level4_plates);
    press('q');
    click_plate(0);
    wait_ticks(21);
    press('p');
    const auto cues_before = doubles.sound.played.size();
    click_plate(1);
    EXPECT_EQ(doubles.beeper.beeps, 1);
    ASSERT_GT(doubles.sound.played.size(), cues_before);
    EXPECT_EQ(doubles.sound.played.back(), SoundCue::wrong_answer);
    EXPECT_EQ(screen->player_score(Player::p), -1);
    EXPECT_TRUE(shown("plate_picture(2)")); // the correct one
    EXPECT_TRUE(shown("plate_picture(1)")); // the crossed one
    EXPECT_TRUE(shown("Line2(1)"));
    EXPECT_FALSE(shown("plate_picture(0)"));
    EXPECT_FALSE(shown("plate_picture(3)"));
    EXPECT_EQ(text("start_label"), "Next Problem");
    EXPECT_FALSE(screen->steal_running());
    wait_ticks(20);
    EXPECT_FALSE(shown("correct_plate_label"));
    wait_ticks(1);
    EXPECT_TRUE(shown("correct_plate_label"));
    EXPECT_FALSE(shown("plate_picture(1)"));
    EXPECT_EQ(label("plate_picture(2)")->pos(), QPoint(240, 50));
    EXPECT_EQ(screen->player_score(Player::q), -1);
    EXPECT_EQ(text("total_game_score_label"), "P's Score  -1");
}

TEST_F(CombatGame, SecondTimeoutRevealsAtOnceWithoutBeepOrBanner)
{
    open(4);
    pose(level4_plates);
    press('p');
    ticks2(75);
    press('q');
    ticks2(75);
    EXPECT_EQ(screen->player_score(Player::p), -1);
    EXPECT_EQ(screen->player_score(Player::q), -1);
    EXPECT_EQ(doubles.beeper.beeps, 0);
    EXPECT_FALSE(shown("incorrect_image"));
    EXPECT_TRUE(shown("correct_plate_label"));
    EXPECT_EQ(label("plate_picture(2)")->pos(), QPoint(240, 50));
    EXPECT_FALSE(shown("q_player_label"));
    EXPECT_EQ(text("instruction_label"), "Please click on next problem button.");
    EXPECT_EQ(text("start_label"), "Next Problem");
}

TEST_F(CombatGame, UnclaimedStealChangesNoScore)
{
    open(4);
    pose(level4_plates);
    press('q');
    ticks2(75); // Q's timeout offers the steal
    ticks2(154);
    EXPECT_TRUE(screen->steal_running());
    EXPECT_EQ(text("average_score_label"), "Steal Time 0");
    ticks2(1); // 15.5 s
    EXPECT_FALSE(screen->steal_running());
    EXPECT_EQ(screen->player_score(Player::q), -1);
    EXPECT_EQ(screen->player_score(Player::p), 0);
    EXPECT_TRUE(shown("correct_plate_label"));
    EXPECT_FALSE(shown("p_combat_instructions_label"));
    EXPECT_FALSE(shown("skip_problem_command"));
    EXPECT_EQ(text("instruction_label"), "Please click on next problem button.");
    press('p');
    EXPECT_FALSE(screen->holds_turn(Player::p));
}

struct NoSolutionStealCase {
    const char* name;
    bool wrong_no_solution; // else a wrong plate
    bool button_for_the_steal;
};

class CombatNoSolutionButton : public CombatGame,
                               public ::testing::WithParamInterface<NoSolutionStealCase> {};

TEST_P(CombatNoSolutionButton, DuringTheSteal)
{
    open(5);
    pose(level4_plates);
    press('q');
    if (GetParam().wrong_no_solution)
        click_no_solution();
    else
        click_plate(0);
    wait_ticks(21);
    EXPECT_EQ(shown("no_solution_command"), GetParam().button_for_the_steal);
    if (GetParam().button_for_the_steal) {
        EXPECT_FALSE(widget("no_solution_command")->isEnabled());
        press('p');
        EXPECT_TRUE(widget("no_solution_command")->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, CombatNoSolutionButton,
                         ::testing::Values(NoSolutionStealCase{"after_a_wrong_plate", false, true},
                                           NoSolutionStealCase{"after_a_wrong_no_solution", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatGame, RightNoSolutionInATurnScores)
{
    open(7);
    pose(level7_no_solution);
    press('p');
    click_no_solution();
    EXPECT_EQ(screen->player_score(Player::p), 1);
    EXPECT_EQ(text("correct_answer_explanation_one"), "There is no solution.");
}

// A problem without a solution has no plate to keep standing after a second
// wrong plate: only the crossed one shows until the reveal says so.
TEST_F(CombatGame, SecondWrongPlateWithoutSolutionKeepsOnlyTheCrossedPlate)
{
    open(7);
    pose(level7_no_solution);
    press('q');
    click_plate(0);
    wait_ticks(21);
    press('p');
    click_plate(3);
    EXPECT_TRUE(shown("plate_picture(3)"));
    EXPECT_FALSE(shown(QStringLiteral("plate_picture(%1)").arg(level7_no_solution.correct)));
    wait_ticks(21);
    EXPECT_EQ(text("correct_answer_explanation_one"), "There is no solution.");
    EXPECT_FALSE(shown("correct_plate_label"));
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(shown(QStringLiteral("plate_picture(%1)").arg(k)));
}

// --- Skip Problem --------------------------------------------------------------------------

TEST_F(CombatGame, SkipBeforeAnyBuzzInShowsTheAnswerWithoutScoring)
{
    open(4);
    pose(level4_plates);
    click("skip_problem_command");
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 1 + 1); // the start button's and Skip's
    EXPECT_TRUE(shown("correct_plate_label"));
    EXPECT_EQ(label("plate_picture(2)")->pos(), QPoint(240, 50));
    EXPECT_TRUE(shown("correct_answer_explanation_one"));
    for (const char* gone : {"q_player_label", "p_player_label", "q_combat_instructions_label",
                             "p_combat_instructions_label", "skip_problem_command"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_EQ(screen->player_score(Player::q), 0);
    EXPECT_EQ(screen->player_score(Player::p), 0);
    EXPECT_FALSE(screen->problem_active());
    press('q');
    EXPECT_FALSE(screen->holds_turn(Player::q));
    pose(level4_plates);
    EXPECT_EQ(text("Problem_number_label"), "Problem  2");
}

// Skip Problem during a steal offer ends the steal too, so the problem is
// revealed once and not again when its clock would have lapsed.
TEST_F(CombatGame, SkipDuringAStealStopsItsClock)
{
    open(4);
    pose(level4_plates);
    press('q');
    click_plate(0);
    wait_ticks(21);
    click("skip_problem_command");
    EXPECT_FALSE(shown("p_player_label"));
    EXPECT_FALSE(shown("p_combat_instructions_label"));
    EXPECT_TRUE(shown("q_player_label")) << "the failed player's grey labels stay";
    EXPECT_EQ(background("q_player_label"), light_grey);
    EXPECT_FALSE(screen->steal_running());
    wait_ticks(200);
    EXPECT_TRUE(shown("q_player_label"));
    EXPECT_FALSE(shown("average_score_label"));
    EXPECT_EQ(screen->player_score(Player::p), 0);
}

// Regression: Skip Problem right after a wrong answer, then Next Problem while
// the wrong banner still showed, left nobody able to buzz in for the rest of
// the game.
TEST_F(CombatGame, NextProblemUnderTheWrongBannerTakesKeysAgain)
{
    open(4);
    pose(level4_plates);
    press('q');
    click_plate(0);
    click("skip_problem_command");
    pose(level4_plates);
    press('p');
    EXPECT_TRUE(screen->holds_turn(Player::p));
}

// How a Combat problem on level 5 comes to an end without a right answer.
enum class Settle { second_timeout, lapsed_steal, skip_before_buzz_in, skip_during_steal };

struct SettleCase {
    const char* name;
    Settle how;
};

void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class CombatSettles : public CombatGame, public ::testing::WithParamInterface<SettleCase> {};

// "No Solution" goes with the problem, however it is settled.
TEST_P(CombatSettles, NoSolutionButtonGoes)
{
    open(5);
    pose(level4_plates);
    switch (GetParam().how) {
    case Settle::second_timeout:
        press('q');
        ticks2(75);
        press('p');
        ASSERT_TRUE(shown("no_solution_command"));
        ticks2(75);
        break;
    case Settle::lapsed_steal:
        press('q');
        ticks2(75);
        ASSERT_TRUE(shown("no_solution_command"));
        ticks2(155);
        ASSERT_FALSE(screen->steal_running());
        break;
    case Settle::skip_before_buzz_in:
        ASSERT_TRUE(shown("no_solution_command"));
        click("skip_problem_command");
        break;
    case Settle::skip_during_steal:
        press('q');
        ticks2(75);
        ASSERT_TRUE(shown("no_solution_command"));
        click("skip_problem_command");
        break;
    }
    EXPECT_TRUE(shown("correct_plate_label"));
    EXPECT_EQ(text("start_label"), "Next Problem");
    EXPECT_FALSE(shown("no_solution_command"));
    wait_ticks(30);
    EXPECT_FALSE(shown("no_solution_command"));
}

INSTANTIATE_TEST_SUITE_P(Ways, CombatSettles,
                         ::testing::Values(SettleCase{"second_timeout", Settle::second_timeout},
                                           SettleCase{"lapsed_steal", Settle::lapsed_steal},
                                           SettleCase{"skip_before_buzz_in", Settle::skip_before_buzz_in},
                                           SettleCase{"skip_during_steal", Settle::skip_during_steal}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The quit question ------------------------------------------------------------------------

struct QuitQuestionCase {
    const char* name;
    bool by_close_box; // else by the Exit menu
    bool during_steal; // else during Q's turn
};

void PrintTo(const QuitQuestionCase& c, std::ostream* os) { *os << c.name; }

class CombatQuitQuestion : public CombatGame,
                           public ::testing::WithParamInterface<QuitQuestionCase> {};

// Regression: the quit question stood the timers still but not the Combat
// clocks, so answering No after 20 seconds cost a turn or a steal at once.
TEST_P(CombatQuitQuestion, TimeTheQuestionWasOpenIsNotCounted)
{
    open(4);
    pose(level4_plates);
    press('q');
    if (GetParam().during_steal)
        ticks2(75); // Q's timeout offers P the steal
    ticks2(30);     // 3 seconds into the clock
    doubles.dialogs.answers.push_back(false);
    doubles.dialogs.while_asking = [this] { doubles.clock.advance(20.0); };
    if (GetParam().by_close_box)
        EXPECT_FALSE(screen->close());
    else
        screen->findChild<QAction*>("exit_menu")->trigger();
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    timer("Timer1")->stop(); // the answer No set them going again
    timer("Timer2")->stop();

    ticks2(1); // 3.1 seconds counted
    if (GetParam().during_steal) {
        EXPECT_TRUE(screen->steal_running());
        EXPECT_EQ(text("average_score_label"), "Steal Time 12");
        ticks2(123); // 15.4 seconds
        EXPECT_TRUE(screen->steal_running());
        ticks2(2);
        EXPECT_FALSE(screen->steal_running());
        EXPECT_TRUE(shown("correct_plate_label"));
    } else {
        EXPECT_TRUE(screen->holds_turn(Player::q));
        EXPECT_EQ(text("average_score_label"), "Time Left 4");
        ticks2(43); // 7.4 seconds
        EXPECT_TRUE(screen->holds_turn(Player::q));
        EXPECT_EQ(screen->player_score(Player::q), 0);
        ticks2(2);
        EXPECT_FALSE(screen->holds_turn(Player::q));
        EXPECT_EQ(screen->player_score(Player::q), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CombatQuitQuestion,
    ::testing::Values(QuitQuestionCase{"exit_menu_in_a_turn", false, false},
                      QuitQuestionCase{"close_box_in_a_turn", true, false},
                      QuitQuestionCase{"exit_menu_in_a_steal", false, true},
                      QuitQuestionCase{"close_box_in_a_steal", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Labels -----------------------------------------------------------------------------------

TEST_F(CombatGame, ClicksOnThePlayerLabelsOnlyBeep)
{
    open(4);
    pose(level4_plates);
    for (const char* name : {"q_player_label", "q_player_score_label", "p_player_label",
                             "p_player_score_label", "q_combat_instructions_label",
                             "p_combat_instructions_label"})
        click(name);
    EXPECT_EQ(doubles.beeper.beeps, 6);
    EXPECT_FALSE(screen->holds_turn(Player::q));
    state.sound_on = false;
    click("q_player_label");
    EXPECT_EQ(doubles.beeper.beeps, 6);
}

// --- The winner ---------------------------------------------------------------------------------

TEST_F(CombatGame, FirstToFiveWinsAndNothingIsRecorded)
{
    append_history(history_line("Ann Lee", 4, false, 1200));
    const std::string before = history();
    open(4);
    const char rounds[] = {'q', 'p', 'q', 'p', 'q', 'p', 'q', 'q'};
    for (char key : rounds) {
        pose(level4_plates);
        press(key);
        click_plate(2);
        tick(0.05);
        if (key == 'q' && screen->player_score(Player::q) == 5)
            break;
        EXPECT_FALSE(screen->game_over());
    }
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(screen->player_score(Player::q), 5);
    EXPECT_EQ(screen->player_score(Player::p), 3);
    EXPECT_EQ(text("start_label"), "Play Again");
    EXPECT_EQ(text("advanced_well_done_label"), "Well Done, Player Q!!! ");
    EXPECT_TRUE(shown("chalk_board"));
    EXPECT_FALSE(shown("q_player_label"));
    EXPECT_EQ(history(), before);
    EXPECT_EQ(state.last_game_score, 0);

    // "Play Again" loads the screen afresh into a new Combat game, silently.
    const auto cues = doubles.sound.played.size();
    QPointer<GameScreen> old_screen = screen;
    click_start();
    auto* fresh = qobject_cast<license*>(shell().current_screen());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old_screen.data());
    EXPECT_EQ(doubles.sound.played.size(), cues);
    EXPECT_EQ(fresh->player_score(Player::q), 0);
    EXPECT_EQ(fresh->findChild<QLabel*>("total_game_score_label")->text(), "P's Score  0");
    EXPECT_EQ(fresh->findChild<QLabel*>("q_player_score_label")->text(), "Score 0");
    EXPECT_EQ(fresh->findChild<QLabel*>("start_label")->text(), "start");
    EXPECT_TRUE(doubles.dialogs.shown.empty());
}

TEST_F(CombatGame, WinnerIsPWhenPReachesFive)
{
    open(6);
    for (int i = 0; i < 5; ++i) {
        pose(level6_plates);
        press('p');
        click_plate(0);
        tick(0.05);
    }
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(text("advanced_well_done_label"), "Well Done, Player P!!! ");
}

} // namespace
