// Whole games on the four-plate screen (levels 2 to 7): posing, hints,
// answers, the reveal and the game end.

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "support/four_plate_fixture.h"

namespace {

using namespace test_support;

// A problem for each level, its correct plate answerable by a click.
Plates plates_for(int level)
{
    // Plates holds the four first numbers, the four second numbers and the index of the correct
    // plate. Levels 4 and 5 share level4_plates, which has a solution, so the NO SOLUTION button
    // is wrong for them here.
    switch (level) {
    case 2:
    case 3: return level2_plates;
    case 6:
    // 26 on every plate; plate 0, 26 / 62, is the answer with four formulas.
    case 7: return {{26, 26, 26, 26}, {62, 15, 17, 18}, 0};
    default: return level4_plates;
    }
}

// --- Load ------------------------------------------------------------------------------

TEST_F(FourPlateGame, LoadLaysOutTheScreenAndStartsAGame)
{
    // Before start no plate is shown and only the start controls are up.
    open(4);
    EXPECT_EQ(screen->objectName(), "license");
    EXPECT_EQ(screen->windowTitle(), " Digitroad");
    EXPECT_EQ(screen->centralWidget()->size(), QSize(632, 404));
    EXPECT_EQ(state.time_trial_seconds, 120);
    EXPECT_EQ(text("game_level_label"), "Level 4");
    EXPECT_EQ(text("start_label"), "start");
    EXPECT_EQ(text("advanced_well_done_label"), "Well Done, Ann!!!");
    EXPECT_EQ(widget("start_image")->geometry(), QRect(36, 40, 42, 42));
    EXPECT_EQ(widget("start_dark")->pos(), QPoint(40, 44));
    EXPECT_EQ(widget("correct_plate_label")->pos(), QPoint(200, 20));
    EXPECT_EQ(text("correct_plate_label"), "The Correct License Plate.");
    EXPECT_EQ(widget("correct_image")->pos(), QPoint(196, 215));
    EXPECT_EQ(widget("incorrect_image")->pos(), QPoint(196, 205));
    EXPECT_EQ(widget("chalk_board")->pos(), QPoint(6, 187));
    EXPECT_EQ(widget("solutions_label")->pos(), QPoint(200, 3));
    EXPECT_EQ(widget("skip_problem_command")->pos(), QPoint(270, 351));
    EXPECT_EQ(widget("q_player_label")->pos(), QPoint(140, 208));
    EXPECT_EQ(widget("p_player_label")->pos(), QPoint(396, 208));
    EXPECT_EQ(widget("q_player_score_label")->pos(), QPoint(140, 244));
    EXPECT_EQ(widget("p_player_score_label")->pos(), QPoint(396, 244));
    EXPECT_EQ(widget("q_combat_instructions_label")->pos(), QPoint(132, 303));
    EXPECT_EQ(widget("p_combat_instructions_label")->pos(), QPoint(132, 327));
    EXPECT_EQ(text("q_player_score_label"), "Score 0");
    EXPECT_EQ(text("p_player_score_label"), "Score 0");
    for (int k = 0; k < 4; ++k) {
        // Each plate picture has the same size whichever level is open.
        EXPECT_EQ(label(QStringLiteral("plate_picture(%1)").arg(k))->size(), QSize(158, 79));
        for (const char* line : {"Line1(%1)", "Line2(%1)"})
            EXPECT_FALSE(shown(QString::fromLatin1(line).arg(k)));
    }
    for (const char* hidden :
         {"plate_picture(0)", "no_solution_command", "skip_problem_command", "instruction_label",
          "formula_label", "correct_answer_explanation_one", "correct_plate_label", "correct_image",
          "incorrect_image", "chalk_board", "q_player_label", "p_player_score_label",
          "q_combat_instructions_label", "q_player_border_shape", "p_player_border_shape",
          "hand_icon_image", "Problem_number_label", "time_bonus", "score_label",
          "total_game_score_label", "average_score_label"})
        EXPECT_FALSE(shown(hidden)) << hidden;
}

// --- Posing a problem -----------------------------------------------------------------------

TEST_F(FourPlateGame, LevelTwoShowsOneFirstNumberAndItsHintAtOnce)
{
    open(2);
    script(level2_plates);
    click_start();
    // The screen reseeds once when a game starts; the generator never reseeds on its own.
    EXPECT_EQ(doubles.random.reseeds, 1);
    // Plate k's numbers are labels 2k and 2k + 1: here 26 on every plate with the seconds 10, 93,
    // 16 and 20.
    const char* expected[] = {"26", "10", "26", "93", "26", "16", "26", "20"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(text(QStringLiteral("plate_number_label(%1)").arg(i)), expected[i]) << i;
    // Each plate is back at its home place and can be clicked once the problem is posed.
    const QPoint home[] = {{136, 20}, {345, 20}, {136, 117}, {345, 117}};
    for (int k = 0; k < 4; ++k) {
        QLabel* plate = label(QStringLiteral("plate_picture(%1)").arg(k));
        EXPECT_TRUE(plate->isVisible());
        EXPECT_EQ(plate->pos(), home[k]);
        EXPECT_TRUE(screen->plate_answerable(k));
        EXPECT_NE(plate->cursor().shape(), Qt::ForbiddenCursor);
    }
    EXPECT_EQ(text("instruction_label"), "Click on the license plate with the matching numbers.");
    EXPECT_TRUE(shown("instruction_label"));
    EXPECT_TRUE(shown("formula_label"));
    EXPECT_EQ(text("formula_label"), "Hint: Try dividing the digits of one of the two numbers");
    EXPECT_FALSE(shown("no_solution_command"));
    EXPECT_EQ(text("Problem_number_label"), "Problem  1 of 10");
    EXPECT_EQ(text("time_bonus"), "Time Bonus 25");
    // The wait cursor is up right after start and is expected to be gone ten seconds later.
    EXPECT_EQ(screen->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(doubles.sound.count(SoundCue::new_problem), 1);
    for (const char* gone : {"start_image", "start_label", "start_background_panel"})
        EXPECT_FALSE(shown(gone)) << gone;
    // The bonus counts down on level 2 although the hint is up.
    tick(0.1);
    EXPECT_EQ(text("time_bonus"), "Time Bonus  27");
    tick(9.9);
    EXPECT_EQ(text("time_bonus"), "Time Bonus  18");
    EXPECT_NE(screen->cursor().shape(), Qt::WaitCursor);
}

// One row of the table: the level, the instruction it must show, and whether NO SOLUTION is
// offered.
struct InstructionCase {
    int level;
    const char* instruction;
    bool no_solution_button;
};

class FourPlateInstructions : public FourPlateGame,
                              public ::testing::WithParamInterface<InstructionCase> {};

TEST_P(FourPlateInstructions, EachLevelAsksForItsOwnAnswer)
{
    open(GetParam().level);
    script(plates_for(GetParam().level));
    click_start();
    EXPECT_EQ(text("instruction_label"), GetParam().instruction);
    EXPECT_EQ(shown("no_solution_command"), GetParam().no_solution_button);
    if (GetParam().no_solution_button) {
        EXPECT_TRUE(widget("no_solution_command")->isEnabled());
        // The button stands at the same place on both levels that have it.
        EXPECT_EQ(widget("no_solution_command")->pos(), QPoint(253, 226));
    }
    // Only level 2 shows its hint before the delay.
    EXPECT_EQ(shown("formula_label"), GetParam().level == 2);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FourPlateInstructions,
    ::testing::Values(
        InstructionCase{2, "Click on the license plate with the matching numbers.", false},
        InstructionCase{3, "Click on the license plate with the matching numbers.", false},
        InstructionCase{4, "Click on the license plate with the matching numbers.", false},
        InstructionCase{5, "Click on the license plate with the matching numbers or on NO SOLUTION.",
                        true},
        InstructionCase{6, "Click on the license plate with two or more matching numbers.", false},
        InstructionCase{7,
                        "Click on the license plate with two or more matching numbers or on NO "
                        "SOLUTION.",
                        true}),
    [](const auto& info) { return "level_" + std::to_string(info.param.level); });

TEST_F(FourPlateGame, LevelSixShowsOnlyTheFirstThreeOfFourFormulas)
{
    open(6);
    // pose brings up a problem with the given plates, without the explicit start click that the
    // tests above use.
    pose(level6_plates);
    click_plate(0);
    const MatchResult all = find_matches(26, 62);
    ASSERT_EQ(all.match_count, 4);
    EXPECT_EQ(text("correct_answer_explanation_one").simplified(), "2 + 6 = 6 + 2");
    EXPECT_EQ(text("correct_answer_explanation_two").simplified(), "6 - 2 = 6 - 2");
    EXPECT_EQ(text("correct_answer_explanation_three").simplified(), "2 x 6 = 6 x 2");
    // The raw text is compared with the formula string itself, so the label keeps the padding that
    // simplified() hides above.
    EXPECT_EQ(text("correct_answer_explanation_three").toStdString(), all.match_formulas[2]);
}

// The first two formula lines span the window with their text centred; the
// third starts at a place of its own and is as wide as its text, also when
// the last problem's third formula was narrower.
TEST_F(FourPlateGame, FormulaLinesAndHintStandInTheirPlaces)
{
    state.hint_delay_seconds = 5;
    open(6);
    // The first problem sets a third formula line of its own width before the one under test.
    pose({{99, 26, 26, 26}, {33, 15, 17, 18}, 0}); // " 9 /  9 =  3 /  3"
    click_plate(0);
    tick(0.05);
    pose_until_hint(level6_plates); // " 2 x  6 =  6 x  2"
    // The hint has a fixed place once it appears.
    EXPECT_EQ(widget("formula_label")->pos(), QPoint(71, 284));
    click_plate(0);
    EXPECT_EQ(widget("correct_answer_explanation_one")->geometry(), QRect(0, 140, 633, 26));
    EXPECT_EQ(widget("correct_answer_explanation_two")->geometry(), QRect(0, 166, 633, 26));
    for (const char* centred : {"correct_answer_explanation_one", "correct_answer_explanation_two"})
        EXPECT_TRUE(label(centred)->alignment() & Qt::AlignHCenter) << centred;
    QLabel* third = label("correct_answer_explanation_three");
    ASSERT_TRUE(third->isVisible());
    EXPECT_EQ(third->pos(), QPoint(264, 187));
    // Equal to its sizeHint means the label was resized for the new text rather than keeping the
    // last problem's width.
    EXPECT_EQ(third->size(), third->sizeHint());
    EXPECT_GE(third->width(), third->fontMetrics().horizontalAdvance(third->text()));
}

TEST_F(FourPlateGame, HintKeepsTheBlankOfItsRule)
{
    open(3);
    // A whole-number rule's hint brings a blank of its own after "Hint: ".
    pose({{26, 26, 26, 26}, {10, 78, 16, 20}, 1});
    EXPECT_EQ(text("formula_label"), "Hint:  Try mulitplying one of the two numbers by a counting number.");
    click_plate(1);
    tick(0.05);
    // Plate 1 is now 26 / 17, which share a digit sum of 8, and that rule's hint has a single
    // blank.
    pose({{26, 26, 26, 26}, {10, 17, 16, 20}, 1});
    EXPECT_EQ(text("formula_label"), "Hint: Try summing the digits of one of the two numbers.");
}

TEST_F(FourPlateGame, ProblemWithoutSolutionHintsSo)
{
    open(5);
    pose(level5_no_solution);
    EXPECT_TRUE(screen->no_solution_problem());
    EXPECT_EQ(text("formula_label"), "Hint: There is no solution.");
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(find_matches(level5_no_solution.firsts[k], level5_no_solution.seconds[k]).any_match);
}

// --- The hint and the bonus ---------------------------------------------------------------

TEST_F(FourPlateGame, HintAfterItsDelayHoldsTheShownBonusButNotTheCredit)
{
    state.hint_delay_seconds = 5;
    open(3);
    pose(level2_plates);
    tick(4.9); // 5.0 s: not yet more than the delay
    EXPECT_FALSE(shown("formula_label"));
    EXPECT_EQ(doubles.beeper.beeps, 0);
    tick(0.1); // 5.1 s
    EXPECT_TRUE(shown("formula_label"));
    EXPECT_EQ(doubles.beeper.beeps, 1);
    EXPECT_EQ(text("time_bonus"), "Time Bonus  0");
    // When the hint appears the shown bonus drops to 0 and the score shows 100.
    EXPECT_EQ(text("score_label"), "Score  100");
    tick(6.8); // 11.9 s
    EXPECT_EQ(text("time_bonus"), "Time Bonus  0");
    doubles.clock.advance(0.1); // the answer at 12.0 s
    click_plate(1);
    EXPECT_FALSE(shown("formula_label"));
    tick(0.1); // credited at 12.1 s: 0.9 x 17.9 = 16.11
    // The credited bonus still follows the clock although the shown one was 0: 100 + 16 = 116.
    EXPECT_EQ(screen->total_score(), 116);
    EXPECT_EQ(text("time_bonus"), "Time Bonus  16");
    EXPECT_EQ(text("score_label"), "Score  116");
    EXPECT_EQ(text("total_game_score_label"), "Total Score  116");
    // The answer and the credit add no beep; the single beep is the hint's.
    EXPECT_EQ(doubles.beeper.beeps, 1);
}

TEST_F(FourPlateGame, HintComesWithoutBeepWhenTheSoundIsOff)
{
    state.hint_delay_seconds = 5;
    state.sound_on = false;
    open(4);
    pose(level4_plates);
    tick(5.5);
    EXPECT_TRUE(shown("formula_label"));
    // With the sound off the hint still appears, but without the beep.
    EXPECT_EQ(doubles.beeper.beeps, 0);
}

TEST_F(FourPlateGame, NoHintNeverShowsOne)
{
    // With this delay, 100 ticks of 9.9 seconds, about 990 seconds, never bring up the hint.
    state.hint_delay_seconds = ProgramState::no_hint_delay;
    open(3);
    pose(level2_plates);
    for (int i = 0; i < 100; ++i)
        tick(9.9);
    EXPECT_FALSE(shown("formula_label"));
    EXPECT_EQ(doubles.beeper.beeps, 0);
}

TEST_F(FourPlateGame, NoHintAfterAnAnswerOrDuringTheReveal)
{
    state.hint_delay_seconds = 5;
    open(4);
    pose(level4_plates);
    click_plate(0); // wrong
    // Eight seconds of clock and 80 reveal ticks pass the 5-second delay and the reveal, and still
    // no hint appears.
    for (int i = 0; i < 80; ++i) {
        tick(0.1);
        screen->timer2_tick();
    }
    EXPECT_FALSE(shown("formula_label"));
    EXPECT_EQ(doubles.beeper.beeps, 0);
    EXPECT_TRUE(shown("correct_plate_label"));
}

// --- Answering --------------------------------------------------------------------------------

TEST_F(FourPlateGame, RightPlateStandsAloneWithItsFormulas)
{
    open(4);
    pose(level4_plates);
    click_plate(2);
    EXPECT_TRUE(shown("correct_image"));
    // The right plate moves to the answer's place, the same place a crossed wrong plate and a
    // revealed plate take.
    EXPECT_EQ(label("plate_picture(2)")->pos(), QPoint(240, 50));
    for (int k : {0, 1, 3})
        EXPECT_FALSE(shown(QStringLiteral("plate_picture(%1)").arg(k))) << k;
    EXPECT_EQ(text("correct_answer_explanation_one").simplified(), "45 x 2 = 90");
    EXPECT_TRUE(shown("correct_answer_explanation_one"));
    EXPECT_EQ(text("correct_answer_explanation_three"), "");
    EXPECT_FALSE(shown("instruction_label"));
    EXPECT_FALSE(shown("correct_plate_label"));
    EXPECT_EQ(text("start_label"), "Next Problem");
    EXPECT_TRUE(shown("start_image"));
    // Once answered, no plate takes a click until the next problem.
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(screen->plate_answerable(k));
    EXPECT_EQ(doubles.sound.count(SoundCue::right_answer), 1);
    // The total comes into view with the game's first right answer, as it
    // stands: empty until the tick credits the answer.
    EXPECT_TRUE(shown("total_game_score_label"));
    EXPECT_EQ(text("total_game_score_label"), "");
    tick(0.05);
    // At level 4 a quick right answer is credited as 127 points.
    EXPECT_EQ(screen->total_score(), 127);
    EXPECT_EQ(text("total_game_score_label"), "Total Score  127");
    EXPECT_TRUE(shown("total_game_score_label"));
}

// Regression: a number on a plate answers that plate, penalty and all.
TEST_F(FourPlateGame, ClickOnANumberAnswersItsPlate)
{
    open(4);
    pose(level4_plates);
    // Label 5 is plate 2's second number, and label 1 below is plate 0's second number.
    click("plate_number_label(5)"); // plate 2, the right one
    EXPECT_TRUE(shown("correct_image"));
    tick(0.05);
    pose(level4_plates);
    click("plate_number_label(1)"); // plate 0, wrong
    EXPECT_TRUE(shown("incorrect_image"));
    // The wrong plate's 25-point penalty comes straight off the 127 already credited.
    EXPECT_EQ(screen->total_score(), 127 - 25);
}

struct PenaltyCase {
    int level;
    int penalty;
};

class WrongPlatePenalty : public FourPlateGame, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(WrongPlatePenalty, TakenAtOnceAndOnlyOnce)
{
    open(GetParam().level);
    pose(plates_for(GetParam().level));
    // Any plate other than the correct one will do: plate 3 when 0 is correct, else plate 0.
    const int wrong = plates_for(GetParam().level).correct == 0 ? 3 : 0;
    click_plate(wrong);
    // The penalty shows as a negative number, for example "Score -20" on level 5.
    const std::string minus = std::to_string(-GetParam().penalty);
    EXPECT_EQ(text("score_label").toStdString(), "Score " + minus);
    EXPECT_EQ(text("time_bonus"), "Time Bonus 0");
    EXPECT_EQ(text("total_game_score_label").toStdString(), "Total Score " + minus);
    EXPECT_TRUE(shown("total_game_score_label"));
    EXPECT_EQ(screen->total_score(), -GetParam().penalty);
    // The crossed plate alone, where the answer would stand.
    EXPECT_EQ(label(QStringLiteral("plate_picture(%1)").arg(wrong))->pos(), QPoint(240, 50));
    EXPECT_TRUE(shown(QStringLiteral("Line1(%1)").arg(wrong)));
    EXPECT_TRUE(shown(QStringLiteral("Line2(%1)").arg(wrong)));
    EXPECT_TRUE(shown("incorrect_image"));
    // Neither the ticks up to the reveal nor the reveal take anything more.
    run_ticks(30);
    EXPECT_EQ(screen->total_score(), -GetParam().penalty);
    EXPECT_EQ(text("time_bonus"), "Time Bonus 0");
}

// Levels 5 and 7, which offer NO SOLUTION, charge 20 for a wrong answer; all other levels charge
// 25.
INSTANTIATE_TEST_SUITE_P(Levels, WrongPlatePenalty,
                         ::testing::Values(PenaltyCase{2, 25}, PenaltyCase{3, 25}, PenaltyCase{4, 25},
                                           PenaltyCase{5, 20}, PenaltyCase{6, 25}, PenaltyCase{7, 20}),
                         [](const auto& info) { return "level_" + std::to_string(info.param.level); });

TEST_F(FourPlateGame, CorrectPlateRevealedAtTheTwentyFirstTick)
{
    open(4);
    pose(level4_plates);
    click_plate(1);
    // After twenty reveal ticks the wrong banner is still up and no next-problem control is shown.
    ticks2(20);
    EXPECT_TRUE(shown("incorrect_image"));
    EXPECT_FALSE(shown("correct_plate_label"));
    EXPECT_FALSE(shown("start_image"));
    ticks2(1);
    EXPECT_FALSE(shown("incorrect_image"));
    EXPECT_TRUE(shown("correct_plate_label"));
    // The revealed correct plate takes the answer's place, and its cross lines stay hidden.
    EXPECT_EQ(label("plate_picture(2)")->pos(), QPoint(240, 50));
    EXPECT_TRUE(shown("plate_picture(2)"));
    EXPECT_FALSE(shown("plate_picture(1)"));
    EXPECT_FALSE(shown("Line1(2)"));
    EXPECT_TRUE(shown("correct_answer_explanation_one"));
    EXPECT_EQ(text("start_label"), "Next Problem");
    // After the reveal the problem is over and even the correct plate takes no clicks.
    EXPECT_FALSE(screen->problem_active());
    EXPECT_FALSE(screen->plate_answerable(2));
}

TEST_F(FourPlateGame, UnanswerablePlateOnlyBeeps)
{
    open(4);
    pose(level4_plates);
    click_plate(1); // wrong: the crossed plate stands at the answer's place
    // The count of cues is kept so the second click can be shown to play none.
    const auto cues = doubles.sound.played.size();
    click_plate(1);
    EXPECT_EQ(doubles.beeper.beeps, 1);
    EXPECT_EQ(doubles.sound.played.size(), cues);
    // The second click takes no second penalty.
    EXPECT_EQ(screen->total_score(), -25);
    EXPECT_EQ(label("plate_picture(1)")->cursor().shape(), Qt::ForbiddenCursor);
    state.sound_on = false;
    click_plate(1);
    // With the sound off the refused click makes no beep.
    EXPECT_EQ(doubles.beeper.beeps, 1);
}

TEST_F(FourPlateGame, NoSolutionRightOnAProblemWithout)
{
    open(7);
    pose(level7_no_solution);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(find_matches(level7_no_solution.firsts[k], level7_no_solution.seconds[k]).match_count, 1);
    click_no_solution();
    EXPECT_TRUE(shown("correct_image"));
    EXPECT_EQ(text("correct_answer_explanation_one"), "There is no solution.");
    EXPECT_TRUE(shown("correct_answer_explanation_one"));
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(shown(QStringLiteral("plate_picture(%1)").arg(k)));
    EXPECT_FALSE(shown("no_solution_command"));
    // NO SOLUTION plays no click cue, so the only one is from the start button.
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 1); // the start button's only
    tick(0.05);
    // A right NO SOLUTION is credited like a right plate, 127 points.
    EXPECT_EQ(screen->total_score(), 127);
}

TEST_F(FourPlateGame, NoSolutionWrongWhenAPlateMatches)
{
    open(5);
    pose(level4_plates);
    click_no_solution();
    EXPECT_TRUE(shown("incorrect_image"));
    // level4_plates has a solution, so NO SOLUTION costs level 5's penalty of 20.
    EXPECT_EQ(screen->total_score(), -20);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(shown(QStringLiteral("plate_picture(%1)").arg(k)));
    ticks2(21);
    EXPECT_TRUE(shown("correct_plate_label"));
    EXPECT_TRUE(shown("plate_picture(2)"));
    // The reveal shows the correct plate 2 at the answer's place.
    EXPECT_EQ(label("plate_picture(2)")->pos(), QPoint(240, 50));
}

TEST_F(FourPlateGame, WrongPlateOnAProblemWithoutSolutionRevealsThatThereIsNone)
{
    open(5);
    pose(level5_no_solution);
    // On a problem without a solution, the correct plate index is only a decoy, so clicking it is
    // wrong.
    click_plate(level5_no_solution.correct); // the plate "made" correct is not the answer here
    EXPECT_TRUE(shown("incorrect_image"));
    ticks2(21);
    EXPECT_EQ(text("correct_answer_explanation_one"), "There is no solution.");
    EXPECT_FALSE(shown("correct_plate_label"));
    // The reveal names no plate; it says there is no solution and hides all four plates.
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(shown(QStringLiteral("plate_picture(%1)").arg(k)));
}

// How a problem without a solution comes to say so.
enum class NoSolutionShown { right_answer, reveal_after_wrong_plate, skipped };

struct NoSolutionLineCase {
    const char* name;
    int level;
    GameKind kind;
    NoSolutionShown how;
};

class NoSolutionLine : public FourPlateGame,
                       public ::testing::WithParamInterface<NoSolutionLineCase> {
protected:
    // The answer of a Combat problem takes a buzz-in first.
    void answer_right_plate(const Plates& p)
    {
        // Combat needs a buzz-in key before a plate takes the answer.
        if (state.combat_game)
            press('q');
        click_plate(p.correct);
    }
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const NoSolutionLineCase& c, std::ostream* os) { *os << c.name; }

// Regression: "There is no solution." shrank the first formula line to its
// text at the left edge, and every later first line of the game stayed there.
TEST_P(NoSolutionLine, FirstFormulaLineKeepsSpanningTheWindow)
{
    const QRect whole_width(0, 140, 633, 26);
    state.set_game_kind(GetParam().kind);
    open(GetParam().level);
    pose(GetParam().level == 5 ? level5_no_solution : level7_no_solution);
    switch (GetParam().how) {
    case NoSolutionShown::right_answer:
        // In Combat a buzz-in key comes before NO SOLUTION.
        if (state.combat_game)
            press('p');
        click_no_solution();
        break;
    case NoSolutionShown::reveal_after_wrong_plate:
        click_plate(0);
        ticks2(21);
        break;
    case NoSolutionShown::skipped:
        click("skip_problem_command");
        break;
    }
    ASSERT_TRUE(shown("correct_answer_explanation_one"));
    EXPECT_EQ(text("correct_answer_explanation_one"), "There is no solution.");
    EXPECT_EQ(widget("correct_answer_explanation_one")->geometry(), whole_width);
    tick(0.05);

    // The next problem has a right plate, so the first line must show a formula across the whole
    // width again.
    const Plates next = GetParam().level == 5 ? level4_plates : level6_plates;
    pose(next);
    answer_right_plate(next);
    ASSERT_TRUE(shown("correct_answer_explanation_one"));
    EXPECT_NE(text("correct_answer_explanation_one"), "There is no solution.");
    EXPECT_EQ(widget("correct_answer_explanation_one")->geometry(), whole_width);
    EXPECT_EQ(widget("correct_answer_explanation_two")->geometry(), QRect(0, 166, 633, 26));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NoSolutionLine,
    ::testing::Values(
        NoSolutionLineCase{"level_5_right_answer", 5, GameKind::ten_problem, NoSolutionShown::right_answer},
        NoSolutionLineCase{"level_7_time_trial_reveal", 7, GameKind::time_trial,
                           NoSolutionShown::reveal_after_wrong_plate},
        NoSolutionLineCase{"level_5_combat_skip", 5, GameKind::combat, NoSolutionShown::skipped},
        NoSolutionLineCase{"level_7_combat_right_answer", 7, GameKind::combat,
                           NoSolutionShown::right_answer}),
    [](const auto& info) { return std::string(info.param.name); });

// Every answer takes the hint away; it does not come back for the reveal.
class AnswerHidesTheHint : public FourPlateGame, public ::testing::WithParamInterface<int> {};

TEST_P(AnswerHidesTheHint, WhateverTheAnswer)
{
    state.hint_delay_seconds = 5;
    open(5);
    pose_until_hint(level4_plates);
    // The parameter -1 stands for NO SOLUTION; on level4_plates plate 2 is right and plate 0 is
    // wrong.
    const int plate = GetParam();
    if (plate < 0)
        click_no_solution();
    else
        click_plate(plate);
    EXPECT_FALSE(shown("formula_label"));
    // Twenty-five ticks reach past the reveal, which must not bring the hint back.
    run_ticks(25);
    EXPECT_FALSE(shown("formula_label"));
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerHidesTheHint, ::testing::Values(2, 0, -1),
                         [](const auto& info) {
                             return info.param == 2   ? std::string("right_plate")
                                    : info.param == 0 ? std::string("wrong_plate")
                                                      : std::string("wrong_no_solution");
                         });

TEST_F(FourPlateGame, ClickDuringTheHourglassIsAnsweredOnce)
{
    open(4);
    script(level4_plates);
    click_start();
    // The wait cursor shows that the problem has only just been posed.
    ASSERT_EQ(screen->cursor().shape(), Qt::WaitCursor);
    click_plate(2);
    // The second click on the same plate is refused with a beep and is not credited.
    click_plate(2);
    tick(0.05);
    // Only the first click counts: 127 points and one beep.
    EXPECT_EQ(screen->total_score(), 127);
    EXPECT_EQ(doubles.beeper.beeps, 1);
}

// --- Sounds -------------------------------------------------------------------------------------

class FourPlateCues : public FourPlateGame, public ::testing::WithParamInterface<bool> {};

TEST_P(FourPlateCues, FollowTheSoundSettingExceptTheNewProblem)
{
    state.sound_on = GetParam();
    open(4);
    pose(level4_plates);
    click_plate(2); // right
    tick(0.05);
    // One right and nine wrong answers make the ten problems of the game.
    for (int i = 0; i < 9; ++i) {
        pose(level4_plates);
        click_plate(0); // wrong
        run_ticks(21);
    }
    ASSERT_TRUE(screen->game_over());
    // Ten more ticks after the end must play no further cue.
    run_ticks(10);
    const int when_on = GetParam() ? 1 : 0;
    // The new-problem cue plays on each of the ten problems even with the sound off.
    EXPECT_EQ(doubles.sound.count(SoundCue::new_problem), 10);
    EXPECT_EQ(doubles.sound.count(SoundCue::right_answer), when_on);
    // Twenty clicks: ten from the start button and ten from the plates.
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 20 * when_on); // start and plate clicks
    EXPECT_EQ(doubles.sound.count(SoundCue::wrong_answer), 9 * when_on);
    EXPECT_EQ(doubles.sound.count(SoundCue::game_over), when_on);
}

INSTANTIATE_TEST_SUITE_P(Sound, FourPlateCues, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "on" : "off"; });

// --- Game end -------------------------------------------------------------------------------------

TEST_F(FourPlateGame, TenthWrongAnswerEndsTheGameAtTheReveal)
{
    open(5);
    for (int i = 0; i < 10; ++i) {
        pose(level4_plates);
        click_plate(0);
        // The last wrong answer is left at its banner so the ticks to its reveal can be counted.
        if (i < 9)
            run_ticks(21);
    }
    EXPECT_FALSE(screen->game_over());
    // The game ends not at the tenth answer but at its reveal, on the twenty-first tick.
    ticks2(20);
    EXPECT_FALSE(screen->game_over());
    ticks2(1);
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(text("start_label"), "show scores");
    EXPECT_TRUE(shown("chalk_board"));
    EXPECT_FALSE(shown("instruction_label"));
    // Ten penalties of 20 on level 5 add up to -200.
    EXPECT_EQ(screen->total_score(), -200);
    // The history row holds the player name, the date, the level, the time-trial flag, the total
    // and the hint delay.
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",5,#FALSE#,-200,30\r\n");
    EXPECT_EQ(state.last_game_score, -200);
}

TEST_F(FourPlateGame, TenProblemGameRecordsItsTotal)
{
    // A 45-second hint delay shows up as the last field of the history row.
    state.hint_delay_seconds = 45;
    open(3);
    for (int i = 0; i < 10; ++i) {
        pose(level2_plates);
        click_plate(1);
        tick(0.05);
    }
    // Ten right answers of 127 each make 1270, an average of 127.
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(text("Problem_number_label"), "Problem  10 of 10");
    EXPECT_EQ(text("average_score_label"), "Average Score 127");
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",3,#FALSE#,1270,45\r\n");
    // After the game the start control opens the score screen.
    QTest::mouseClick(label("start_image"), Qt::LeftButton);
    EXPECT_EQ(shell().current_screen()->objectName(), "show_scores_form");
}

// Regression: the game ends when the clock reaches the allowance exactly, here
// at the reveal of a wrong answer whose banner time is counted.
TEST_F(FourPlateGame, TimeTrialEndsAtTheRevealThatReachesOneHundredTwentySeconds)
{
    state.set_game_kind(GameKind::time_trial);
    open(2);
    for (int i = 0; i < 2; ++i) {
        pose(level2_plates);
        if (i == 0) {
            EXPECT_EQ(text("Problem_number_label"), "Time Left 120");
        }
        // The answer comes 59.5 seconds in and is credited at 59.65; 59 whole seconds are counted,
        // so two problems use 118.
        tick(59.5);
        click_plate(1);
        tick(0.05); // credited 59.65 s in: 59 seconds, and 100 points
    }
    EXPECT_EQ(screen->seconds_used(), 118);
    pose(level2_plates);
    // The time left is the 120-second allowance less the 118 seconds used.
    EXPECT_EQ(text("Problem_number_label"), "Time Left 2");
    click_plate(0);
    tick(0.2);
    ticks2(20);
    EXPECT_FALSE(screen->game_over());
    ticks2(1); // 2.4 s into the problem: 120 seconds used
    EXPECT_EQ(screen->seconds_used(), 120);
    EXPECT_TRUE(screen->game_over());
    // Two right answers of 100 less one penalty of 25 make 175, and the time-trial flag is TRUE.
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",2,#TRUE#,175,30\r\n");
}

TEST_F(FourPlateGame, TimeTrialEndsAtTheCreditThatPassesTheAllowance)
{
    state.set_game_kind(GameKind::time_trial);
    open(4);
    pose(level4_plates);
    tick(100.0);
    EXPECT_EQ(text("Problem_number_label"), "Time Left 20");
    tick(25.0);
    // At 125 seconds the time left stops at 0 instead of going negative, and the game goes on
    // until the answer is credited.
    EXPECT_EQ(text("Problem_number_label"), "Time Left 0");
    EXPECT_FALSE(screen->game_over());
    click_plate(2);
    tick(0.05);
    EXPECT_TRUE(screen->game_over());
    // The answer past the allowance still earns its 100 points but no time bonus.
    EXPECT_EQ(screen->total_score(), 100);
}

// The right banner may stay up for hours; its tick count never overflows.
TEST_F(FourPlateGame, RightBannerLeftAloneForHours)
{
    open(4);
    pose(level4_plates);
    click_plate(2);
    tick(0.05);
    // Forty thousand ticks with the right banner left up.
    for (int i = 0; i < 40000; ++i)
        screen->timer2_tick();
    EXPECT_TRUE(shown("correct_image"));
    pose(level4_plates);
    click_plate(0);
    ticks2(20);
    // The next wrong answer is still revealed on its twenty-first tick, so the long wait did not
    // shift the count.
    EXPECT_FALSE(shown("correct_plate_label"));
    ticks2(1);
    EXPECT_TRUE(shown("correct_plate_label"));
}

} // namespace
