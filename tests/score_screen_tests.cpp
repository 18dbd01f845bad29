// The score summary screen, opened as the game screens open it, over a
// history file written into a fresh working folder.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "scores/show_scores_form.h"
#include "shell/game_history.h"
#include "support/screen_fixture.h"

namespace {

using namespace test_support;

// The fixture sets up state the way a finished game leaves it: default settings, the test history
// file and a named player. Sound starts off, so no summary cue plays unless a test turns it on.
class ScoreScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        state.set_defaults();
        state.history_file_name = game_history_file;
        state.player_name = "Player One";
        state.player_first_name = "Player";
        state.sound_on = false;
    }

    // The games of the player at the current level and way to play, the last
    // one being the game just ended, after some records of others.
    void write_games(const std::vector<int>& scores)
    {
        // The leading record belongs to someone else and scores 1500. It would top every
        // highest-scores list if the filter let it through.
        std::string lines = history_line("Somebody Else", state.current_level, state.time_trial_game, 1500);
        for (int s : scores)
            lines += history_line(state.player_name, state.current_level, state.time_trial_game, s);
        append_history(lines);
        // last_game_score stands for the game that has just ended, so it is set to the last score
        // written. An empty list leaves it unchanged.
        if (!scores.empty())
            state.last_game_score = std::int16_t(scores.back());
    }

    show_scores_form* open()
    {
        // The summary is opened through the shell, the same way the game screens do it. The cast
        // returns null if the shell ends up on some other screen.
        shell().open_score_summary();
        auto* form = qobject_cast<show_scores_form*>(shell().current_screen());
        EXPECT_NE(form, nullptr);
        return form;
    }

    template <typename T = QLabel>
    T* find(const QString& name) const
    {
        // Searches the current screen's children by object name. T defaults to QLabel.
        T* child = shell_->current_screen()->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    std::string text(const QString& name) const { return find(name)->text().toStdString(); }
    bool shown(const QString& name) const
    {
        // isVisibleTo judges visibility relative to the screen, so a widget counts as shown
        // whenever the screen would show it.
        return find<QWidget>(name)->isVisibleTo(shell_->current_screen());
    }
};

// ------------------------------------------------------------ the numbers

TEST_F(ScoreScreen, FirstGameHidesTheAverage)
{
    write_games({985});
    open();
    // Non-negative numbers start with a blank in the sign slot.
    EXPECT_EQ(text("player_score"), " 985");
    EXPECT_EQ(text("player_highest_score"), " 985");
    EXPECT_EQ(text("high_scores_label"), "Your Highest Scores:   985   ");
    // After one game the average panel and its last-games caption stay hidden, but the middle
    // panel with the scores still shows.
    EXPECT_FALSE(shown("last_panel"));
    EXPECT_FALSE(shown("your_last_10_game_container"));
    EXPECT_TRUE(shown("middle_panel"));
}

TEST_F(ScoreScreen, SixGames)
{
    write_games({700, 1240, 980, -50, 860, 1003});
    open();
    EXPECT_EQ(text("your_last_10_game_label"), "YOUR LAST  6 GAME");
    EXPECT_EQ(text("your_last_10_game_black"), "YOUR LAST  6 GAME");
    EXPECT_EQ(text("rank_for_10_label"), "For Your Last  6 Games");
    EXPECT_EQ(text("rank_for_10_black"), "For Your Last  6 Games");
    EXPECT_EQ(text("player_average_score"), " 788"); // 4733 / 6 = 788.83
    EXPECT_EQ(text("player_highest_score"), " 1240");
    EXPECT_EQ(text("player_score"), " 1003");
    EXPECT_EQ(text("high_scores_label"),
              "Your Highest Scores:   1240    1003    980    860    700    -50   ");
    EXPECT_TRUE(shown("last_panel"));
    EXPECT_TRUE(shown("player_average_score"));
}

TEST_F(ScoreScreen, TenGames)
{
    // 5500 / 10 gives an average of 550.
    write_games({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000});
    open();
    EXPECT_EQ(text("your_last_10_game_label"), "YOUR LAST  10 GAME");
    EXPECT_EQ(text("player_average_score"), " 550");
}

TEST_F(ScoreScreen, TwentyFiveGamesShowTenHighestAndAverageTheLastTen)
{
    std::vector<int> scores;
    for (int i = 1; i <= 25; ++i)
        scores.push_back(i % 2 ? 1200 - i : 100 + i); // big early, small late
    write_games(scores);
    // The last ten sum to 6495, an average of 649.5, which is shown floored as 649.
    open();
    // Games 16 to 25: 116, 1183, 118, 1181, 120, 1179, 122, 1177, 124, 1175.
    EXPECT_EQ(text("player_average_score"), " 649");
    // The ten highest are odd games 1 to 19, all played before the last ten. So the highest-scores
    // list and the average draw on different games.
    EXPECT_EQ(text("high_scores_label"),
              "Your Highest Scores:   1199    1197    1195    1193    1191    1189    1187  "
              "  1185    1183    1181   ");
    EXPECT_EQ(text("player_highest_score"), " 1199");
}

TEST_F(ScoreScreen, OtherPlayersLevelsAndWaysToPlayAreIgnored)
{
    // The level is set before the records are written, so that only level-4 ten-problem games by
    // exactly "Player One" count: the 900 and the 800.
    state.current_level = 4;
    append_history(history_line("Player One", 4, false, 900));
    append_history(history_line("player one", 4, false, 1500));
    append_history(history_line("PLAYER ONE", 4, false, 1500));
    append_history(history_line("Player One", 5, false, 1500));
    append_history(history_line("Player One", 4, true, 1500));
    append_history(history_line("Somebody", 4, false, 1500));
    append_history(history_line("Player One", 4, false, 800));
    // This has to match the last matching record, because that is the game that has just ended.
    state.last_game_score = 800;
    open();
    EXPECT_EQ(text("high_scores_label"), "Your Highest Scores:   900    800   ");
    EXPECT_EQ(text("your_last_10_game_label"), "YOUR LAST  2 GAME");
    EXPECT_EQ(text("player_average_score"), " 850");
}

TEST_F(ScoreScreen, AllScoresNegative)
{
    write_games({-150, -300});
    open();
    // A negative number's minus sign takes the blank's place, so no blank leads.
    EXPECT_EQ(text("player_highest_score"), "-150");
    EXPECT_EQ(text("player_score"), "-300");
    EXPECT_EQ(text("high_scores_label"), "Your Highest Scores:   -150    -300   ");
    EXPECT_EQ(text("player_average_score"), "-225");
}

TEST_F(ScoreScreen, AverageShownFlooredButRankedExactly)
{
    // Ten games summing to 7999: the average 799.9 shows 799 and is NOVICE.
    write_games({800, 800, 800, 800, 800, 800, 800, 800, 800, 799});
    show_scores_form* form = open();
    EXPECT_EQ(text("player_average_score"), " 799");
    // The rank comes from the exact 799.9, not the shown 799, and both fall below 800. The game
    // just ended scored 799, which is rank 0 as well.
    EXPECT_EQ(form->average_rank(), 0);
    EXPECT_EQ(form->this_game_rank(), 0);
}

TEST_F(ScoreScreen, AverageOfExactly800IsLearner)
{
    // (790 + 810) / 2 is exactly 800, which reaches the LEARNER threshold.
    write_games({790, 810});
    show_scores_form* form = open();
    EXPECT_EQ(text("player_average_score"), " 800");
    EXPECT_EQ(form->average_rank(), 1);
}

TEST_F(ScoreScreen, NoMatchingGameFallsBackOnThisGame)
{
    // The file was emptied behind the game's back: the summary stands on
    // this game's score alone instead of showing nothing or failing.
    append_history("not a record\r\n");
    state.last_game_score = 1040;
    show_scores_form* form = open();
    EXPECT_EQ(text("player_score"), " 1040");
    EXPECT_EQ(text("player_highest_score"), " 1040");
    EXPECT_EQ(text("high_scores_label"), "Your Highest Scores:   1040   ");
    EXPECT_FALSE(shown("last_panel"));
    EXPECT_FALSE(shown("your_last_10_game_container"));
    // In the ten-problem table, 1040 falls between 1000 and 1099, which is rank 3.
    EXPECT_EQ(form->this_game_rank(), 3);
}

TEST_F(ScoreScreen, MissingHistoryFileIsNoCrash)
{
    // No history was written, so the file does not exist. The summary must still open and show
    // this game's score without raising a dialog.
    state.last_game_score = -20;
    open();
    EXPECT_EQ(text("player_score"), "-20");
    EXPECT_TRUE(doubles.dialogs.shown.empty());
}

// -------------------------------------------------- score labels' places

struct MoveCase {
    // The score written for both games and the x position every score label should start at.
    const char* name;
    int score;
    int left;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// Combines the screen fixture with a parameter, so every case opens a real summary.
class ScoreLabelPlace : public ScoreScreen, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ScoreLabelPlace, NumbersBelow1000MoveRightWithTheirShadow)
{
    const MoveCase& c = GetParam();
    // Two equal games make the average visible and equal to the score, so all three labels show
    // the same number.
    write_games({c.score, c.score});
    open();
    // Each label has a _black shadow one pixel down and to the right, carrying the same text, so
    // the shadow has to move with it.
    for (const char* name : {"player_score", "player_highest_score", "player_average_score"}) {
        QLabel* label = find(name);
        QLabel* twin = find(QString(name) + "_black");
        EXPECT_EQ(label->x(), c.left) << name;
        EXPECT_EQ(twin->pos(), label->pos() + QPoint(1, 1)) << name;
        EXPECT_EQ(twin->text(), label->text()) << name;
    }
    // Only x depends on the score. The y positions stay fixed.
    EXPECT_EQ(find("player_score")->y(), 40);
    EXPECT_EQ(find("player_average_score")->y(), 60);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreLabelPlace,
                         ::testing::Values(MoveCase{"score_999_moves", 999, 127},
                                           MoveCase{"score_1000_stays", 1000, 119},
                                           MoveCase{"score_minus_50_moves", -50, 127}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- the window

TEST_F(ScoreScreen, WindowCaptionSizeAndFocus)
{
    state.current_level = 3;
    write_games({1000});
    show_scores_form* form = open();
    // The title keeps the fourteen blanks from score_summary_title.
    EXPECT_EQ(form->windowTitle().toStdString(), "Digitroad              Level 3");
    EXPECT_EQ(form->centralWidget()->size(), QSize(632, 433));
    // Play-again holds the focus after loading, so Enter replays the game.
    EXPECT_EQ(form->focusWidget(), find<QPushButton>("PLAY_AGAIN_COMMAND"));
    EXPECT_EQ(find<QPushButton>("PLAY_AGAIN_COMMAND")->text().toStdString(),
              "Play the same game again.");
    EXPECT_EQ(text("level_label"), "Ten Problem Game");
    EXPECT_EQ(text("level_number_label"), " LEVEL 3");
    EXPECT_EQ(text("level_number_black"), " LEVEL 3");
    // A single game cannot earn a promotion, so its panel stays hidden.
    EXPECT_FALSE(shown("Promotion_screen_container"));
}

TEST_F(ScoreScreen, SummaryCuePlaysOnlyWithSoundOn)
{
    write_games({900});
    state.sound_on = true;
    open();
    EXPECT_EQ(doubles.sound.count(SoundCue::score_summary), 1);

    // shell_ is reset and the recorded cues cleared before the screen is opened a second time with
    // sound off.
    shell_.reset();
    doubles.sound.played.clear();
    state.sound_on = false;
    open();
    EXPECT_TRUE(doubles.sound.played.empty());
}

TEST_F(ScoreScreen, TimeTrialUsesItsTableAndRaisesAShortHintDelay)
{
    state.set_game_kind(GameKind::time_trial);
    state.hint_delay_seconds = 10;
    write_games({460});
    show_scores_form* form = open();
    // Opening a time-trial summary raises a 10-second hint delay to 30.
    EXPECT_EQ(state.hint_delay_seconds, 30);
    EXPECT_EQ(text("level_label"), "Time Trial Game");
    // The time-trial captions fill the rows. Row 11 of the backgrounds carries the same text as
    // row 3 of the labels.
    EXPECT_EQ(text("rank_name_label(3)"), "    450   CALCULATOR");
    EXPECT_EQ(text("rank_name_background(11)"), "    450   CALCULATOR");
    // 460 reaches the 450 time-trial threshold, which is rank 3.
    EXPECT_EQ(form->this_game_rank(), 3);
}

struct DelayCase {
    const char* name;
    GameKind kind;
    std::int16_t before;
    std::int16_t after;
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class HintDelayAfterGame : public ScoreScreen, public ::testing::WithParamInterface<DelayCase> {};

// Time trials raise hint delays below 30 to 30 and leave 45 and 1000 alone. Ten-problem games
// leave the delay unchanged.
TEST_P(HintDelayAfterGame, OnlyATimeTrialRaisesIt)
{
    state.set_game_kind(GetParam().kind);
    state.hint_delay_seconds = GetParam().before;
    write_games({500});
    open();
    EXPECT_EQ(state.hint_delay_seconds, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, HintDelayAfterGame,
    ::testing::Values(DelayCase{"time_trial_10_becomes_30", GameKind::time_trial, 10, 30},
                      DelayCase{"time_trial_25_becomes_30", GameKind::time_trial, 25, 30},
                      DelayCase{"time_trial_45_stays", GameKind::time_trial, 45, 45},
                      DelayCase{"time_trial_no_hint_stays", GameKind::time_trial, 1000, 1000},
                      DelayCase{"ten_problem_10_stays", GameKind::ten_problem, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoreScreen, RankRowsCarryTheirShadows)
{
    write_games({500});
    open();
    // All sixteen rows must have a shadow one pixel down and to the right, with the same text.
    for (int i = 0; i < 16; ++i) {
        QLabel* row = find(QString("rank_name_label(%1)").arg(i));
        QLabel* twin = find(QString("rank_name_background(%1)").arg(i));
        EXPECT_EQ(twin->pos(), row->pos() + QPoint(1, 1)) << i;
        EXPECT_EQ(twin->text(), row->text()) << i;
    }
    EXPECT_EQ(text("rank_name_label(0)"), "   0   NOVICE");
    EXPECT_EQ(find("rank_name_label(15)")->pos(), QPoint(4, 310));
}

// Saves what the test saw when DIGITROAD_SHOTS names a folder, to look at.
void keep_shot(const QImage& image, const char* name)
{
    // With the variable unset or empty, no image is saved. The result of save is not checked.
    const QString folder = qEnvironmentVariable("DIGITROAD_SHOTS");
    if (!folder.isEmpty())
        image.save(folder + "/" + name + ".png");
}

TEST_F(ScoreScreen, DrawsBlueWindowWithShadowedCaptions)
{
    write_games({1040, 860, 1240});
    show_scores_form* form = open();
    // The two ticks run the ladder before the picture is taken.
    form->timer1_tick();
    form->timer1_tick();
    const QImage image = form->centralWidget()->grab().toImage();
    keep_shot(form->grab().toImage(), "summary_level_1");
    // The corner pixel must be the window's blue, 0, 0, 192.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 0, 192));
    // Somewhere in the header's glyphs the red caption meets its black shadow.
    QLabel* header = find("score_summary_header");
    // The header's origin is mapped into the central widget's coordinates, because the picture is
    // of the central widget.
    const QRect area(header->mapTo(form->centralWidget(), QPoint(0, 0)), header->size());
    int red = 0, black = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as red when it is strong red with little green or blue. It counts as
            // black when all three channels are below 40.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            black += c.red() < 40 && c.green() < 40 && c.blue() < 40;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(black, 20);
}

TEST_F(ScoreScreen, PromotionPanelCoversTheWholeSummary)
{
    // The ten earlier games average 790 (NOVICE). The last ten, nine 790s and a 900, sum to 8010,
    // an average of 801 (PLAYER), so the summary opens with a promotion.
    write_games({790, 790, 790, 790, 790, 790, 790, 790, 790, 790, 900});
    show_scores_form* form = open();
    const QImage image = form->centralWidget()->grab().toImage();
    keep_shot(form->grab().toImage(), "summary_promotion");
    int other = 0;
    // Every third pixel in each direction is sampled, which gives about a ninth of the image.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as "other" when it is not panel blue, not yellowish (red and green
            // above 100, blue below 120) and not dark in red and green. Fewer than one sample in
            // twenty may count.
            other += c != QColor(0, 0, 192) && !(c.red() > 100 && c.green() > 100 && c.blue() < 120) &&
                     !(c.red() < 150 && c.green() < 150);
        }
    }
    // Only the blue panel, its yellow texts and its icons show.
    EXPECT_LT(other, image.width() * image.height() / 9 / 20);
}

// -------------------------------------------------------------- the ladder

TEST_F(ScoreScreen, RankThreeLadderWalksThenBlinks)
{
    write_games({1000});
    show_scores_form* form = open();
    // 1000 is rank 3 in the ten-problem table.
    ASSERT_EQ(form->this_game_rank(), 3);
    const auto rows = [&] {
        std::string s;
        for (int i = 0; i < 8; ++i) {
            const bool row = shown(QString("rank_name_label(%1)").arg(i));
            // Each label must hide and show together with its background twin.
            EXPECT_EQ(row, shown(QString("rank_name_background(%1)").arg(i))) << i;
            s += row ? 'o' : '-';
        }
        return s;
    };
    // Ticks 1 to 7 follow the same walk-then-blink sequence as the rank-three case in the rules
    // tests.
    const std::vector<std::string> expected = {"-ooooooo", "o-oooooo", "oo-ooooo", "ooo-oooo",
                                               "oooooooo", "ooo-oooo", "oooooooo"};
    for (const std::string& step : expected) {
        form->timer1_tick();
        EXPECT_EQ(rows(), step);
    }
}

TEST_F(ScoreScreen, LadderKeepsBlinkingForHours)
{
    // 100 is rank 0, so only row 0 blinks.
    write_games({100});
    show_scores_form* form = open();
    // Tick 20000 is even, so row 0 is hidden. The next tick is odd and brings it back.
    for (int tick = 1; tick <= 20'000; ++tick) // nearly three hours of ticks
        form->timer1_tick();
    EXPECT_FALSE(shown("rank_name_label(0)"));
    form->timer1_tick();
    EXPECT_TRUE(shown("rank_name_label(0)"));
}

TEST_F(ScoreScreen, Timer1RunsEveryHalfSecond)
{
    write_games({100});
    open();
    auto* timer = find<QTimer>("Timer1");
    EXPECT_TRUE(timer->isActive());
    // 500 ms is two ticks a second, the rate the tick counts in the ladder tests assume.
    EXPECT_EQ(timer->interval(), 500);
}

// ---------------------------------------------------------------- promotion

class Promotion : public ScoreScreen {
protected:
    show_scores_form* open_promoted()
    {
        // These are the same eleven games as in the drawing test, going from NOVICE to PLAYER.
        write_games({790, 790, 790, 790, 790, 790, 790, 790, 790, 790, 900});
        return open();
    }
};

TEST_F(Promotion, ElevenGamesLiftNoviceToPlayerWithTheSoundEvenWhenOff)
{
    show_scores_form* form = open_promoted();
    EXPECT_TRUE(shown("Promotion_screen_container"));
    EXPECT_EQ(text("congratulations_label"), "Congratulations, Player!!!!");
    EXPECT_EQ(text("old_rank_label"), "Your old rank was NOVICE.");
    EXPECT_EQ(text("new_rank_label"), "Your new rank is PLAYER.");
    EXPECT_EQ(text("promotion_label"), "You've been promoted...");
    // The fixture turned sound off, yet the promotion cue plays once, and it replaces the summary
    // cue.
    EXPECT_EQ(doubles.sound.count(SoundCue::promotion), 1);
    EXPECT_EQ(doubles.sound.count(SoundCue::score_summary), 0);
    EXPECT_TRUE(form->promotion_waiting());
    // The panel's geometry must cover the whole central widget.
    const QRect cover = find<QWidget>("Promotion_screen_container")->geometry();
    EXPECT_TRUE(cover.contains(form->centralWidget()->rect())) << "the panel hides the summary";
}

TEST_F(Promotion, PanelStaysTenSecondsOfTheClockWhileTheLadderMoves)
{
    show_scores_form* form = open_promoted();
    // The clock is faked, so 9.9 seconds pass at once. Checking before the full ten seconds keeps
    // the panel up.
    doubles.clock.advance(9.9);
    form->check_promotion_wait();
    EXPECT_TRUE(shown("Promotion_screen_container"));
    // Timer1 keeps running behind the panel. Its first tick hides row 0.
    form->timer1_tick(); // the ladder moves on behind the panel
    EXPECT_FALSE(shown("rank_name_label(0)"));

    doubles.clock.advance(0.1);
    // At exactly ten seconds the panel goes, the wait ends and the focus returns to play-again.
    form->check_promotion_wait();
    EXPECT_FALSE(shown("Promotion_screen_container"));
    EXPECT_FALSE(form->promotion_waiting());
    EXPECT_EQ(form->focusWidget(), find<QPushButton>("PLAY_AGAIN_COMMAND"));
}

TEST_F(Promotion, WaitEndsThroughItsOwnTimer)
{
    show_scores_form* form = open_promoted();
    auto* timer = find<QTimer>("promotion_timer");
    ASSERT_TRUE(timer->isActive());
    doubles.clock.advance(10);
    // Firing the timeout directly after moving the clock ten seconds shows that the timer runs the
    // same check.
    emit timer->timeout({});
    EXPECT_FALSE(shown("Promotion_screen_container"));
    EXPECT_FALSE(form->promotion_waiting());
}

TEST_F(Promotion, EarlyWakeUpWaitsOnForTheRest)
{
    show_scores_form* form = open_promoted();
    // A check after 4 of the 10 seconds restarts the timer for the rest. The 5900 to 6000 range
    // allows for millisecond rounding.
    doubles.clock.advance(4);
    form->check_promotion_wait();
    auto* timer = find<QTimer>("promotion_timer");
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->interval(), 6000);
    EXPECT_GE(timer->interval(), 5900);
}

struct NoPromotionCase {
    const char* name;
    std::vector<int> scores;
};
void PrintTo(const NoPromotionCase& c, std::ostream* os) { *os << c.name; }

class NoPromotion : public ScoreScreen, public ::testing::WithParamInterface<NoPromotionCase> {};

TEST_P(NoPromotion, PanelNeverShows)
{
    write_games(GetParam().scores);
    show_scores_form* form = open();
    EXPECT_FALSE(shown("Promotion_screen_container"));
    EXPECT_FALSE(form->promotion_waiting());
    EXPECT_EQ(doubles.sound.count(SoundCue::promotion), 0);
}

// The first case has only ten games, so there is no earlier average. In the next, 7995 rounds to
// 800 (PLAYER) and the last ten average 805 (PLAYER). The negative case has an earlier average of
// -90. In the falling case 950 drops to 865. In the last, both 1260 and 1265 are ZENITHAR.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoPromotion,
    ::testing::Values(
        NoPromotionCase{"ten_games_only", {790, 790, 790, 790, 790, 790, 790, 790, 790, 1200}},
        NoPromotionCase{"earlier_mean_799_5_rounds_to_learner",
                        {795, 800, 800, 800, 800, 800, 800, 800, 800, 800, 850}},
        NoPromotionCase{"earlier_average_negative",
                        {-90, -90, -90, -90, -90, -90, -90, -90, -90, -90, 9000}},
        NoPromotionCase{"average_fell", {950, 950, 950, 950, 950, 950, 950, 950, 950, 950, 100}},
        NoPromotionCase{"same_rank",
                        {1260, 1260, 1260, 1260, 1260, 1260, 1260, 1260, 1260, 1260, 1310}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Promotion, PlayAgainDuringTheWaitLeavesNothingRunning)
{
    // A QPointer turns null once the form is deleted, which lets the end of the test see the
    // deletion.
    QPointer<show_scores_form> form = open_promoted();
    auto* timer = find<QTimer>("promotion_timer");
    QPointer<QTimer> timer1 = find<QTimer>("Timer1");
    // Play-again during the wait leaves without a dialog. It hides the form, stops both timers and
    // switches to another screen.
    QTest::mouseClick(find<QPushButton>("PLAY_AGAIN_COMMAND"), Qt::LeftButton);
    EXPECT_TRUE(doubles.dialogs.shown.empty()) << "leaving asks nothing";
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(timer1->isActive());
    EXPECT_NE(shell_->current_screen(), form.data());
    // Processing the pending deferred deletes must delete the form and its timers.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form) << "the closed summary is gone, with its timers";
}

TEST_F(Promotion, QuitConfirmedDuringTheWaitClosesForGood)
{
    QPointer<show_scores_form> form = open_promoted();
    // Answers are used in order, and this true confirms quitting.
    doubles.dialogs.answers = {true};
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->promotion_waiting());
    EXPECT_FALSE(find<QTimer>("Timer1")->isActive());
    EXPECT_NE(shell_->goodbye_screen(), nullptr);
    doubles.clock.advance(10);
    // After quitting is confirmed, a check arriving after the ten seconds must leave the form
    // hidden.
    form->check_promotion_wait(); // a late wake-up does nothing
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Promotion, QuitRefusedDuringTheWaitLetsItRunOn)
{
    show_scores_form* form = open_promoted();
    // Refusing to quit keeps the form and the wait running, and the later check still ends the
    // wait.
    doubles.dialogs.answers = {false};
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->promotion_waiting());
    doubles.clock.advance(10);
    form->check_promotion_wait();
    EXPECT_FALSE(shown("Promotion_screen_container"));
}

// ------------------------------------------------------------ leaving it

struct PlayAgainCase {
    const char* name;
    int level;
    // The object name of the screen play-again should open.
    const char* screen;
    Qt::Key key; // Qt::Key_unknown: a mouse click
};

class PlayAgain : public ScoreScreen, public ::testing::WithParamInterface<PlayAgainCase> {};

// Regression: the button opens the game screen of the current level (not the
// tutorial), by mouse and by Enter on the button that has the focus.
TEST_P(PlayAgain, OpensTheGameScreenOfTheLevelWithoutAsking)
{
    // Level 1 leads to "license_level_two", while levels 3 and 4 lead to "license".
    state.current_level = static_cast<std::int16_t>(GetParam().level);
    write_games({900});
    QPointer<show_scores_form> form = open();
    auto* again = find<QPushButton>("PLAY_AGAIN_COMMAND");
    if (GetParam().key == Qt::Key_unknown) {
        QTest::mouseClick(again, Qt::LeftButton);
    } else {
        // The load gave it the focus.
        ASSERT_EQ(form->focusWidget(), again);
        // Return and keypad Enter go to the button that has the focus.
        QTest::keyClick(again, GetParam().key);
    }
    EXPECT_TRUE(form->leaving_screen());
    EXPECT_FALSE(form->isVisible());
    ASSERT_NE(shell_->current_screen(), nullptr);
    EXPECT_EQ(shell_->current_screen()->objectName(), GetParam().screen);
    EXPECT_TRUE(doubles.dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlayAgain,
    ::testing::Values(PlayAgainCase{"level_1_click", 1, "license_level_two", Qt::Key_unknown},
                      PlayAgainCase{"level_3_click", 3, "license", Qt::Key_unknown},
                      PlayAgainCase{"level_1_return", 1, "license_level_two", Qt::Key_Return},
                      PlayAgainCase{"level_4_keypad_enter", 4, "license", Qt::Key_Enter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoreScreen, ExitYesOpensGoodbyeAndTheSummaryStays)
{
    write_games({900});
    show_scores_form* form = open();
    doubles.dialogs.answers = {true};
    // Confirming the exit asks once with this text and opens the goodbye screen. The summary stays
    // visible and is not marked as leaving.
    find<QAction>("Exit_menu")->trigger();
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_EQ(doubles.dialogs.shown[0].text, "Are You Sure You Want To Quit?");
    EXPECT_NE(shell_->goodbye_screen(), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->leaving_screen());
}

TEST_F(ScoreScreen, ExitNoChangesNothing)
{
    write_games({900});
    show_scores_form* form = open();
    doubles.dialogs.answers = {false};
    find<QAction>("Exit_menu")->trigger();
    EXPECT_EQ(shell_->goodbye_screen(), nullptr);
    EXPECT_TRUE(form->isVisible());
    // Refusing leaves everything as it was, the ladder timer included.
    EXPECT_TRUE(find<QTimer>("Timer1")->isActive());
}

TEST_F(ScoreScreen, CloseBoxAsksAndNoKeepsTheSummary)
{
    write_games({900});
    show_scores_form* form = open();
    // The first close is refused and returns false, leaving the form visible. The second is
    // accepted and returns true. Each close asks once, so two dialogs are shown.
    doubles.dialogs.answers = {false, true};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->close());
    EXPECT_NE(shell_->goodbye_screen(), nullptr);
    EXPECT_EQ(doubles.dialogs.shown.size(), 2u);
}

} // namespace
