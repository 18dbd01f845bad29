// Pictures of every window in the states a player meets, for a person to look
// at and for comparing two builds pixel for pixel (a change that means to
// alter nothing on screen must leave every picture as it was).
//
// Not a test, and not run by CTest: a program built with the tests and run by
// hand, each group of pictures a GoogleTest test (--gtest_list_tests, and
// --gtest_filter=Shots.Combat for one group):
//   DIGITROAD_SHOTS=folder build/tests/screen_shots
// writes the PNGs into folder (/tmp/digitroad-shots without it); compare the
// folders of two builds, e.g. with ImageMagick's `compare -metric AE`.
// Offscreen, as it runs by default, each picture is the window alone. Under a
// real X server,
//   xvfb-run -a env QT_QPA_PLATFORM=xcb DIGITROAD_SHOTS=folder build/tests/screen_shots
// the help topics and the about screen are also taken with the whole desktop,
// a running game behind them.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "games/license_level_8.h"
#include "games/license_level_two.h"
#include "shell/help_topics.h"
#include "support/four_plate_fixture.h"

namespace {

using namespace test_support;

QString shots_folder()
{
    const QString folder = qEnvironmentVariableIsSet("DIGITROAD_SHOTS")
                               ? qEnvironmentVariable("DIGITROAD_SHOTS")
                               : QDir::tempPath() + "/digitroad-shots";
    QDir().mkpath(folder);
    return folder;
}

void save_picture(const QPixmap& shot, const std::string& name)
{
    ASSERT_FALSE(shot.isNull()) << name;
    ASSERT_TRUE(shot.save(shots_folder() + "/" + QString::fromStdString(name) + ".png")) << name;
}

void save(QWidget* window, const std::string& name)
{
    ASSERT_NE(window, nullptr) << name;
    QApplication::processEvents();
    save_picture(window->grab(), name);
}

// The whole desktop with the window up, as a player sees it over the game.
void save_desktop(QWidget* window, const std::string& name)
{
    ASSERT_NE(window, nullptr) << name;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << name;
    QTest::qWait(400); // for the X server to draw what lies behind
    save_picture(window->screen()->grabWindow(0), name);
}

// The value r that makes Int(9 x r) + 1 draw this digit.
double rnd_for_digit(int digit)
{
    return (digit - 0.5) / 9.0;
}

class Shots : public FourPlateGame {
protected:
    void shoot(const std::string& name) { save(game, name); }

    // The rearrange screen's plate, drawn from its four digits.
    void script_rearrange(int first, int second, bool no_solution_draw)
    {
        if (state.current_level == 9 || state.current_level == 11)
            doubles.random.script({no_solution_draw ? 0.5 : 0.1});
        for (int digit : {first / 10, first % 10, second / 10, second % 10})
            doubles.random.script({rnd_for_digit(digit)});
    }
    void type_into(const char* box, const char* text)
    {
        QTest::keyClicks(game->findChild<QLineEdit*>(box), text);
    }
};

TEST_F(Shots, ShellWindows)
{
    append_history(history_line("Ann Lee", 3, false, 900) + history_line("Bo Day", 8, true, 700));
    state.known_player_names = {"Ann Lee", "Bo Day"};
    shell().open_sign_in();
    save(shell().current_screen(), "sign_in");
    shell().open_tutorial();
    save(shell().current_screen(), "tutorial");
    state.current_level = 3;
    state.last_game_score = 900;
    shell().open_score_summary();
    save(shell().current_screen(), "summary");
    for (const HelpTopic& topic : help_topics()) {
        shell().show_help_topic(topic.number);
        save(shell().help_viewer(), "help_" + std::to_string(topic.number));
    }
    shell().show_about_screen();
    save(shell().about_screen(), "about");
    shell().show_goodbye_screen();
    save(shell().goodbye_screen(), "goodbye");
}

TEST_F(Shots, HelpOverAGameOnTheDesktop)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "the desktop is drawn only under a real X server (QT_QPA_PLATFORM=xcb)";
    // A level-1 game with its real timers, waiting for its answer.
    open_level<license_level_two>(1, true);
    doubles.random.script({rnd_for(23), 0.25, rnd_for(18)});
    click_start();
    game->move(20, 20);
    for (const HelpTopic& topic : help_topics()) {
        shell().show_help_topic(topic.number);
        save_desktop(shell().help_viewer(), "help_" + std::to_string(topic.number) + "_desktop");
    }
    shell().help_viewer()->close();
    shell().show_about_screen();
    save_desktop(shell().about_screen(), "about_desktop");
}

TEST_F(Shots, Promotion)
{
    std::string lines;
    for (int i = 0; i < 10; ++i)
        lines += history_line("Ann Lee", 2, false, 790);
    append_history(lines + history_line("Ann Lee", 2, false, 900));
    state.current_level = 2;
    state.last_game_score = 900;
    shell().open_score_summary();
    save(shell().current_screen(), "summary_promotion");
}

TEST_F(Shots, LevelOne)
{
    open_level<license_level_two>(1);
    shoot("level1_load");
    // 26 / 93 match: 2 x 6 = 9 + 3.
    doubles.random.script({rnd_for(26), 0.75, rnd_for(93)});
    click_start();
    tick(0.1);
    shoot("level1_problem");
    click("match_command(0)");
    shoot("level1_right");
    tick(0.1);
    shoot("level1_right_credited");
    doubles.random.script({rnd_for(26), 0.75, rnd_for(93)});
    click_start();
    tick(0.1);
    click("match_command(1)");
    shoot("level1_wrong");
    tick(0.1);
    for (int i = 0; i < 8; ++i) {
        doubles.random.script({rnd_for(23), 0.25, rnd_for(18)});
        click_start();
        tick(0.1);
        click("match_command(1)");
        tick(0.1);
    }
    shoot("level1_game_over");
}

TEST_F(Shots, FourPlates)
{
    open(2);
    shoot("four_load");
    pose(level2_plates);
    shoot("four_problem_level2");
    click_plate(1);
    shoot("four_right");
    tick(0.05);
    pose(level2_plates);
    click_plate(0);
    shoot("four_wrong");
    ticks2(21);
    shoot("four_reveal");
}

TEST_F(Shots, FourPlatesLevel5NoSolution)
{
    open(5);
    pose(level5_no_solution);
    doubles.clock.advance(31);
    tick(0);
    shoot("four5_hint");
    click_plate(0);
    ticks2(21);
    shoot("four5_reveal_no_solution");
    tick(0.1);
    pose(level4_plates);
    click_plate(2);
    shoot("four5_right_after_no_solution");
}

TEST_F(Shots, Combat)
{
    state.set_game_kind(GameKind::combat);
    open(5);
    shoot("combat_load");
    pose(level4_plates);
    shoot("combat_open");
    press('q');
    run_ticks(1);
    shoot("combat_q_turn");
    click_plate(0);
    shoot("combat_q_wrong");
    run_ticks(21);
    shoot("combat_steal_offered");
    press('p');
    run_ticks(1);
    shoot("combat_p_steal_turn");
    click_plate(2);
    shoot("combat_p_right");
    run_ticks(12);
    shoot("combat_settled");
    // A turn that runs out, then the steal that lapses.
    script(level4_plates);
    click_start();
    run_ticks(1);
    press('p');
    run_ticks(80);
    shoot("combat_timeout");
    run_ticks(170);
    shoot("combat_steal_lapsed");
    // P wins with right answers.
    for (int i = 0; i < 8 && !game->board_up(); ++i) {
        script(level4_plates);
        click_start();
        run_ticks(1);
        press('p');
        run_ticks(1);
        click_plate(2);
        run_ticks(12);
    }
    shoot("combat_winner");
}

TEST_F(Shots, Rearrange)
{
    open_level<license_level_8>(8);
    shoot("rearrange_load");
    script_rearrange(46, 88, false);
    click_start();
    tick(0.1);
    shoot("rearrange_problem");
    type_into("input_text_one", "4");
    shoot("rearrange_typing");
    type_into("input_text_one", "8");
    type_into("input_text_two", "86");
    shoot("rearrange_typed");
    click("ok_command");
    shoot("rearrange_right");
    tick(0.1);
    script_rearrange(13, 56, false);
    click_start();
    tick(0.1);
    doubles.clock.advance(31);
    tick(0);
    shoot("rearrange_hint");
    type_into("input_text_one", "11");
    type_into("input_text_two", "11");
    click("ok_command");
    shoot("rearrange_wrong");
    run_ticks(21);
    shoot("rearrange_reveal");
    // Eight more left unanswered end the game.
    for (int i = 0; i < 8; ++i) {
        script_rearrange(46, 88, false);
        click_start();
        tick(0.1);
        click("ok_command");
        run_ticks(21);
    }
    ASSERT_TRUE(game->board_up());
    shoot("rearrange_game_over");
}

TEST_F(Shots, RearrangeTwoMatches)
{
    open_level<license_level_8>(11);
    script_rearrange(11, 23, false);
    click_start();
    tick(0.1);
    shoot("rearrange11_problem");
    click("no_solution_command");
    run_ticks(21);
    shoot("rearrange11_reveal_two_formulas");
    run_ticks(1);
    script_rearrange(11, 13, true);
    click_start();
    tick(0.1);
    click("ok_command");
    run_ticks(21);
    shoot("rearrange11_reveal_no_solution");
}

} // namespace
