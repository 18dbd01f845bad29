// Whole games on the level-1 screen, played through the shell with the
// platform doubles: the test chooses the plates through the scripted random
// values, moves the clock and calls the timers' ticks itself.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "games/license_level_two.h"
#include "games/match_test.h"
#include "games/matching_rules_text.h"
#include "shell/game_fonts.h"
#include "support/game_fixture.h"

namespace {

using namespace test_support;

enum Button { match = 0, no_match = 1 };

class Level1Game : public GameTest {
protected:
    // Opens the level-1 screen; the real timers are stopped so that only the
    // test's own ticks move the game.
    void open(bool keep_real_timers = false)
    {
        screen = open_game<license_level_two>(keep_real_timers);
        ASSERT_NE(screen, nullptr);
    }

    QPushButton* button(int index) const
    {
        return screen->findChild<QPushButton*>(QStringLiteral("match_command(%1)").arg(index));
    }

    // Scripts the generator to draw first / second on a plate made to match or not.
    void script_plate(int first, int second, bool matches)
    {
        ASSERT_EQ(find_matches(first, second).any_match, matches)
            << first << "/" << second << " would make the generator draw on";
        doubles.random.script({rnd_for(first), matches ? 0.75 : 0.25, rnd_for(second)});
    }

    void click_answer(int index)
    {
        ASSERT_TRUE(button(index)->isVisible());
        ASSERT_TRUE(button(index)->isEnabled());
        QTest::mouseClick(button(index), Qt::LeftButton);
    }

    // One problem: posed, a first tick, answered after `answer_at` seconds and
    // credited by a tick at `credit_at` seconds into it.
    void play(int first, int second, bool matches, int answer, double answer_at = 1.0,
              double credit_at = -1.0)
    {
        script_plate(first, second, matches);
        click_start();
        tick(0.1);
        doubles.clock.advance(answer_at - 0.1);
        click_answer(answer);
        tick(credit_at < 0 ? 0.05 : credit_at - answer_at);
    }

    // Ten wrong answers, the tenth not yet credited by a tick.
    void answer_ten_wrongly_leaving_the_last_uncredited()
    {
        for (int i = 0; i < 9; ++i)
            play(23, 18, false, match);
        script_plate(23, 18, false);
        click_start();
        click_answer(match);
    }

    license_level_two* screen = nullptr;
};

// --- Load ------------------------------------------------------------------------

TEST_F(Level1Game, LoadShowsOnlyTheStartButtonAndLevel)
{
    open();
    EXPECT_EQ(screen->objectName(), "license_level_two");
    EXPECT_EQ(screen->windowTitle(), " Digitroad");
    EXPECT_EQ(screen->centralWidget()->size(), QSize(632, 404));
    EXPECT_EQ(screen->minimumSize(), screen->maximumSize());
    EXPECT_EQ(screen->size(), QSize(632, 404 + screen->menuBar()->height()));
    EXPECT_TRUE(screen->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(screen->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(screen->windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(text("start_label"), "start");
    EXPECT_TRUE(shown("start_image"));
    EXPECT_TRUE(shown("start_background_panel"));
    EXPECT_FALSE(shown("start_dark"));
    EXPECT_EQ(text("game_level_label"), "Level 1");
    EXPECT_TRUE(shown("game_level_label"));
    for (const char* hidden : {"Problem_number_label", "average_score_label", "time_bonus", "score_label",
                               "total_game_score_label", "plate_picture(0)", "match_command(0)",
                               "match_command(1)", "instructions_textbox", "chalk_board",
                               "correct_image", "incorrect_image", "explain_incorrect_answer_label",
                               "hand_icon_image"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(text("advanced_well_done_label"), "Well Done, Ann!!!");
    EXPECT_EQ(text("advanced_game_over_label"), "Game Over ");
    EXPECT_EQ(text("solutions_label"), "SOLUTIONS");
    EXPECT_EQ(label("correct_image")->pos(), QPoint(196, 164));
    EXPECT_EQ(label("incorrect_image")->pos(), QPoint(196, 164));
    EXPECT_EQ(label("chalk_board")->geometry(), QRect(6, 187, 619, 205));
    EXPECT_EQ(screen->findChild<QWidget*>("start_dark")->geometry(), QRect(41, 44, 34, 34));
    EXPECT_EQ(screen->findChild<QWidget*>("instructions_textbox")->geometry(),
              QRect(115, 173, 420, 191));
    EXPECT_EQ(state.time_trial_seconds, 60);
}

TEST_F(Level1Game, TimersTickEveryTenthOfASecond)
{
    open(true);
    for (const char* name : {"Timer1", "Timer2"}) {
        ASSERT_NE(timer(name), nullptr) << name;
        EXPECT_EQ(timer(name)->interval(), 100) << name;
        EXPECT_TRUE(timer(name)->isActive()) << name;
    }
}

TEST_F(Level1Game, PendingCombatBecomesATenProblemGame)
{
    state.set_game_kind(GameKind::combat);
    open();
    EXPECT_EQ(state.game_kind, GameKind::ten_problem);
    EXPECT_FALSE(state.combat_game);
    EXPECT_FALSE(state.time_trial_game);
}

// --- Posing a problem ---------------------------------------------------------------

TEST_F(Level1Game, StartPosesASeededPlateWithItsButtonsAndRules)
{
    open();
    script_plate(23, 18, false);
    click_start();
    EXPECT_EQ(doubles.random.reseeds, 1);
    EXPECT_EQ(text("plate_number_label(0)"), "23");
    EXPECT_EQ(text("plate_number_label(1)"), "18");
    EXPECT_TRUE(shown("plate_picture(0)"));
    EXPECT_EQ(button(match)->text(), "Match");
    EXPECT_EQ(button(no_match)->text(), " No Match");
    EXPECT_TRUE(button(match)->isVisible() && button(match)->isEnabled());
    EXPECT_TRUE(button(no_match)->isVisible() && button(no_match)->isEnabled());
    auto* rules = screen->findChild<QTextEdit*>("instructions_textbox");
    EXPECT_TRUE(rules->isVisible());
    EXPECT_TRUE(rules->isReadOnly());
    // The box shows the lines of the text; its last line end adds no line.
    EXPECT_EQ(rules->toPlainText() + "\n",
              QString::fromLatin1(matching_rules_text).replace("\r\n", "\n"));
    // Regression: the whole text fits the box; no scroll bar shows.
    QApplication::processEvents();
    EXPECT_EQ(rules->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(rules->verticalScrollBar()->isVisible());
    // Regression: no bonus or score shows before the problem's first tick.
    EXPECT_FALSE(shown("time_bonus"));
    EXPECT_FALSE(shown("score_label"));
    EXPECT_FALSE(shown("total_game_score_label"));
    EXPECT_TRUE(rules->toPlainText().startsWith("The two numbers on the license plate match"));
    EXPECT_EQ(text("Problem_number_label"), "Problem  1 of 10");
    EXPECT_TRUE(shown("Problem_number_label"));
    EXPECT_EQ(text("time_bonus"), "Time Bonus 25");
    for (const char* gone : {"start_image", "start_label", "start_background_panel", "start_dark"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_EQ(label("plate_picture(0)")->cursor().shape(), Qt::ForbiddenCursor);
}

TEST_F(Level1Game, HourglassLastsUntilTheNextTick)
{
    open();
    script_plate(23, 18, false);
    click_start();
    EXPECT_EQ(screen->cursor().shape(), Qt::WaitCursor);
    tick(0.1);
    EXPECT_NE(screen->cursor().shape(), Qt::WaitCursor);
}

TEST_F(Level1Game, FirstTickShowsBonus27AndScore127)
{
    open();
    script_plate(23, 18, false);
    click_start();
    tick(0.1);
    EXPECT_EQ(text("time_bonus"), "Time Bonus  27");
    EXPECT_EQ(text("score_label"), "Score  127");
    EXPECT_TRUE(shown("time_bonus"));
    EXPECT_TRUE(shown("score_label"));
    EXPECT_FALSE(shown("average_score_label")); // only from the second problem
}

// --- Crediting a right answer at the edges of the bonus -----------------------------

struct CreditCase {
    const char* name;
    double credit_at; // seconds into the problem of the crediting tick
    int total;
};

class RightAnswerCredit : public Level1Game, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(RightAnswerCredit, EarnsHundredAndTheBonusAtTheCreditingTick)
{
    open();
    const double t = GetParam().credit_at;
    play(23, 18, false, no_match, std::min(t, 0.2), t);
    EXPECT_EQ(screen->total_score(), GetParam().total);
    EXPECT_EQ(text("total_game_score_label").toStdString(),
              "Total Score  " + std::to_string(GetParam().total));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, RightAnswerCredit,
    ::testing::Values(CreditCase{"within_half_a_second_27", 0.3, 127},
                      CreditCase{"five_ninths_rounds_to_even_26", 5.0 / 9.0, 126},
                      CreditCase{"one_point_seven_25", 1.7, 125},
                      CreditCase{"twenty_nine_point_four_1", 29.4, 101},
                      CreditCase{"twenty_nine_point_four_five_0", 29.45, 100},
                      CreditCase{"after_thirty_seconds_100", 45.0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Regression: a problem open across midnight must score like any other; time
// comes from a clock that never goes backwards.
TEST_F(Level1Game, ProblemOverMidnightScoresNormally)
{
    doubles.clock.now = 86399.8;
    open();
    play(23, 18, false, no_match, 0.2, 0.5);
    EXPECT_EQ(screen->total_score(), 127);
}

// --- Answers and their displays ---------------------------------------------------------

TEST_F(Level1Game, RightMatchShowsThePlatesFormulas)
{
    open();
    script_plate(26, 93, true);
    click_start();
    click_answer(match);
    EXPECT_TRUE(shown("correct_image"));
    EXPECT_FALSE(shown("incorrect_image"));
    EXPECT_TRUE(button(match)->isVisible());
    EXPECT_FALSE(button(match)->isEnabled());
    EXPECT_FALSE(button(no_match)->isVisible());
    EXPECT_FALSE(shown("instructions_textbox"));
    EXPECT_EQ(text("correct_answer_explanation_one").simplified(), "2 x 6 = 9 + 3");
    EXPECT_EQ(text("correct_answer_explanation_two").simplified(), "6 / 2 = 9 / 3");
    EXPECT_EQ(text("correct_answer_explanation_three"), "");
    EXPECT_TRUE(shown("correct_answer_explanation_one"));
    EXPECT_TRUE(shown("correct_answer_explanation_two"));
    EXPECT_EQ(text("start_label"), "Next Problem");
    EXPECT_TRUE(shown("start_image"));
    EXPECT_EQ(text("total_game_score_label"), "Total Score  0");
    EXPECT_TRUE(shown("total_game_score_label"));
}

TEST_F(Level1Game, RightMatchShowsOnlyTheFirstThreeOfFourFormulas)
{
    open();
    script_plate(26, 62, true);
    click_start();
    click_answer(match);
    const MatchResult all = find_matches(26, 62);
    ASSERT_EQ(all.match_count, 4);
    EXPECT_EQ(text("correct_answer_explanation_one").toStdString(), all.match_formulas[0]);
    EXPECT_EQ(text("correct_answer_explanation_two").toStdString(), all.match_formulas[1]);
    EXPECT_EQ(text("correct_answer_explanation_three").toStdString(), all.match_formulas[2]);
}

TEST_F(Level1Game, RightNoMatchShowsTheBannerAndNoFormula)
{
    open();
    script_plate(23, 18, false);
    click_start();
    click_answer(no_match);
    EXPECT_TRUE(shown("correct_image"));
    EXPECT_FALSE(button(match)->isVisible());
    EXPECT_TRUE(button(no_match)->isVisible());
    EXPECT_FALSE(shown("correct_answer_explanation_one"));
    EXPECT_FALSE(shown("explain_incorrect_answer_label"));
}

TEST_F(Level1Game, StartCaptionShrinksAfterTheFirstProblem)
{
    open();
    const int start_size = label("start_label")->font().pixelSize();
    EXPECT_EQ(start_size, 35); // Arial 26.25 at the layout's 96 dpi
    play(23, 18, false, no_match);
    EXPECT_EQ(text("start_label"), "Next Problem");
    EXPECT_EQ(label("start_label")->font().pixelSize(), 16); // 12 points
    EXPECT_TRUE(label("start_label")->font().bold());
    for (int i = 1; i < 10; ++i)
        play(23, 18, false, no_match);
    EXPECT_EQ(text("start_label"), "show scores");
    EXPECT_EQ(label("start_label")->font().pixelSize(), 16);
}

TEST_F(Level1Game, WrongMatchCostsFiftyAtTheNextTick)
{
    open();
    script_plate(23, 18, false);
    click_start();
    tick(0.1);
    click_answer(match);
    EXPECT_TRUE(shown("incorrect_image"));
    EXPECT_FALSE(shown("correct_image"));
    EXPECT_EQ(text("explain_incorrect_answer_label"), "There is no match.");
    EXPECT_TRUE(shown("explain_incorrect_answer_label"));
    EXPECT_EQ(text("time_bonus"), "Time Bonus 0");
    EXPECT_EQ(text("score_label"), "Score -50");
    EXPECT_FALSE(button(match)->isVisible());
    EXPECT_FALSE(button(no_match)->isVisible());
    EXPECT_EQ(text("total_game_score_label"), "Total Score  0");
    EXPECT_TRUE(shown("total_game_score_label"));
    EXPECT_EQ(text("start_label"), "Next Problem");

    tick(0.1);
    EXPECT_EQ(screen->total_score(), -50);
    EXPECT_EQ(text("total_game_score_label"), "Total Score -50");
    // The bonus is never recomputed after a wrong answer.
    tick(0.1);
    EXPECT_EQ(text("time_bonus"), "Time Bonus 0");
}

TEST_F(Level1Game, WrongNoMatchExplainsTheMatch)
{
    open();
    script_plate(16, 33, true);
    click_start();
    click_answer(no_match);
    EXPECT_EQ(text("explain_incorrect_answer_label"), "There is a match.");
    EXPECT_TRUE(shown("explain_incorrect_answer_label"));
    EXPECT_EQ(text("correct_answer_explanation_one").simplified(), "1 x 6 = 3 + 3");
    EXPECT_TRUE(shown("correct_answer_explanation_one"));
}

TEST_F(Level1Game, NextProblemClearsThePreviousAnswer)
{
    open();
    script_plate(16, 33, true);
    click_start();
    click_answer(no_match);
    tick(0.1);
    script_plate(23, 18, false);
    click_start();
    for (const char* gone : {"incorrect_image", "correct_image", "explain_incorrect_answer_label",
                             "correct_answer_explanation_one"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_EQ(text("Problem_number_label"), "Problem  2 of 10");
    EXPECT_EQ(text("time_bonus"), "Time Bonus 25");
}

// Regression: "Next Problem" clicked before the crediting tick lost the answer.
TEST_F(Level1Game, QuickNextProblemStillCreditsTheAnswer)
{
    open();
    script_plate(23, 18, false);
    click_start();
    doubles.clock.advance(0.2);
    click_answer(no_match);
    script_plate(26, 93, true);
    click_start();
    EXPECT_EQ(screen->total_score(), 127);
    EXPECT_EQ(screen->problem_number(), 2);
    EXPECT_EQ(text("plate_number_label(0)"), "26");
}

// --- Ten Problem Game ----------------------------------------------------------------

TEST_F(Level1Game, AverageRoundsDownFromTheSecondProblem)
{
    open();
    play(23, 18, false, no_match, 0.2, 0.3); // 127
    EXPECT_EQ(text("average_score_label"), "Average Score 127");
    play(23, 18, false, match);              // -50
    play(23, 18, false, match);              // -50
    EXPECT_EQ(text("average_score_label"), "Average Score 9");
    play(23, 18, false, match);              // -50: -23 / 4 = -5.75
    EXPECT_EQ(text("average_score_label"), "Average Score-6");
    EXPECT_TRUE(shown("average_score_label"));
}

TEST_F(Level1Game, TenthCreditEndsTheGameAndWritesItsRecord)
{
    open();
    for (int i = 0; i < 9; ++i)
        play(23, 18, false, no_match, 0.2, 0.3);
    EXPECT_FALSE(screen->game_over());
    EXPECT_EQ(history(), "");
    play(26, 93, true, match, 0.2, 0.3);
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(screen->total_score(), 1270);
    EXPECT_EQ(text("start_label"), "show scores");
    EXPECT_TRUE(shown("start_image"));
    EXPECT_TRUE(shown("chalk_board"));
    EXPECT_TRUE(shown("advanced_game_over"));
    EXPECT_FALSE(shown("correct_image"));
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",1,#FALSE#,1270,30\r\n");
    EXPECT_EQ(state.last_game_score, 1270);
}

TEST_F(Level1Game, TenWrongAnswersRecordMinus500)
{
    open();
    for (int i = 0; i < 10; ++i)
        play(23, 18, false, match);
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(text("total_game_score_label"), "Total Score -500");
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",1,#FALSE#,-500,30\r\n");
}

// Regression: a quick click on "Next Problem" after the tenth answer posed an
// eleventh problem instead of ending the game.
TEST_F(Level1Game, QuickClickAfterTheTenthAnswerEndsTheGame)
{
    open();
    answer_ten_wrongly_leaving_the_last_uncredited();
    click_start();
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(screen->problem_number(), 10);
    EXPECT_EQ(text("start_label"), "show scores");
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",1,#FALSE#,-500,30\r\n");
}

// --- Time Trial ---------------------------------------------------------------------------

TEST_F(Level1Game, TimeTrialEndsAtTheFirstCreditThatReachesSixtySeconds)
{
    state.set_game_kind(GameKind::time_trial);
    open();
    script_plate(23, 18, false);
    click_start();
    EXPECT_EQ(text("Problem_number_label"), "");
    tick(0.1);
    EXPECT_EQ(text("Problem_number_label"), "Time Left 60");
    doubles.clock.advance(12.5);
    click_answer(no_match);
    tick(0.1); // credited 12.7 s in: 12 seconds used
    EXPECT_EQ(screen->seconds_used(), 12);

    play(23, 18, false, no_match, 30.0, 30.2); // 42 used
    play(23, 18, false, no_match, 17.0, 17.5); // 59 used
    EXPECT_FALSE(screen->game_over());

    script_plate(23, 18, false);
    click_start();
    tick(1.2);
    EXPECT_EQ(text("Problem_number_label"), "Time Left 0");
    EXPECT_FALSE(screen->game_over()); // the last problem is played to its end
    doubles.clock.advance(1.0);
    click_answer(no_match);
    tick(0.1);
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(screen->seconds_used(), 61);
    EXPECT_FALSE(shown("average_score_label"));
    const int total = screen->total_score();
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",1,#TRUE#," + std::to_string(total) + ",30\r\n");
}

// Regression: a Time Trial ends when the clock reaches the allowance exactly.
TEST_F(Level1Game, TimeTrialEndsAtExactlySixtySeconds)
{
    state.set_game_kind(GameKind::time_trial);
    open();
    play(23, 18, false, no_match, 12.5, 12.7); // 12 used
    play(23, 18, false, no_match, 30.0, 30.2); // 42 used
    EXPECT_FALSE(screen->game_over());
    play(23, 18, false, no_match, 18.0, 18.5); // 60 used
    EXPECT_EQ(screen->seconds_used(), 60);
    EXPECT_TRUE(screen->game_over());
}

// Catches a credit that reads the clock again: just before a whole second the
// seconds charged would then differ from the Time Left the same tick showed.
TEST_F(Level1Game, TimeTrialChargesTheSecondsItsTickMeasured)
{
    // Moves the test's clock on a little every time it is read once armed.
    class CreepingClock final : public Clock {
    public:
        explicit CreepingClock(FakeClock& base) : base_(base) {}
        double step = 0.0;
        double elapsed_seconds() const override
        {
            const double t = base_.now;
            base_.now += step;
            return t;
        }
        std::string today() const override { return base_.today(); }

    private:
        FakeClock& base_;
    } clock(doubles.clock);
    Platform creeping{clock, doubles.random, doubles.sound, doubles.beeper, doubles.dialogs,
                      doubles.printer};
    state.set_game_kind(GameKind::time_trial);
    shell_ = std::make_unique<Shell>(creeping, state);
    open();
    script_plate(23, 18, false);
    click_start();
    doubles.clock.advance(11.9995);
    click_answer(no_match);
    clock.step = 0.001;
    screen->timer1_tick();
    EXPECT_EQ(text("Problem_number_label"), "Time Left 49");
    EXPECT_EQ(screen->seconds_used(), 11);
    shell_.reset();
}

TEST_F(Level1Game, TimeTrialAnsweredWithinASecondNeverEnds)
{
    state.set_game_kind(GameKind::time_trial);
    open();
    for (int i = 0; i < 30; ++i)
        play(23, 18, false, no_match, 0.3, 0.5);
    EXPECT_FALSE(screen->game_over());
    EXPECT_EQ(screen->seconds_used(), 0);
    EXPECT_EQ(screen->total_score(), 30 * 127);
}

// Regression: the 16-bit total wrapped to a large negative score.
TEST_F(Level1Game, EndlessTimeTrialTotalStopsAtTheSixteenBitLimit)
{
    state.set_game_kind(GameKind::time_trial);
    open();
    for (int i = 0; i < 260; ++i)
        play(23, 18, false, no_match, 0.2, 0.3);
    EXPECT_EQ(screen->total_score(), 32767);
    EXPECT_EQ(text("total_game_score_label"), "Total Score  32767");
}

// --- Sound cues ----------------------------------------------------------------------------

class Level1Cues : public Level1Game, public ::testing::WithParamInterface<bool> {};

TEST_P(Level1Cues, FollowTheSoundSettingExceptRightAnswerAndNewProblem)
{
    state.sound_on = GetParam();
    open();
    play(23, 18, false, no_match, 0.2, 0.3); // right
    for (int i = 0; i < 9; ++i)
        play(23, 18, false, match);          // wrong
    ASSERT_TRUE(screen->game_over());
    for (int i = 0; i < 10; ++i)
        screen->timer2_tick();

    const int when_on = GetParam() ? 1 : 0;
    const RecordingSound& sound = doubles.sound;
    EXPECT_EQ(sound.count(SoundCue::new_problem), 10);
    EXPECT_EQ(sound.count(SoundCue::right_answer), 1);
    EXPECT_EQ(sound.count(SoundCue::click), 10 * when_on);
    EXPECT_EQ(sound.count(SoundCue::wrong_answer), 9 * when_on);
    EXPECT_EQ(sound.count(SoundCue::game_over), when_on);
    if (GetParam()) {
        // The click comes before the new problem's sound.
        ASSERT_GE(sound.played.size(), 2u);
        EXPECT_EQ(sound.played[0], SoundCue::click);
        EXPECT_EQ(sound.played[1], SoundCue::new_problem);
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, Level1Cues, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "on" : "off"; });

// --- Game-over board ------------------------------------------------------------------------

TEST_F(Level1Game, BoardCheersAtTheTenthTickAndGoesAtTheFortieth)
{
    open();
    for (int i = 0; i < 10; ++i)
        play(23, 18, false, match);
    ASSERT_TRUE(shown("chalk_board"));
    for (int i = 1; i <= 9; ++i)
        screen->timer2_tick();
    EXPECT_EQ(doubles.sound.count(SoundCue::game_over), 0);
    screen->timer2_tick();
    EXPECT_EQ(doubles.sound.count(SoundCue::game_over), 1);
    for (int i = 11; i <= 39; ++i)
        screen->timer2_tick();
    EXPECT_TRUE(shown("chalk_board"));
    screen->timer2_tick();
    EXPECT_FALSE(shown("chalk_board"));
    for (int i = 0; i < 50; ++i)
        screen->timer2_tick();
    EXPECT_EQ(doubles.sound.count(SoundCue::game_over), 1);
    EXPECT_TRUE(shown("start_image"));
    EXPECT_EQ(text("start_label"), "show scores");
}

TEST_F(Level1Game, ShowScoresLeavesWithoutTheQuitQuestion)
{
    open();
    for (int i = 0; i < 10; ++i)
        play(23, 18, false, match);
    const std::size_t cues_before = doubles.sound.played.size();
    QPointer<license_level_two> game = screen;
    click_start();
    EXPECT_TRUE(doubles.dialogs.shown.empty()); // an unscripted question would have thrown
    ASSERT_GT(doubles.sound.played.size(), cues_before);
    EXPECT_EQ(doubles.sound.played[cues_before], SoundCue::click);
    EXPECT_NE(shell().current_screen(), game.data());
    EXPECT_TRUE(!game || !game->isVisible());
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",1,#FALSE#,-500,30\r\n"); // written once
}

// --- Pressed look -----------------------------------------------------------------------------

struct PressedDrag {
    const char* name;
    QPoint to; // where the pointer is dragged, in the tile's own pixels
    bool still_pressed;
};

class PressedLook : public Level1Game, public ::testing::WithParamInterface<PressedDrag> {};

// Pressed on the image, the look stays however far the pointer goes right or
// down within the limit of 600, and goes once it leaves the tile leftwards or
// upwards.
TEST_P(PressedLook, GoesOnlyWhenDraggedOffTheTileLeftOrUp)
{
    open();
    QLabel* start = label("start_image");
    QWidget* backdrop = widget("start_background_panel");
    script_plate(23, 18, false); // for the release, which starts when it is on the tile
    QTest::mousePress(start, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(shown("start_dark"));
    // The pressed widget keeps the pointer while the button is down, wherever it goes.
    const QPoint to = start->mapFrom(backdrop->parentWidget(), backdrop->mapToParent(GetParam().to));
    QTest::mouseMove(start, to);
    EXPECT_EQ(shown("start_dark"), GetParam().still_pressed);
    QTest::mouseRelease(start, Qt::LeftButton, {}, to);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, PressedLook,
    ::testing::Values(PressedDrag{"far_right_and_down", {500, 500}, true},
                      PressedDrag{"onto_the_backdrop_left_of_the_image", {10, 60}, true},
                      PressedDrag{"to_the_tiles_top_left_corner", {0, 0}, true},
                      PressedDrag{"off_the_tile_leftwards", {-1, 60}, false},
                      PressedDrag{"off_the_tile_upwards", {60, -1}, false},
                      PressedDrag{"beyond_the_limit_rightwards", {601, 20}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TilePress {
    const char* name;
    QPoint at; // on the backdrop
};

class StartTile : public Level1Game, public ::testing::WithParamInterface<TilePress> {};

// Regression: the start button is drawn as one tile; a press on its caption
// or its backdrop acts as a press on the image, pressed look and all.
// Regression: the pressed look went at the first move after a press on the
// caption or the backdrop left of the image (the drag was measured from the image).
TEST_P(StartTile, PressAnywhereOnTheTileStarts)
{
    open();
    QWidget* backdrop = widget("start_background_panel");
    // What lies under the point: the caption lets presses through to the tile.
    QWidget* target = backdrop->parentWidget()->childAt(backdrop->mapToParent(GetParam().at));
    ASSERT_TRUE(target == backdrop || target == widget("start_image"))
        << (target ? target->objectName().toStdString() : "nothing");
    script_plate(23, 18, false);
    const QPoint local = target->mapFromParent(backdrop->mapToParent(GetParam().at));
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    EXPECT_TRUE(shown("start_dark"));
    QTest::mouseMove(target, local + QPoint(2, 2));
    EXPECT_TRUE(shown("start_dark"));
    QTest::mouseRelease(target, Qt::LeftButton, {}, local + QPoint(2, 2));
    EXPECT_EQ(screen->problem_number(), 1);
    EXPECT_TRUE(shown("plate_picture(0)"));
    EXPECT_FALSE(shown("start_background_panel"));
}

INSTANTIATE_TEST_SUITE_P(Places, StartTile,
                         ::testing::Values(TilePress{"on_the_caption", {55, 20}},
                                           TilePress{"on_the_backdrop_left_of_the_image", {10, 60}},
                                           TilePress{"on_the_backdrop_corner", {100, 80}},
                                           TilePress{"on_the_image", {58, 61}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A double click on the button is one click: its second press must not take a
// game just ended by the first past its board to the score summary.
TEST_F(Level1Game, DoubleClickOnTheStartButtonCountsOnce)
{
    open();
    answer_ten_wrongly_leaving_the_last_uncredited();
    QLabel* start = label("start_image");
    QTest::mouseClick(start, Qt::LeftButton); // credits the tenth answer: the game ends
    ASSERT_EQ(text("start_label"), "show scores");
    QTest::mouseDClick(start, Qt::LeftButton);
    QTest::mouseRelease(start, Qt::LeftButton);
    EXPECT_EQ(shell().current_screen(), screen);
    EXPECT_TRUE(shown("chalk_board"));
    EXPECT_EQ(text("start_label"), "show scores");
}

// --- Quit family ---------------------------------------------------------------------------------

TEST_F(Level1Game, ExitAnsweredNoKeepsTheGameAndItsTimers)
{
    open(true);
    script_plate(23, 18, false);
    click_start();
    screen->timer1_tick();
    doubles.dialogs.answers.push_back(false);
    screen->findChild<QAction*>("exit_menu")->trigger();
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_EQ(doubles.dialogs.shown[0].title, "Quit?");
    EXPECT_EQ(doubles.dialogs.shown[0].text, "Are You Sure You Want To Quit?");
    EXPECT_FALSE(doubles.dialogs.shown[0].yes_is_default);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(shell().current_screen(), screen);
    EXPECT_TRUE(timer("Timer1")->isActive());
    EXPECT_TRUE(timer("Timer2")->isActive());
    EXPECT_TRUE(screen->problem_active());
    EXPECT_TRUE(button(no_match)->isEnabled());
    EXPECT_EQ(shell().goodbye_screen(), nullptr);
}

// While the quit question is open the game stands still: nothing is credited
// and no game ends behind a question that may drop the game.
TEST_F(Level1Game, TimersPauseWhileTheQuitQuestionIsOpen)
{
    class WatchingDialogs final : public Dialogs {
    public:
        std::function<void()> on_question;
        bool ask_yes_no(std::string_view, std::string_view, MessageIcon, bool) override
        {
            on_question();
            return false;
        }
        void show_message(std::string_view, std::string_view, MessageIcon) override {}
    } dialogs;
    Platform watched{doubles.clock, doubles.random, doubles.sound, doubles.beeper, dialogs,
                     doubles.printer};
    shell_ = std::make_unique<Shell>(watched, state);
    open(true);
    std::vector<bool> running;
    dialogs.on_question = [&] {
        running.push_back(timer("Timer1")->isActive());
        running.push_back(timer("Timer2")->isActive());
    };
    screen->findChild<QAction*>("exit_menu")->trigger();
    screen->close();
    EXPECT_EQ(running, std::vector<bool>({false, false, false, false}));
    EXPECT_TRUE(timer("Timer1")->isActive());
    EXPECT_TRUE(timer("Timer2")->isActive());
    // The shell and its screen go before the platform they were built on.
    shell_.reset();
}

TEST_F(Level1Game, ExitIsATopLevelMenuItem)
{
    open();
    auto* exit = screen->findChild<QAction*>("exit_menu");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "Exit");
    EXPECT_TRUE(screen->menuBar()->actions().contains(exit));
    EXPECT_EQ(exit->menu(), nullptr);
}

TEST_F(Level1Game, ExitAnsweredYesClosesWithoutRecordAndSaysGoodbye)
{
    open();
    play(23, 18, false, no_match);
    QPointer<license_level_two> game = screen;
    doubles.dialogs.answers.push_back(true);
    screen->findChild<QAction*>("exit_menu")->trigger();
    EXPECT_EQ(doubles.dialogs.shown.size(), 1u); // asked once, not again by the close
    EXPECT_TRUE(!game || !game->isVisible());
    ASSERT_NE(shell().goodbye_screen(), nullptr);
    EXPECT_TRUE(shell().goodbye_screen()->isVisible());
    EXPECT_EQ(history(), "");
}

TEST_F(Level1Game, CloseBoxAnsweredNoKeepsTheGame)
{
    open(true);
    script_plate(23, 18, false);
    click_start();
    doubles.dialogs.answers.push_back(false);
    EXPECT_FALSE(screen->close());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(timer("Timer1")->isActive());
    EXPECT_TRUE(timer("Timer2")->isActive());
    click_answer(no_match); // the problem is still open
    EXPECT_TRUE(shown("correct_image"));
}

TEST_F(Level1Game, CloseBoxAnsweredYesClosesAndSaysGoodbye)
{
    open();
    script_plate(23, 18, false);
    click_start();
    QPointer<license_level_two> game = screen;
    doubles.dialogs.answers.push_back(true);
    EXPECT_TRUE(screen->close());
    EXPECT_TRUE(!game || !game->isVisible());
    ASSERT_NE(shell().goodbye_screen(), nullptr);
    EXPECT_EQ(history(), "");
}

// --- Where the windows open ---------------------------------------------------------------

struct PlaceCase {
    const char* name;
    std::function<void(Shell&)> open;
    bool lifted; // 200 twips (13 pixels) above the centre of the screen
};

class WindowPlace : public GameTest, public ::testing::WithParamInterface<PlaceCase> {};

// Regression: each window is centred at its final size (the summary once
// landed a few pixels off because it was placed before it had its size).
TEST_P(WindowPlace, CentredOnTheScreen)
{
    append_history(history_line("Ann Lee", 1, false, 900));
    state.last_game_score = 900;
    state.current_level = 4;
    GetParam().open(shell());
    QWidget* window = shell().goodbye_screen() ? shell().goodbye_screen() : shell().current_screen();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    const QRect area = window->screen()->geometry();
    // Placed before it is shown, when a window has no frame yet: the
    // window's own size is centred.
    const QSize size = window->size();
    const QPoint expected(area.left() + (area.width() - size.width()) / 2,
                          area.top() + (area.height() - size.height()) / 2 - (GetParam().lifted ? 13 : 0));
    EXPECT_EQ(window->pos(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlace,
    ::testing::Values(PlaceCase{"sign_in", [](Shell& s) { s.open_sign_in(); }, false},
                      PlaceCase{"tutorial", [](Shell& s) { s.open_tutorial(); }, true},
                      PlaceCase{"four_plates", [](Shell& s) { s.open_screen_for_level(); }, true},
                      PlaceCase{"level_one",
                                [](Shell& s) {
                                    s.state().current_level = 1;
                                    s.open_screen_for_level();
                                },
                                true},
                      PlaceCase{"score_summary", [](Shell& s) { s.open_score_summary(); }, true},
                      PlaceCase{"goodbye", [](Shell& s) { s.show_goodbye_screen(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
