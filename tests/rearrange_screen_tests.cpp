// Whole games on the rearrange screen (levels 8 to 11), played through the
// shell with the platform doubles: the test chooses the plates through the
// scripted random values, types into the answer boxes with key events that go
// where the keyboard focus is, moves the clock and calls the timers itself.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "games/license_level_8.h"
#include "games/match_test.h"
#include "games/rearrange_problem.h"
#include "support/game_fixture.h"

namespace {

using namespace test_support;

// The value r that makes Int(9 x r) + 1 draw this digit.
double rnd_for_digit(int digit)
{
    return (digit - 0.5) / 9.0;
}

struct Plate {
    int first;
    int second;
    bool no_solution = false;
};

// Worked plates: 46 / 88 and 13 / 56 do not match (levels 8 and 9), 11 / 23
// and 13 / 47 match once (levels 10 and 11); 11 / 14 has no ordering that
// matches and 11 / 13 none that matches twice.
const Plate plate_46_88{46, 88};
const Plate plate_13_56{13, 56};
const Plate plate_11_23{11, 23};
const Plate plate_13_47{13, 47};
const Plate level9_none{11, 14, true};
const Plate level11_none{11, 13, true};

class RearrangeGame : public GameTest {
protected:
    license_level_8* open(int level, bool keep_real_timers = false)
    {
        screen = open_level<license_level_8>(level, keep_real_timers);
        return screen;
    }

    // Scripts the draws that make the generator show exactly this plate.
    void script(const Plate& p)
    {
        const int level = state.current_level;
        if (rearrange_level_has_no_solution_button(level))
            doubles.random.script({p.no_solution ? 0.5 : 0.1});
        else
            ASSERT_FALSE(p.no_solution);
        const MatchResult shown = find_matches(p.first, p.second);
        ASSERT_TRUE(rearrange_level_wants_two_matches(level) ? shown.match_count == 1
                                                             : !shown.any_match)
            << p.first << "/" << p.second << " would make the generator draw on";
        for (int digit : {p.first / 10, p.first % 10, p.second / 10, p.second % 10})
            doubles.random.script({rnd_for_digit(digit)});
    }

    // Poses the problem and lets the first tick come.
    void pose(const Plate& p)
    {
        script(p);
        click_start();
        tick(0.1);
        ASSERT_TRUE(doubles.random.values.empty()) << "the plate was drawn again";
        ASSERT_EQ(screen->problem().shown, (NumberPair{p.first, p.second}));
    }

    QLineEdit* box(int side) const
    {
        return screen->findChild<QLineEdit*>(side == 0 ? "input_text_one" : "input_text_two");
    }
    QWidget* focus() const { return screen->focusWidget(); }

    // Each character goes to the control that has the keyboard focus when it
    // is typed, as it does at the keyboard.
    void type(const QString& keys)
    {
        for (char32_t key : keys.toUcs4()) {
            QWidget* target = focus();
            ASSERT_NE(target, nullptr);
            type_into(target, key);
        }
    }
    static void type_into(QWidget* target, char32_t key)
    {
        if (key < 128)
            QTest::keyClick(target, static_cast<char>(key));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString::fromUcs4(&key, 1),
                                Qt::NoModifier);
    }
    // Whole texts into each box, however long, then "OK" by mouse.
    void answer(const QString& one, const QString& two)
    {
        for (int side = 0; side < 2; ++side) {
            for (char32_t key : (side == 0 ? one : two).toUcs4())
                type_into(box(side), key);
        }
        click("ok_command");
    }

    // A problem answered right within the first second: 127 points.
    void play_right(const Plate& p, const QString& one, const QString& two)
    {
        pose(p);
        answer(one, two);
        ASSERT_TRUE(shown("correct_image"));
        tick(0.05);
    }
    // A problem answered wrong and left to its reveal.
    void play_wrong(const Plate& p)
    {
        pose(p);
        answer("", "");
        ASSERT_TRUE(shown("incorrect_image"));
        run_ticks(21);
    }

    license_level_8* screen = nullptr;
};

// --- Load ------------------------------------------------------------------------------

TEST_F(RearrangeGame, LoadLaysOutTheScreenAndStartsAGame)
{
    // The window, the start button and the board are the shared game
    // screen's; here is what this screen sets for itself.
    open(8);
    EXPECT_EQ(screen->objectName(), "license_level_8");
    EXPECT_EQ(state.time_trial_seconds, 120);
    EXPECT_EQ(text("game_level_label"), "Level 8");
    EXPECT_EQ(widget("start_image")->pos(), QPoint(37, 40));
    EXPECT_EQ(widget("correct_image")->pos(), QPoint(196, 200));
    EXPECT_EQ(widget("incorrect_image")->pos(), QPoint(196, 200));
    // The design's places, 15 twips to the pixel.
    EXPECT_EQ(widget("plate_picture(0)")->geometry(), QRect(238, 25, 158, 79));
    EXPECT_EQ(widget("input_plate_picture")->geometry(), QRect(238, 109, 158, 79));
    EXPECT_EQ(box(0)->geometry(), QRect(24, 19, 40, 40));
    EXPECT_EQ(box(1)->geometry(), QRect(98, 19, 40, 40));
    EXPECT_EQ(widget("ok_command")->geometry(), QRect(424, 158, 38, 26));
    EXPECT_EQ(widget("reset_command")->geometry(), QRect(473, 158, 38, 26));
    EXPECT_EQ(widget("no_solution_command")->geometry(), QRect(244, 196, 150, 42));
    EXPECT_EQ(widget("plate_picture(1)")->pos(), QPoint(237, 248));
    EXPECT_EQ(widget("correct_plate_label")->y(), 218);
    EXPECT_EQ(widget("formula_label")->y(), 248);
    EXPECT_EQ(text("correct_plate_label"), "The Correct License Plate.");
    // The formulas stand under the reveal's plate, above the status bar.
    EXPECT_GE(widget("correct_answer_explanation_one")->y(), 248 + 79);
    EXPECT_LE(widget("correct_answer_explanation_two")->geometry().bottom(), 381);
    EXPECT_EQ(box(0)->font().family(), "Arial");
    EXPECT_TRUE(box(0)->font().bold());
    EXPECT_EQ(box(0)->font().pixelSize(), 27);
    EXPECT_EQ(widget("no_solution_command")->font().pixelSize(), 24);
    for (const char* hand : {"ok_command", "reset_command", "no_solution_command", "start_image"})
        EXPECT_EQ(widget(hand)->cursor().shape(), Qt::BitmapCursor) << hand;
    for (const char* hidden :
         {"plate_picture(0)", "plate_picture(1)", "input_plate_picture", "ok_command",
          "reset_command", "no_solution_command", "instruction_label", "formula_label",
          "correct_plate_label", "correct_answer_explanation_one", "correct_answer_explanation_two",
          "correct_image", "incorrect_image", "chalk_board", "hand_icon_image",
          "Problem_number_label", "time_bonus", "score_label", "total_game_score_label",
          "average_score_label"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(shown("game_level_label"));
}

TEST_F(RearrangeGame, PendingCombatBecomesATenProblemGame)
{
    state.set_game_kind(GameKind::combat);
    open(9);
    EXPECT_EQ(state.game_kind, GameKind::ten_problem);
    EXPECT_FALSE(state.combat_game);
    EXPECT_FALSE(state.time_trial_game);
    pose(plate_46_88);
    EXPECT_EQ(text("Problem_number_label"), "Problem  1 of 10");
    EXPECT_EQ(text("time_bonus"), "Time Bonus  27");
}

// --- Posing a problem ----------------------------------------------------------------------

struct InstructionCase {
    int level;
    const char* instruction;
    bool no_solution_button;
};

class RearrangeInstructions : public RearrangeGame,
                              public ::testing::WithParamInterface<InstructionCase> {};

TEST_P(RearrangeInstructions, EachLevelAsksForItsOwnAnswer)
{
    open(GetParam().level);
    pose(GetParam().level >= 10 ? plate_11_23 : plate_46_88);
    EXPECT_EQ(text("instruction_label"), GetParam().instruction);
    EXPECT_TRUE(shown("instruction_label"));
    EXPECT_EQ(shown("no_solution_command"), GetParam().no_solution_button);
    // Every level waits for the hint delay.
    EXPECT_FALSE(shown("formula_label"));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RearrangeInstructions,
    ::testing::Values(
        InstructionCase{8, "Rearrange the license plate numbers to form a match.  Type in your numbers.",
                        false},
        InstructionCase{9, "Rearrange the license plate numbers to form a match or select NO SOLUTION.",
                        true},
        InstructionCase{10, "Rearrange the license plate numbers to form two or more matches.", false},
        InstructionCase{11,
                        "Rearrange the license plate numbers to form two or more matches or select "
                        "NO SOLUTION.",
                        true}),
    [](const auto& info) { return "level_" + std::to_string(info.param.level); });

TEST_F(RearrangeGame, StartPosesAPlateWithEmptyBoxesAndTheFocusInTheLeftOne)
{
    state.sound_on = false;
    open(8);
    script(plate_13_56);
    click_start();
    EXPECT_EQ(doubles.random.reseeds, 1);
    EXPECT_EQ(text("plate_number_label(0)"), "13");
    EXPECT_EQ(text("plate_number_label(1)"), "56");
    EXPECT_EQ(widget("plate_picture(0)")->pos(), QPoint(240, 25));
    EXPECT_EQ(widget("plate_picture(0)")->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(widget("input_plate_picture")->cursor().shape(), Qt::ArrowCursor);
    for (const char* up : {"plate_picture(0)", "input_plate_picture", "input_text_one",
                           "input_text_two", "ok_command", "reset_command", "instruction_label",
                           "Problem_number_label"})
        EXPECT_TRUE(shown(up)) << up;
    for (const char* gone : {"start_image", "start_label", "start_background_panel", "formula_label",
                             "plate_picture(1)"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_EQ(focus(), box(0));
    EXPECT_EQ(text("Problem_number_label"), "Problem  1 of 10");
    EXPECT_EQ(text("time_bonus"), "Time Bonus 25");
    EXPECT_EQ(screen->cursor().shape(), Qt::WaitCursor);
    // The new problem sounds even with the sound off; the click does not.
    EXPECT_EQ(doubles.sound.count(SoundCue::new_problem), 1);
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 0);
    tick(0.1);
    EXPECT_NE(screen->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(text("time_bonus"), "Time Bonus  27");
    EXPECT_EQ(text("score_label"), "Score  127");
}

// --- The worked plates, end to end ------------------------------------------------------------

struct WorkedCase {
    const char* name;
    int level;
    Plate plate;
    const char* hint;
    const char* reveal_first;
    const char* reveal_second;
    const char* formula_one;
    const char* formula_two; // nullptr: the line stays hidden
    const char* right_first; // a recorded pair, typed in either order
    const char* right_second;
};

void PrintTo(const WorkedCase& c, std::ostream* os)
{
    *os << c.name;
}

class WorkedPlates : public RearrangeGame, public ::testing::WithParamInterface<WorkedCase> {};

TEST_P(WorkedPlates, RightInEitherOrderAndRevealedAfterAWrongAnswer)
{
    const WorkedCase& c = GetParam();
    open(c.level);
    pose(c.plate);
    EXPECT_EQ(text("plate_number_label(0)").toInt(), c.plate.first);
    EXPECT_EQ(text("plate_number_label(1)").toInt(), c.plate.second);
    EXPECT_EQ(text("formula_label"), c.hint);

    answer(c.right_first, c.right_second);
    EXPECT_TRUE(shown("correct_image"));
    EXPECT_EQ(text("start_label"), "Next Problem");
    EXPECT_TRUE(shown("start_image"));
    EXPECT_EQ(text("total_game_score_label"), "Total Score  0");
    EXPECT_TRUE(shown("total_game_score_label"));
    EXPECT_EQ(screen->total_score(), 0); // credited by the next tick
    tick(0.05);
    EXPECT_EQ(screen->total_score(), 127);

    pose(c.plate);
    answer(c.right_second, c.right_first);
    EXPECT_TRUE(shown("correct_image"));
    tick(0.05);
    EXPECT_EQ(screen->total_score(), 254);

    // The plate as it is shown never answers itself.
    pose(c.plate);
    answer(QString::number(c.plate.first), QString::number(c.plate.second));
    EXPECT_TRUE(shown("incorrect_image"));
    EXPECT_EQ(screen->total_score(), 234);
    ticks2(20);
    EXPECT_FALSE(shown("correct_plate_label"));
    ticks2(1);
    EXPECT_FALSE(shown("incorrect_image"));
    EXPECT_TRUE(shown("correct_plate_label"));
    EXPECT_TRUE(shown("plate_picture(1)"));
    EXPECT_EQ(text("plate_number_label(2)"), c.reveal_first);
    EXPECT_EQ(text("plate_number_label(3)"), c.reveal_second);
    EXPECT_EQ(text("correct_answer_explanation_one"), c.formula_one);
    EXPECT_TRUE(shown("correct_answer_explanation_one"));
    EXPECT_EQ(shown("correct_answer_explanation_two"), c.formula_two != nullptr);
    if (c.formula_two) {
        EXPECT_EQ(text("correct_answer_explanation_two"), c.formula_two);
    }
    EXPECT_EQ(text("start_label"), "Next Problem");
    EXPECT_FALSE(screen->problem_active());
    EXPECT_EQ(screen->total_score(), 234);

    // Regression: the next problem takes the whole reveal away, the second
    // formula of levels 10 and 11 included.
    pose(c.plate);
    for (const char* gone : {"correct_plate_label", "plate_picture(1)",
                             "correct_answer_explanation_one", "correct_answer_explanation_two"})
        EXPECT_FALSE(shown(gone)) << gone;
}

INSTANTIATE_TEST_SUITE_P(
    Plates, WorkedPlates,
    ::testing::Values(
        WorkedCase{"level8_46_88", 8, plate_46_88, "Hint: Try   86 as your first number.", "88", "64",
                   " 8 x  8 =  64", nullptr, "86", "84"},
        WorkedCase{"level8_13_56", 8, plate_13_56, "Hint: Try   13 as your first number.", "65", "13",
                   " 13 x  5 =  65", nullptr, "13", "65"},
        WorkedCase{"level10_11_23", 10, plate_11_23, "Hint: Try   31 as your first number.", "12",
                   "13", " 1 +  2 =  1 x  3", " 1 x  2 =  3 -  1", "31", "21"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Typing aids ------------------------------------------------------------------------------

TEST_F(RearrangeGame, SecondCharacterOfABoxMovesTheFocusOn)
{
    open(8);
    pose(plate_46_88);
    type("1");
    EXPECT_EQ(focus(), box(0));
    type("2");
    EXPECT_EQ(focus(), box(1));
    type("34");
    EXPECT_EQ(focus(), widget("ok_command"));
    EXPECT_EQ(box(0)->text(), "12");
    EXPECT_EQ(box(1)->text(), "34");

    // Back into the left box after its text: a third character stays there.
    QTest::mouseClick(box(0), Qt::LeftButton, Qt::NoModifier, QPoint(box(0)->width() - 2, 20));
    ASSERT_EQ(focus(), box(0));
    type("5");
    EXPECT_EQ(box(0)->text(), "125");
    EXPECT_EQ(focus(), box(0));
    // Deleting back to two characters moves the focus again; emptying moves nothing.
    QTest::keyClick(focus(), Qt::Key_Backspace);
    EXPECT_EQ(box(0)->text(), "12");
    EXPECT_EQ(focus(), box(1));
    QTest::keyClick(focus(), Qt::Key_Backspace);
    QTest::keyClick(focus(), Qt::Key_Backspace);
    EXPECT_EQ(box(1)->text(), "");
    EXPECT_EQ(focus(), box(1));
    EXPECT_FALSE(shown("correct_image"));
    EXPECT_FALSE(shown("incorrect_image"));
}

// Regression: a third character typed back into the right box does not send the
// focus on to "OK" again; only a text of exactly two characters does.
TEST_F(RearrangeGame, ThirdCharacterInTheRightBoxKeepsTheFocusThere)
{
    open(8);
    pose(plate_46_88);
    type("1234");
    ASSERT_EQ(focus(), widget("ok_command"));
    QTest::mouseClick(box(1), Qt::LeftButton, Qt::NoModifier, QPoint(box(1)->width() - 2, 20));
    ASSERT_EQ(focus(), box(1));
    type("5");
    EXPECT_EQ(box(1)->text(), "345");
    EXPECT_EQ(focus(), box(1));
    type("6");
    EXPECT_EQ(box(1)->text(), "3456");
    EXPECT_EQ(focus(), box(1));
    QTest::keyClick(focus(), Qt::Key_Backspace);
    QTest::keyClick(focus(), Qt::Key_Backspace);
    EXPECT_EQ(box(1)->text(), "34");
    EXPECT_EQ(focus(), widget("ok_command"));
}

// Regression: a character made of two UTF-16 units counts once towards the two.
TEST_F(RearrangeGame, WideCharactersCountOnceTowardsTheTwo)
{
    open(8);
    pose(plate_46_88);
    const QString bold_eight = QString::fromUtf8("\U0001D7D6");
    type(bold_eight);
    EXPECT_EQ(focus(), box(0));
    type(bold_eight);
    EXPECT_EQ(focus(), box(1));
}

TEST_F(RearrangeGame, ResetEmptiesBothBoxesAndFocusesTheLeftOne)
{
    open(8);
    pose(plate_46_88);
    type("8684");
    const auto cues = doubles.sound.played.size();
    click("reset_command");
    EXPECT_EQ(box(0)->text(), "");
    EXPECT_EQ(box(1)->text(), "");
    EXPECT_EQ(focus(), box(0));
    EXPECT_EQ(doubles.sound.played.size(), cues);
    EXPECT_EQ(screen->total_score(), 0);
    EXPECT_TRUE(shown("ok_command"));
    type("86");
    EXPECT_EQ(focus(), box(1));
}

struct EnterKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const EnterKey& k, std::ostream* os)
{
    *os << k.name;
}

class EnterOnOk : public RearrangeGame, public ::testing::WithParamInterface<EnterKey> {};

// Regression: Enter and keypad Enter on "OK" answer, once.
TEST_P(EnterOnOk, AnswersWhatWasTyped)
{
    open(8);
    // An active window, so that a hidden button hands its focus on.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    pose(plate_46_88);
    type("8684");
    ASSERT_EQ(focus(), widget("ok_command"));
    QTest::keyClick(focus(), GetParam().key, GetParam().modifiers);
    EXPECT_TRUE(shown("correct_image"));
    EXPECT_FALSE(shown("ok_command"));
    // The focus does not fall back into a box, where it would select the answer.
    EXPECT_NE(focus(), box(0));
    EXPECT_NE(focus(), box(1));
    // Another Enter answers nothing.
    QTest::keyClick(focus() ? focus() : screen, GetParam().key, GetParam().modifiers);
    tick(0.05);
    EXPECT_EQ(screen->total_score(), 127);
    EXPECT_EQ(doubles.sound.count(SoundCue::right_answer), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterOnOk,
                         ::testing::Values(EnterKey{"return", Qt::Key_Return, Qt::NoModifier},
                                           EnterKey{"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

// Regression: the focus that jumps to "OK" after the second number wears the
// focus frame that a Tab there draws, so the player sees that Enter answers.
TEST_F(RearrangeGame, FocusJumpToOkShowsTheFrameThatTabShows)
{
    open(8);
    // Only the active window's focus is drawn.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    pose(plate_46_88);
    QWidget* ok = widget("ok_command");
    const QImage unfocused = ok->grab().toImage();

    type("8684");
    ASSERT_EQ(focus(), ok);
    const QImage jumped = ok->grab().toImage();

    // The same button reached by Tab from the right box, on the next problem.
    QTest::keyClick(focus(), Qt::Key_Return);
    tick(0.05);
    pose(plate_46_88);
    type("868");
    ASSERT_EQ(focus(), box(1));
    QTest::keyClick(focus(), Qt::Key_Tab);
    ASSERT_EQ(focus(), ok);
    const QImage tabbed = ok->grab().toImage();

    ASSERT_TRUE(tabbed != unfocused) << "Tab draws no focus frame to compare with";
    EXPECT_TRUE(jumped == tabbed) << "the jump to \"OK\" looks unlike a Tab there";
}

// Regression: pasted text cannot bring a line break into a box.
TEST_F(RearrangeGame, PastedLineBreaksAreDropped)
{
    open(8);
    pose(plate_46_88);
    QApplication::clipboard()->setText("8\n6");
    QTest::keyClick(focus(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box(0)->text(), "86");
    EXPECT_EQ(focus(), box(1));
    QApplication::clipboard()->setText(QString("8\r\n4") + QChar(0x2029));
    QTest::keyClick(focus(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box(1)->text(), "84");
    EXPECT_EQ(focus(), widget("ok_command"));
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_TRUE(shown("correct_image"));
}

// --- Judging what was typed -------------------------------------------------------------------

struct TypedCase {
    const char* name;
    int level;
    Plate plate;
    QString one;
    QString two;
    bool right;
};

void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypedAnswers : public RearrangeGame, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedAnswers, AreJudgedByTheirCodeAndPlayGoesOn)
{
    const TypedCase& c = GetParam();
    open(c.level);
    pose(c.plate);
    answer(c.one, c.two);
    EXPECT_EQ(box(0)->text(), c.one);
    EXPECT_EQ(box(1)->text(), c.two);
    EXPECT_TRUE(box(0)->isReadOnly());
    // Regression: after the answer neither box takes another character, the
    // right one included, whether the answer was right or wrong.
    for (int side = 0; side < 2; ++side) {
        QTest::mouseClick(box(side), Qt::LeftButton);
        type_into(box(side), U'7');
    }
    EXPECT_EQ(box(0)->text(), c.one);
    EXPECT_EQ(box(1)->text(), c.two);
    EXPECT_EQ(shown("correct_image"), c.right);
    EXPECT_EQ(shown("incorrect_image"), !c.right);
    if (c.right) {
        tick(0.05);
        EXPECT_EQ(screen->total_score(), 127);
    } else {
        EXPECT_EQ(screen->total_score(), -20);
        EXPECT_EQ(text("time_bonus"), "Time Bonus 0");
        EXPECT_EQ(text("score_label"), "Score -20");
        EXPECT_EQ(text("total_game_score_label"), "Total Score -20");
        EXPECT_FALSE(box(0)->isEnabled());
        run_ticks(21);
        EXPECT_EQ(screen->total_score(), -20);
    }
    EXPECT_EQ(text("start_label"), "Next Problem");
    pose(c.plate); // and the game goes on
    EXPECT_EQ(box(0)->text(), "");
    EXPECT_TRUE(box(0)->isEnabled());
    EXPECT_FALSE(box(0)->isReadOnly());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedAnswers,
    ::testing::Values(
        TypedCase{"both_empty", 8, plate_46_88, "", "", false},
        TypedCase{"letters", 8, plate_46_88, "ab", "cd", false},
        TypedCase{"four_digits_in_box_one", 8, plate_46_88, "1234", "", false},
        TypedCase{"recorded_code_in_box_two", 8, plate_46_88, "", "8684", true},
        TypedCase{"unrecorded_1734_in_box_two", 8, plate_46_88, "", "1734", false},
        TypedCase{"recorded_1734_in_box_two", 10, plate_13_47, "", "1734", true},
        TypedCase{"blanks_between_digits", 8, plate_46_88, " 8 6", "8 4 ", true},
        TypedCase{"a_thousand_characters", 8, plate_46_88, QString(1000, '8'), QString(1000, '4'),
                  false},
        TypedCase{"digits_of_another_script", 8, plate_46_88,
                  QString::fromUtf8("\u0668\u0666"), QString::fromUtf8("\u0668\u0664"), false},
        TypedCase{"wrong_digits_right_code", 8, plate_13_56, "0", "1365", true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- "No Solution" ------------------------------------------------------------------------------

struct NoSolutionCase {
    const char* name;
    int level;
    Plate plate;
    bool press_no_solution; // else "OK" with the shown plate's numbers
    bool right;
    const char* reveal_first; // nullptr: "There is no solution." without a plate
    int formula_lines;
};

void PrintTo(const NoSolutionCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoSolutionAnswers : public RearrangeGame,
                          public ::testing::WithParamInterface<NoSolutionCase> {};

TEST_P(NoSolutionAnswers, AreJudgedByThePlateAndRevealedSo)
{
    const NoSolutionCase& c = GetParam();
    open(c.level);
    pose(c.plate);
    EXPECT_EQ(screen->problem().no_solution_problem, c.plate.no_solution);
    if (c.plate.no_solution) {
        EXPECT_EQ(text("formula_label"), "Hint: There is no solution.");
    }
    if (c.press_no_solution)
        click("no_solution_command");
    else
        answer(QString::number(c.plate.first), QString::number(c.plate.second));
    for (const char* gone : {"ok_command", "reset_command", "no_solution_command", "instruction_label"})
        EXPECT_FALSE(shown(gone)) << gone;
    // Only "OK" gives the answer plate the no-drop pointer.
    EXPECT_EQ(widget("input_plate_picture")->cursor().shape(),
              c.press_no_solution ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    EXPECT_EQ(shown("correct_image"), c.right);
    if (c.right) {
        EXPECT_EQ(doubles.sound.count(SoundCue::right_answer), 1);
        tick(0.05);
        EXPECT_EQ(screen->total_score(), 127);
        return;
    }
    EXPECT_EQ(screen->total_score(), -20);
    EXPECT_EQ(text("average_score_label"), "Average Score-20");
    ticks2(21);
    EXPECT_EQ(shown("plate_picture(1)"), c.reveal_first != nullptr);
    EXPECT_EQ(shown("correct_plate_label"), c.reveal_first != nullptr);
    EXPECT_TRUE(shown("correct_answer_explanation_one"));
    EXPECT_EQ(shown("correct_answer_explanation_two"), c.formula_lines == 2);
    if (c.reveal_first) {
        EXPECT_EQ(text("plate_number_label(2)"), c.reveal_first);
    } else {
        EXPECT_EQ(text("correct_answer_explanation_one"), "There is no solution.");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NoSolutionAnswers,
    ::testing::Values(
        NoSolutionCase{"level9_no_solution_right", 9, level9_none, true, true, nullptr, 0},
        NoSolutionCase{"level11_no_solution_right", 11, level11_none, true, true, nullptr, 0},
        NoSolutionCase{"level9_no_solution_wrong", 9, plate_46_88, true, false, "88", 1},
        NoSolutionCase{"level11_no_solution_wrong", 11, plate_11_23, true, false, "12", 2},
        NoSolutionCase{"level9_ok_without_solution", 9, level9_none, false, false, nullptr, 0},
        NoSolutionCase{"level11_ok_without_solution", 11, level11_none, false, false, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Regression: "OK" on a plate without solution is wrong even for numbers
// that would match, since nothing is recorded for it.
TEST_F(RearrangeGame, OkIsWrongOnAPlateWithoutSolutionWhateverIsTyped)
{
    open(9);
    pose(level9_none);
    ASSERT_EQ(screen->problem().solution_count(), 0);
    answer("", "0");
    EXPECT_TRUE(shown("incorrect_image"));
}

// --- After an answer ------------------------------------------------------------------------------

TEST_F(RearrangeGame, WrongAnswerWaitsTwentyOneTicksForItsReveal)
{
    state.hint_delay_seconds = 5;
    open(8);
    pose(plate_46_88);
    tick(1.0);
    answer("12", "34");
    EXPECT_TRUE(shown("incorrect_image"));
    EXPECT_FALSE(box(0)->isEnabled());
    EXPECT_FALSE(box(1)->isEnabled());
    EXPECT_EQ(text("average_score_label"), "Average Score-20");
    EXPECT_TRUE(shown("average_score_label"));
    // The banner's ticks: no hint, no start button, nothing more taken.
    for (int i = 0; i < 20; ++i) {
        tick(0.5);
        screen->timer2_tick();
    }
    EXPECT_TRUE(shown("incorrect_image"));
    EXPECT_FALSE(shown("start_image"));
    EXPECT_FALSE(shown("formula_label"));
    EXPECT_EQ(doubles.beeper.beeps, 0);
    EXPECT_TRUE(screen->problem_active());
    screen->timer2_tick();
    EXPECT_TRUE(shown("correct_plate_label"));
    EXPECT_FALSE(screen->problem_active());
    EXPECT_EQ(screen->total_score(), -20);
    EXPECT_EQ(text("total_game_score_label"), "Total Score -20");

    // The next problem clears the reveal.
    pose(plate_13_56);
    for (const char* gone : {"correct_plate_label", "plate_picture(1)", "correct_answer_explanation_one",
                             "incorrect_image", "formula_label"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_TRUE(box(0)->isEnabled());
    EXPECT_EQ(focus(), box(0));
    EXPECT_EQ(widget("plate_picture(0)")->pos(), QPoint(240, 25));
}

// --- The hint and the bonus ---------------------------------------------------------------------

class HintBeep : public RearrangeGame, public ::testing::WithParamInterface<bool> {};

TEST_P(HintBeep, HintAfterItsDelayHoldsTheShownBonusButNotTheCredit)
{
    state.sound_on = GetParam();
    state.hint_delay_seconds = 5;
    open(10);
    pose(plate_11_23);
    tick(4.9); // 5.0 s: not yet more than the delay
    EXPECT_FALSE(shown("formula_label"));
    tick(0.1); // 5.1 s
    EXPECT_TRUE(shown("formula_label"));
    EXPECT_EQ(doubles.beeper.beeps, GetParam() ? 1 : 0);
    EXPECT_EQ(text("time_bonus"), "Time Bonus  0");
    EXPECT_EQ(text("score_label"), "Score  100");
    tick(6.8); // 11.9 s
    EXPECT_EQ(text("time_bonus"), "Time Bonus  0");
    doubles.clock.advance(0.1); // the answer at 12.0 s
    answer("31", "21");
    EXPECT_FALSE(shown("formula_label"));
    tick(0.05); // credited at 12.05 s: 0.9 x 17.95 = 16.155
    EXPECT_EQ(screen->total_score(), 116);
    EXPECT_EQ(text("time_bonus"), "Time Bonus  16");
    EXPECT_EQ(text("score_label"), "Score  116");
    EXPECT_EQ(text("total_game_score_label"), "Total Score  116");
    EXPECT_EQ(doubles.beeper.beeps, GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sound, HintBeep, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "on" : "off"; });

// --- Sounds --------------------------------------------------------------------------------------

class RearrangeCues : public RearrangeGame, public ::testing::WithParamInterface<bool> {};

TEST_P(RearrangeCues, FollowTheSoundSettingExceptNewProblemAndRightAnswer)
{
    state.sound_on = GetParam();
    state.hint_delay_seconds = 5;
    open(9);
    pose(plate_46_88);
    tick(6.0); // the hint comes
    answer("88", "64");
    tick(0.05);
    pose(level9_none);
    click("no_solution_command");
    tick(0.05);
    for (int i = 0; i < 8; ++i)
        play_wrong(plate_46_88);
    ASSERT_TRUE(screen->game_over());
    run_ticks(10);
    const int when_on = GetParam() ? 1 : 0;
    EXPECT_EQ(doubles.sound.count(SoundCue::new_problem), 10);
    EXPECT_EQ(doubles.sound.count(SoundCue::right_answer), 2);
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 10 * when_on); // the start button only
    EXPECT_EQ(doubles.sound.count(SoundCue::wrong_answer), 8 * when_on);
    EXPECT_EQ(doubles.sound.count(SoundCue::game_over), when_on);
    EXPECT_EQ(doubles.beeper.beeps, when_on);
}

INSTANTIATE_TEST_SUITE_P(Sound, RearrangeCues, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "on" : "off"; });

// --- Game end ---------------------------------------------------------------------------------------

TEST_F(RearrangeGame, TenthWrongAnswerEndsTheGameAtTheReveal)
{
    state.hint_delay_seconds = 45;
    open(8);
    for (int i = 0; i < 9; ++i)
        play_right(plate_46_88, "86", "84");
    EXPECT_EQ(screen->total_score(), 9 * 127);
    pose(plate_46_88);
    answer("46", "88");
    EXPECT_EQ(screen->total_score(), 9 * 127 - 20);
    EXPECT_FALSE(screen->game_over());
    ticks2(20);
    EXPECT_FALSE(screen->game_over());
    ticks2(1);
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(text("start_label"), "show scores");
    EXPECT_TRUE(shown("chalk_board"));
    EXPECT_TRUE(shown("correct_plate_label"));
    EXPECT_FALSE(shown("instruction_label"));
    EXPECT_EQ(text("average_score_label"), "Average Score 112");
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",8,#FALSE#,1123,45\r\n");
    EXPECT_EQ(state.last_game_score, 1123);
    // The board leaves after 40 ticks; then "show scores" opens the summary.
    run_ticks(40);
    EXPECT_FALSE(shown("chalk_board"));
    const int new_problems = doubles.sound.count(SoundCue::new_problem);
    click_start();
    EXPECT_EQ(shell().current_screen()->objectName(), "show_scores_form");
    EXPECT_EQ(doubles.sound.count(SoundCue::new_problem), new_problems);
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 11);
}

TEST_F(RearrangeGame, TenRightAnswersRecordTheirTotalOnLevelEleven)
{
    open(11);
    for (int i = 0; i < 10; ++i) {
        pose(plate_11_23);
        tick(2.0);
        answer("12", "13");
        tick(0.05); // credited at 2.15 s: 0.9 x 27.85 = 25.065
    }
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(text("Problem_number_label"), "Problem  10 of 10");
    EXPECT_EQ(text("average_score_label"), "Average Score 125");
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",11,#FALSE#,1250,30\r\n");
}

// Regression: the game ends when the clock reaches the allowance exactly, here
// at the reveal of a wrong answer whose 2.1 seconds of banner are counted.
TEST_F(RearrangeGame, TimeTrialEndsAtTheRevealThatReachesOneHundredTwentySeconds)
{
    state.set_game_kind(GameKind::time_trial);
    open(8);
    for (int i = 0; i < 2; ++i) {
        pose(plate_46_88);
        if (i == 0) {
            EXPECT_EQ(text("Problem_number_label"), "Time Left 120");
        }
        tick(58.95);
        answer("86", "84");
        tick(0.05); // credited 59.1 s in: 59 seconds, and 100 points
    }
    EXPECT_EQ(screen->seconds_used(), 118);
    pose(plate_46_88);
    EXPECT_EQ(text("Problem_number_label"), "Time Left 2");
    answer("", "");
    ticks2(20);
    EXPECT_FALSE(screen->game_over());
    ticks2(1); // 2.2 s into the problem: 120 seconds used
    EXPECT_EQ(screen->seconds_used(), 120);
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",8,#TRUE#,180,30\r\n");
}

TEST_F(RearrangeGame, TimeTrialEndsAtTheCreditThatReachesOneHundredTwentySeconds)
{
    state.set_game_kind(GameKind::time_trial);
    open(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(screen->game_over());
        pose(plate_11_23);
        tick(39.9);
        answer("21", "31");
        tick(0.05); // credited 40.05 s in: 40 seconds, and 100 points
    }
    EXPECT_EQ(screen->seconds_used(), 120);
    EXPECT_TRUE(screen->game_over());
    EXPECT_EQ(text("Problem_number_label"), "Time Left 0");
    EXPECT_EQ(history(), "\"Ann Lee\",\"03-14-2001\",10,#TRUE#,300,30\r\n");
}

} // namespace
