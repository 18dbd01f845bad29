// The menu bar of the four menu screens: its items as the player sees them,
// walked through Qt's own menu objects, their marks, and what each command does.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "games/game_screen.h"
#include "scores/show_scores_form.h"
#include "shell/help_topics.h"
#include "support/game_fixture.h"

namespace {

using namespace test_support;

// ---------------------------------------------------------------- the items

const char* const level_captions[] = {
    "Level 1 - One plate game with \"Match\" or \"No Match\" button.",
    "Level 2 - Four plate game with hints supplied.",
    "Level 3 - Four plate game with hint after delay.",
    "Level 4 - Four plate game with varying first numbers.",
    "Level 5 - Four plate game with varying first numbers / \"No Solution\" button.",
    "Level 6 - Four plate game, you must find two or more matches.",
    "Level 7 - Four plate game, find two or more matches / \"No Solution\" button.",
    "Level 8 - One plate game, must re-arrange numbers to form a match.",
    "Level 9 - One plate game, must re-arrange numbers to form a match / \"No Solution\" button.",
    "Level 10 - One plate game, must re-arrange numbers to form two or more matches.",
    "Level 11 - One plate game, must re-arrange numbers to form two or more matches / \"No solution\" button.",
};

// One line per menu or item, indented by depth: "name = caption".
using MenuLines = std::vector<std::string>;

// Appends one line per action of the menu, in menu order, and recurses into each submenu one depth
// further in. Every item is also checked to have no keyboard shortcut and no access-key ampersand.
void walk(const QMenu* menu, int depth, MenuLines& lines)
{
    for (const QAction* action : menu->actions()) {
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->objectName().toStdString();
        // An ampersand would make an access key; captions show as they are.
        QString caption = action->text();
        // A doubled ampersand is a literal one, so it is parked on a control character before the
        // check. For example, "A && B" becomes "A \x01 B", passes the check and is written out as
        // "A & B".
        caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
        EXPECT_FALSE(caption.contains('&')) << caption.toStdString();
        caption.replace(QLatin1String("\x01"), QLatin1String("&"));
        // Depth 1 gives two leading spaces and depth 2 gives four, matching the indents in
        // expected_menu_bar.
        lines.push_back(std::string(depth * 2, ' ') + action->objectName().toStdString() + " = " +
                        caption.toStdString());
        if (action->menu())
            walk(action->menu(), depth + 1, lines);
    }
}

// Top-level titles go in without an indent and skip the shortcut and ampersand checks that walk
// applies to the items beneath them. Each title's submenu is walked at depth 1.
MenuLines live_menu_bar(QMainWindow* window)
{
    MenuLines lines;
    for (const QAction* action : window->menuBar()->actions()) {
        lines.push_back(action->objectName().toStdString() + " = " + action->text().toStdString());
        if (action->menu())
            walk(action->menu(), 1, lines);
    }
    return lines;
}

// The four kinds of screen whose menu bars differ. A test opens the first three by level and
// reaches the summary after a recorded game.
enum class Screen { four_plates, level_one, rearrange, summary };

// The menu bar as the screen's table gives it, written out independently of
// the game's own definition.
MenuLines expected_menu_bar(Screen screen)
{
    // On the summary several control names are capitalised differently and one hint caption
    // differs, so this flag picks the exact spelling for each line below.
    const bool summary = screen == Screen::summary;
    // For the four-plate screen the table runs to 45 lines: 12 under Level, 4 under Options, 18
    // under Settings, 10 under Help and 1 for Exit.
    MenuLines lines{"level_menu = Level"};
    // Level items are named by a zero-based index, so item i stands for level i + 1.
    for (int i = 0; i < 11; ++i)
        lines.push_back("  level_menu_selection(" + std::to_string(i) + ") = " + level_captions[i]);
    lines.push_back("Options_menu = Options");
    lines.push_back("  Ten_Problem_Game_Menu = Ten Problem Game");
    lines.push_back("  Time_Trial_Menu = Time Trial Game");
    // Only the four-plate screen and the summary list the Combat item.
    if (screen == Screen::four_plates || summary)
        lines.push_back("  combat_menu = Combat! Vorsus Game");
    lines.push_back("settings_menu = Settings");
    lines.push_back("  sound_menu = Sound");
    lines.push_back("    sound_control_menu(0) = On");
    lines.push_back("    sound_control_menu(1) = Off");
    // The level-one screen has no hint submenu at all. The rearranging screen names it hint_menu
    // and the others hint_delay_list, and each holds thirteen delay items.
    if (screen != Screen::level_one) {
        const bool rearrange = screen == Screen::rearrange;
        lines.push_back(rearrange ? "  hint_menu = Hint" : "  hint_delay_list = Hint Delay");
        const std::vector<std::string> captions =
            rearrange ? std::vector<std::string>{"5 seconds", "10 seconds", "15 seconds", "20 seconds",
                                                 "25 seconds", "30 seconds", "35 seconds", "40 seconds",
                                                 "45 seconds", "50 seconds", "55 seconds", "60 seconds",
                                                 "No Hint"}
                      : std::vector<std::string>{"5  Seconds", "10 Seconds", "15 Seconds", "20 Seconds",
                                                 "25 Seconds", summary ? "30 Seconds" : "30 seconds",
                                                 "35 Seconds", "40 Seconds", "45 Seconds", "50 Seconds",
                                                 "55 Seconds", "60 Seconds", "No Hint"};
        // Index i below 12 stands for 5 × (i + 1) seconds, so 15 seconds is index 2 and 30 seconds
        // is index 5. Index 12 is No Hint.
        for (int i = 0; i < 13; ++i)
            lines.push_back("    hint_delay_menu(" + std::to_string(i) + ") = " + captions[i]);
    }
    lines.push_back(summary ? "Help_menu = Help" : "help_menu = Help");
    lines.push_back("  beginners_menu = Tutorial");
    if (screen == Screen::four_plates) {
        lines.push_back("  genereal_des_menu = General Description");
        lines.push_back("  scoring_menu = Scoring");
        lines.push_back("  browsing_menu = Browsing (recommended)");
        lines.push_back("  combat_game_instructions_menu = Combat! Game Instructions");
    } else {
        // The comparison is exact, so the double space after "=" on the game screens and the
        // single space on the summary must both be matched.
        lines.push_back(summary ? "  instructions_menu = General Description"
                                : "  instructions_menu =  General Description");
        lines.push_back(summary ? "  Scoring_menu = Scoring" : "  scoring_menu = Scoring");
        lines.push_back("  combat_game_instructions_menu = Combat! Game Instructions");
        lines.push_back(summary ? "  browse_menu = Browsing (recommended)"
                                : "  browsing_menu = Browsing (recommended)");
    }
    lines.push_back("  two_menu = Two or more matches explanation");
    lines.push_back("  why_play_menu = Why Play?");
    lines.push_back(summary ? "  Suggestions_menu = Game Tips and Strategies"
                            : "  suggestions_menu = Game Tips and Strategies");
    lines.push_back("  about_menu = About Digitroad");
    lines.push_back(summary ? "Exit_menu = Exit" : "exit_menu = Exit");
    return lines;
}

// Opens game screens or the score summary through the shell and finds menu items on whichever
// screen is current. The helpers look up the current screen afresh on each call, because menu
// commands replace it.
class MenuBar : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        state.history_file_name = game_history_file;
    }

    // The level is set first because the screen is opened from state.current_level. The result is
    // null when the new screen is not a QMainWindow.
    QMainWindow* open_level(int level)
    {
        state.current_level = static_cast<std::int16_t>(level);
        shell().open_screen_for_level();
        return window();
    }

    // The summary after a game at the current level and way to play.
    QMainWindow* open_summary(int score = 900)
    {
        // A history line for the game just played is appended, and the score is stored as the last
        // game's, both before the summary opens.
        append_history(history_line(state.player_name, state.current_level, state.time_trial_game, score));
        state.last_game_score = static_cast<std::int16_t>(score);
        shell().open_score_summary();
        return window();
    }

    // qobject_cast yields null when no screen is open or the screen is not a main window; the tree
    // and help tests check for that.
    QMainWindow* window() const { return qobject_cast<QMainWindow*>(shell_->current_screen()); }
    std::string screen_name() const
    {
        QWidget* screen = shell_->current_screen();
        return screen ? screen->objectName().toStdString() : std::string("(none)");
    }

    // Looks up the action by object name among the current screen's children. A missing item
    // records a failure that names it, but null is still returned to the caller.
    QAction* item(const QString& name) const
    {
        auto* found = window()->findChild<QAction*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QAction* level_item(int i) const { return item(QStringLiteral("level_menu_selection(%1)").arg(i)); }
    QAction* hint_item(int i) const { return item(QStringLiteral("hint_delay_menu(%1)").arg(i)); }
    // Fires the action's trigger directly, so the command runs without the menu being opened on
    // screen.
    void choose(const QString& name) { item(name)->trigger(); }

    // Gives the zero-based indices of the checked level items: {5} on a level-6 game screen, and
    // none on the summary.
    std::vector<int> marked_levels() const
    {
        std::vector<int> marked;
        for (int i = 0; i < 11; ++i)
            if (level_item(i)->isChecked())
                marked.push_back(i);
        return marked;
    }
    // Works the same way for the thirteen hint items; the level-one screen has none, so it cannot
    // be used there.
    std::vector<int> marked_hints() const
    {
        std::vector<int> marked;
        for (int i = 0; i < 13; ++i)
            if (hint_item(i)->isChecked())
                marked.push_back(i);
        return marked;
    }

    // The open game screen with its real timers stopped.
    GameScreen* stopped_game() const
    {
        // Stops Timer1 and Timer2 so no timer fires while the test drives the game. The results
        // are used unchecked, so this must only be called while a game screen is current.
        auto* screen = qobject_cast<GameScreen*>(shell_->current_screen());
        screen->findChild<QTimer*>("Timer1")->stop();
        screen->findChild<QTimer*>("Timer2")->stop();
        return screen;
    }

    // Screens open, apart from the help, about and goodbye windows that may
    // stand over them.
    int open_windows() const
    {
        int count = 0;
        // Each bool adds 0 or 1, so this counts the visible top-level windows other than the three
        // side windows. After a command that swaps screens, 1 means the old screen is gone.
        for (QWidget* w : QApplication::topLevelWidgets())
            count += w->isVisible() && w != shell_->help_viewer() && w != shell_->about_screen() &&
                     w != shell_->goodbye_screen();
        return count;
    }
};

// One case for the tree test: its instance name, the screen kind and the level that opens it. For
// the summary the test plays level 3 itself.
struct TreeCase {
    const char* name;
    Screen screen;
    int level;
};

class MenuTree : public MenuBar, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(MenuTree, ReadsAsTheScreensTable)
{
    // The comma expression sets level 3 before the summary opens, so the summary follows a level-3
    // game.
    QMainWindow* window = GetParam().screen == Screen::summary ? (state.current_level = 3, open_summary())
                                                               : open_level(GetParam().level);
    ASSERT_NE(window, nullptr);
    const MenuLines live = live_menu_bar(window);
    const MenuLines expected = expected_menu_bar(GetParam().screen);
    // Sizes are compared first so the loop never reads past the shorter list. Lines are then
    // compared one by one, so every differing line is reported with its index.
    ASSERT_EQ(live.size(), expected.size());
    for (std::size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(live[i], expected[i]) << "line " << i;
}

// The last argument names each instance after its case, for example
// ReadsAsTheScreensTable/four_plates.
INSTANTIATE_TEST_SUITE_P(Screens, MenuTree,
                         ::testing::Values(TreeCase{"four_plates", Screen::four_plates, 4},
                                           TreeCase{"level_one", Screen::level_one, 1},
                                           TreeCase{"rearrange", Screen::rearrange, 9},
                                           TreeCase{"score_summary", Screen::summary, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the marks

TEST_F(MenuBar, GameScreensMarkTheirLevelWayAndSound)
{
    state.set_game_kind(GameKind::time_trial);
    state.sound_on = false;
    open_level(6);
    // Level 6 is checked as item 5, and it is the only level checked.
    EXPECT_EQ(marked_levels(), std::vector<int>{5});
    EXPECT_TRUE(item("Time_Trial_Menu")->isChecked());
    EXPECT_FALSE(item("Ten_Problem_Game_Menu")->isChecked());
    EXPECT_FALSE(item("combat_menu")->isChecked());
    EXPECT_FALSE(item("sound_control_menu(0)")->isChecked());
    EXPECT_TRUE(item("sound_control_menu(1)")->isChecked());
    EXPECT_EQ(marked_hints(), std::vector<int>{5}); // 30 seconds
}

TEST_F(MenuBar, HintDelayIsOffAtLevelTwoAndMarkedFromLevelThree)
{
    // 15 seconds is hint index 2. At level 2 the submenu is disabled with nothing checked.
    // Choosing item 2 (level 3) reopens the screen with the submenu enabled and index 2 checked.
    state.hint_delay_seconds = 15;
    open_level(2);
    EXPECT_FALSE(item("hint_delay_list")->isEnabled());
    EXPECT_TRUE(marked_hints().empty());
    choose("level_menu_selection(2)");
    EXPECT_TRUE(item("hint_delay_list")->isEnabled());
    EXPECT_EQ(marked_hints(), std::vector<int>{2});
}

TEST_F(MenuBar, NoHintStoresAThousandAndIsTheOnlyMark)
{
    open_level(9);
    // No Hint, index 12, is expected to store 1000 and keep the level-9 player on the
    // license_level_8 screen. Choosing 30 seconds (index 5) then replaces it as the only mark.
    choose("hint_delay_menu(12)");
    EXPECT_EQ(state.hint_delay_seconds, 1000);
    EXPECT_EQ(screen_name(), "license_level_8");
    EXPECT_EQ(marked_hints(), std::vector<int>{12});
    choose("hint_delay_menu(5)");
    EXPECT_EQ(state.hint_delay_seconds, 30);
    EXPECT_EQ(marked_hints(), std::vector<int>{5});
}

TEST_F(MenuBar, SummaryMarksNoLevelAndAfterATimeTrialOffersNoShortDelay)
{
    state.current_level = 5;
    state.set_game_kind(GameKind::time_trial);
    state.hint_delay_seconds = 10;
    open_summary();
    EXPECT_TRUE(marked_levels().empty());
    // After a time trial, the summary raises a stored 10 seconds to 30 and checks index 5. It
    // disables indices 0 to 4, the delays from 5 to 25 seconds.
    EXPECT_EQ(state.hint_delay_seconds, 30);
    EXPECT_EQ(marked_hints(), std::vector<int>{5});
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(hint_item(i)->isEnabled(), i > 4) << i;
    EXPECT_TRUE(item("hint_delay_list")->isEnabled());
    EXPECT_TRUE(item("Time_Trial_Menu")->isChecked());
}

TEST_F(MenuBar, SummaryOfATenProblemGameOffersEveryDelay)
{
    state.current_level = 2;
    state.hint_delay_seconds = 5;
    open_summary();
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(hint_item(i)->isEnabled()) << i;
    // 5 seconds is index 0. After a ten-problem game nothing is raised and nothing is disabled.
    EXPECT_EQ(marked_hints(), std::vector<int>{0});
    EXPECT_TRUE(item("Ten_Problem_Game_Menu")->isChecked());
}

// ---------------------------------------------------------------- the commands

// Leaving mid-game asks nothing, records nothing and starts a fresh game.
TEST_F(MenuBar, LevelChosenMidGameReloadsWithoutQuestionOrRecord)
{
    open_level(4);
    // The QPointer turns null once the old screen is deleted, which flush_deletes forces. This
    // shows that choosing the level replaced the screen object.
    QPointer<QMainWindow> first = window();
    GameScreen* game = stopped_game();
    // Zeroed so that the check further down shows the new screen resetting the time-trial clock to
    // 120.
    state.time_trial_seconds = 0;
    // 26/10, 31/16, 45/90 and 50/12, the third plate the right one.
    doubles.random.script({rnd_for(26), rnd_for(31), rnd_for(45), rnd_for(50), rnd_for_index(2, 4),
                           rnd_for(10), rnd_for(16), rnd_for(90), rnd_for(12)});
    QTest::mouseClick(game->findChild<QLabel*>("start_image"), Qt::LeftButton);
    // A problem must be in progress, so the level change below happens mid-game.
    ASSERT_TRUE(game->problem_active());

    choose("level_menu_selection(3)"); // the level being played
    flush_deletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(screen_name(), "license");
    auto* fresh = qobject_cast<GameScreen*>(window());
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->problem_number(), 0);
    EXPECT_FALSE(fresh->problem_active());
    EXPECT_EQ(marked_levels(), std::vector<int>{3});
    EXPECT_EQ(state.time_trial_seconds, 120);
    EXPECT_TRUE(doubles.dialogs.shown.empty());
    EXPECT_EQ(history(), "");
    EXPECT_EQ(open_windows(), 1);
}

struct LevelCase {
    const char* name;
    int from_level; // 0: the score summary after a level-5 game
    int item;
    const char* screen;
};

class LevelItem : public MenuBar, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelItem, OpensTheScreenOfTheNewLevel)
{
    // A from_level of 0 means the summary; level 5 is set first so the summary follows a level-5
    // game.
    if (GetParam().from_level == 0) {
        state.current_level = 5;
        open_summary();
    } else {
        open_level(GetParam().from_level);
    }
    choose(QStringLiteral("level_menu_selection(%1)").arg(GetParam().item));
    // Item i sets level i + 1. In these cases level 1 opens license_level_two, level 2 opens
    // license, and levels 8 and 11 open license_level_8.
    EXPECT_EQ(state.current_level, GetParam().item + 1);
    EXPECT_EQ(screen_name(), GetParam().screen);
    EXPECT_EQ(marked_levels(), std::vector<int>{GetParam().item});
    EXPECT_TRUE(doubles.dialogs.shown.empty());
    flush_deletes();
    EXPECT_EQ(open_windows(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, LevelItem,
    ::testing::Values(LevelCase{"four_plates_to_level_8", 4, 7, "license_level_8"},
                      LevelCase{"summary_to_level_1", 0, 0, "license_level_two"},
                      LevelCase{"level_1_to_level_11", 1, 10, "license_level_8"},
                      LevelCase{"rearrange_to_level_2", 10, 1, "license"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBar, WayToPlaySetsAllThreeFieldsAndReloadsEvenWhenMarked)
{
    state.set_game_kind(GameKind::time_trial);
    open_level(3);
    QPointer<QMainWindow> first = window();
    // Time trial is already checked, yet choosing it again still replaces the screen, as the null
    // QPointer below shows.
    choose("Time_Trial_Menu");
    flush_deletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(screen_name(), "license");
    EXPECT_TRUE(item("Time_Trial_Menu")->isChecked());
    // Each way-to-play item sets game_kind, combat_game and time_trial_game together. Combat sets
    // the two flags to true and false; ten-problem sets both to false.
    choose("combat_menu");
    EXPECT_EQ(state.game_kind, GameKind::combat);
    EXPECT_TRUE(state.combat_game);
    EXPECT_FALSE(state.time_trial_game);
    EXPECT_TRUE(item("combat_menu")->isChecked());
    EXPECT_FALSE(item("Time_Trial_Menu")->isChecked());
    // The combat screen's score label starts at zero.
    EXPECT_EQ(window()->findChild<QLabel*>("total_game_score_label")->text(), "P's Score  0");
    choose("Ten_Problem_Game_Menu");
    EXPECT_EQ(state.game_kind, GameKind::ten_problem);
    EXPECT_FALSE(state.combat_game);
    EXPECT_FALSE(state.time_trial_game);
}

TEST_F(MenuBar, SoundOffMidGameSwapsTheMarksAndTheGameGoesOn)
{
    open_level(1);
    GameScreen* game = stopped_game();
    doubles.random.script({rnd_for(23), 0.25, rnd_for(18)}); // 23/18, made not to match
    QTest::mouseClick(game->findChild<QLabel*>("start_image"), Qt::LeftButton);
    // While sound is on, clicking start plays exactly one click cue. The count is taken before
    // sound is turned off.
    const auto clicks = doubles.sound.count(SoundCue::click);
    EXPECT_EQ(clicks, 1);
    choose("sound_control_menu(1)");
    EXPECT_FALSE(state.sound_on);
    EXPECT_FALSE(item("sound_control_menu(0)")->isChecked());
    EXPECT_TRUE(item("sound_control_menu(1)")->isChecked());
    EXPECT_EQ(window(), game);
    EXPECT_TRUE(game->problem_active());
    QTest::mouseClick(game->findChild<QPushButton*>("match_command(0)"), Qt::LeftButton); // wrong
    // With sound off, the wrong answer plays no wrong_answer cue, yet the same screen and problem
    // carry on.
    EXPECT_EQ(doubles.sound.count(SoundCue::wrong_answer), 0);
    choose("sound_control_menu(0)");
    EXPECT_TRUE(state.sound_on);
    EXPECT_TRUE(item("sound_control_menu(0)")->isChecked());
    EXPECT_FALSE(item("sound_control_menu(1)")->isChecked());
}

struct SummaryCase {
    const char* name;
    int level;
    const char* item;
    const char* screen;
    int level_after;
};

// Each case opens the summary after a game at its level. level_after is the level the chosen item
// is expected to leave in state.
class SummaryReopens : public MenuBar, public ::testing::WithParamInterface<SummaryCase> {};

// The summary's way-to-play and hint items open the game screen of the level;
// its Combat item the four-plate screen at the nearest level that has it.
TEST_P(SummaryReopens, TheGameScreenOfTheLevel)
{
    state.current_level = static_cast<std::int16_t>(GetParam().level);
    open_summary();
    choose(GetParam().item);
    EXPECT_EQ(screen_name(), GetParam().screen);
    EXPECT_EQ(state.current_level, GetParam().level_after);
    EXPECT_TRUE(doubles.dialogs.shown.empty());
    flush_deletes();
    EXPECT_EQ(open_windows(), 1);
}

// Combat moves level 1 up to 2 and level 10 down to 7, and keeps level 4. The ten-problem and hint
// items keep the level and open that level's own screen.
INSTANTIATE_TEST_SUITE_P(
    Items, SummaryReopens,
    ::testing::Values(SummaryCase{"ten_problem_at_level_9", 9, "Ten_Problem_Game_Menu", "license_level_8", 9},
                      SummaryCase{"hint_delay_at_level_1", 1, "hint_delay_menu(3)", "license_level_two", 1},
                      SummaryCase{"combat_at_level_4", 4, "combat_menu", "license", 4},
                      SummaryCase{"combat_at_level_1", 1, "combat_menu", "license", 2},
                      SummaryCase{"combat_at_level_10", 10, "combat_menu", "license", 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBar, SummaryCombatLeadsToAPlayableCombat)
{
    state.current_level = 1;
    open_summary();
    choose("combat_menu");
    EXPECT_TRUE(state.combat_game);
    EXPECT_TRUE(item("combat_menu")->isChecked());
    // A combat screen is recognised by its q_player_label.
    EXPECT_TRUE(window()->findChild<QLabel*>("q_player_label") != nullptr);
}

TEST_F(MenuBar, TutorialLeavesWithoutAQuestion)
{
    open_level(7);
    choose("beginners_menu");
    // The Tutorial item replaces the level-7 screen with license_explanation_form_2 without any
    // dialog. Once deletions run, only that window is left.
    EXPECT_EQ(screen_name(), "license_explanation_form_2");
    EXPECT_TRUE(doubles.dialogs.shown.empty());
    flush_deletes();
    EXPECT_EQ(open_windows(), 1);
}

TEST_F(MenuBar, HelpTopicsAndAboutLeaveTheGameRunning)
{
    open_level(1);
    QMainWindow* game = window();
    choose("scoring_menu");
    QPointer<QWidget> viewer = shell().help_viewer();
    ASSERT_FALSE(viewer.isNull());
    // Scoring opens the help viewer on topic 17 while the game screen stays current.
    EXPECT_EQ(state.help_topic, 17);
    choose("two_menu"); // another topic closes the viewer and opens it afresh
    flush_deletes();
    // The first viewer has been deleted by now, and a new one is expected to be open.
    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(state.help_topic, 2);
    ASSERT_NE(shell().help_viewer(), nullptr);
    choose("about_menu");
    QPointer<QWidget> about = shell().about_screen();
    ASSERT_FALSE(about.isNull());
    // A second About pick keeps the same about window instead of opening another.
    choose("about_menu");
    EXPECT_EQ(shell().about_screen(), about.data());
    EXPECT_EQ(window(), game);
    // The remaining Help items on the level-one screen, each with the topic it is expected to set.
    const std::pair<const char*, int> topics[] = {{"instructions_menu", 16}, {"browsing_menu", 7},
                                                  {"combat_game_instructions_menu", 21},
                                                  {"why_play_menu", 18}, {"suggestions_menu", 20}};
    for (const auto& [name, topic] : topics) {
        choose(name);
        EXPECT_EQ(state.help_topic, topic) << name;
    }
}

struct HelpItemsCase {
    const char* name;
    Screen screen;
    int level;
    // Each Help item by its control name on that screen, with the topic it shows.
    std::vector<std::pair<const char*, int>> items;
};

// gtest prints a parameter with this function, so a failure shows only the case name, not the raw
// bytes of the struct and its vector.
void PrintTo(const HelpItemsCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpItems : public MenuBar, public ::testing::WithParamInterface<HelpItemsCase> {};

// The four copies of the Help menu name their items differently; each item
// still shows its own topic.
TEST_P(HelpItems, ShowTheirOwnTopics)
{
    QMainWindow* screen =
        GetParam().screen == Screen::summary ? (state.current_level = 3, open_summary()) : open_level(GetParam().level);
    ASSERT_NE(screen, nullptr);
    for (const auto& [name, topic] : GetParam().items) {
        choose(name);
        EXPECT_EQ(state.help_topic, topic) << name;
        QWidget* viewer = shell().help_viewer();
        ASSERT_NE(viewer, nullptr) << name;
        // find_help_topic gives null for an unknown number. Otherwise the viewer's
        // definition_label must show that topic's title.
        const HelpTopic* shown = find_help_topic(topic);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(viewer->findChild<QLabel*>("definition_label")->text().toStdString(), shown->title) << name;
        // Runs pending deletions between picks, as the other tests do after a window is replaced.
        flush_deletes();
    }
    EXPECT_EQ(window(), screen) << "the screen and its game stay";
}

// The four-plate menu calls its first item genereal_des_menu. The one-plate screens use
// instructions_menu and put combat instructions before browsing. The summary uses Scoring_menu,
// browse_menu and Suggestions_menu. The topic numbers are the same in all three lists.
const std::vector<std::pair<const char*, int>> four_plate_help_items{
    {"genereal_des_menu", 16}, {"scoring_menu", 17}, {"browsing_menu", 7},        {"combat_game_instructions_menu", 21},
    {"two_menu", 2},           {"why_play_menu", 18}, {"suggestions_menu", 20}};
const std::vector<std::pair<const char*, int>> one_plate_help_items{
    {"instructions_menu", 16}, {"scoring_menu", 17}, {"combat_game_instructions_menu", 21}, {"browsing_menu", 7},
    {"two_menu", 2},           {"why_play_menu", 18}, {"suggestions_menu", 20}};
const std::vector<std::pair<const char*, int>> summary_help_items{
    {"instructions_menu", 16}, {"Scoring_menu", 17},  {"combat_game_instructions_menu", 21}, {"browse_menu", 7},
    {"two_menu", 2},           {"why_play_menu", 18}, {"Suggestions_menu", 20}};

INSTANTIATE_TEST_SUITE_P(Screens, HelpItems,
                         ::testing::Values(HelpItemsCase{"four_plates", Screen::four_plates, 4, four_plate_help_items},
                                           HelpItemsCase{"level_one", Screen::level_one, 1, one_plate_help_items},
                                           HelpItemsCase{"rearrange", Screen::rearrange, 9, one_plate_help_items},
                                           HelpItemsCase{"score_summary", Screen::summary, 3, summary_help_items}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBar, ExitAsksTheQuitQuestion)
{
    open_level(4);
    // The scripted dialog answers no, so the quit question must appear once and the license screen
    // must stay.
    doubles.dialogs.answers = {false};
    choose("exit_menu");
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_EQ(doubles.dialogs.shown[0].title, "Quit?");
    EXPECT_EQ(screen_name(), "license");
}

// The menu works while the promotion panel shows; a level chosen then closes
// the summary, and the new game screen is the only screen open.
TEST_F(MenuBar, LevelChosenDuringThePromotionWait)
{
    state.current_level = 2;
    // Ten games of 790 and one of 900 lift the last-ten average to a new rank.
    for (int i = 0; i < 10; ++i)
        append_history(history_line(state.player_name, 2, false, 790));
    // This makes eleven history lines. The last ten are nine of 790 plus this 900, so their
    // average is (9 × 790 + 900) / 10 = 801, up from 790.
    open_summary(900);
    auto* summary = qobject_cast<show_scores_form*>(window());
    ASSERT_NE(summary, nullptr);
    // The summary must still be waiting on its promotion panel when the level is chosen.
    ASSERT_TRUE(summary->promotion_waiting());
    // Item 5 is level 6, which opens the license screen.
    choose("level_menu_selection(5)");
    EXPECT_EQ(screen_name(), "license");
    EXPECT_EQ(state.current_level, 6);
    flush_deletes();
    EXPECT_EQ(open_windows(), 1);
}

} // namespace
