#pragma once

// Start reading here for the game screens. Every game screen (level 1, the
// four plates, the rearranged digits) runs one problem lifecycle:
//
//   start button -> problem posed -> player answers -> problem closed (the
//   next Timer1 tick, or the wrong banner's 21st Timer2 tick and the reveal)
//   -> game_end_test -> next problem, or end_game: "Game Over " board,
//   history record, "show scores" -> score summary
//
// GameScreen owns that lifecycle and every step the screens share: the start
// button, the status bar, the banners, the hint's timing, the right and the
// wrong answer's steps, the reveal's countdown, the game-over board, the two
// 100 ms timers and the quit family of the window. Its per-problem state is
// its own. A screen derives from it, lays out its own answer controls, says
// in ScreenRules how its answers differ (the cue, the penalty's moment, the
// reveal, Combat) and fills in the hooks: what a problem looks like, how it
// is judged, what the reveal shows and, on the four-plate screen, Combat.
//
// Where the points move. A right answer (answer_right) only shows "Next
// Problem"; the first Timer1 tick after it adds 100 and the bonus that tick
// computes (credit_answer), so the total changes up to 100 ms after the
// click. On the level-1 screen a wrong answer goes the same way: answer_wrong
// shows "Next Problem" and that tick adds the penalty. On the four-plate and
// rearrange screens (ScreenRules::wrong_answer_revealed) answer_wrong takes
// the penalty off the total at once and leaves the problem pending, so
// Timer1 never credits it; the wrong banner's 21st Timer2 tick has the screen
// reveal the answer, close_revealed_problem counts the problem's seconds and
// shows "Next Problem", and Timer2 runs game_end_test. In Combat no total is
// kept: CombatRound scores the players at the answer and when their clocks
// run out, and the ticks only count the seconds and end the game.

#include <QPoint>
#include <QMainWindow>

#include <cstdint>
#include <string>

#include "shell/screen_menu_bar.h"

class GameOverBoard;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QTimer;
class QWidget;
class ScreenHost;
class StartTile;
enum class NextScreen;
struct Platform;
struct ProgramState;

class GameScreen : public QMainWindow {
    Q_OBJECT
public:
    ~GameScreen() override;

    // The handlers of the two timers, named Timer1 and Timer2 as the game
    // names them; public so that a test can tick with its own clock. Timer1
    // keeps the answer: the hint, the bonus, the Time Trial clock, the credit
    // and the game's end after it. Timer2 keeps the banners: the reveal and
    // the game's end after it, Combat's clocks and the game-over board.
    void timer1_tick();
    void timer2_tick();

    std::int16_t total_score() const { return total_score_; }
    std::int16_t seconds_used() const { return seconds_used_; }
    int problem_number() const { return problem_number_; }
    bool problem_active() const { return problem_active_; }
    bool game_over() const;
    // The "Game Over " board is in front of everything.
    bool board_up() const;

protected:
    // What the start button offers; start_label shows it.
    enum class StartCaption { start, next_problem, show_scores, play_again };

    // What sets one screen apart in the shared flow.
    struct ScreenRules {
        // Where the start button's round image stands: 37, or 36 on the
        // four-plate screen.
        int start_image_left = 37;
        // Which copy of the menu bar the screen carries.
        MenuScreen menu_screen = MenuScreen::level_one;
        // Combat is played here (the four-plate screen); on the other screens
        // a pending Combat becomes a Ten Problem Game at the load.
        bool plays_combat = false;
        // The right answer's fanfare plays even with the sound off.
        bool right_cue_whatever_sound = true;
        // A right answer shows the total's slot as it stands, empty before
        // the game's first credit (the four-plate screen), instead of
        // writing the total into it.
        bool right_answer_shows_total_as_it_stands = false;
        // A wrong answer's penalty comes off the total at once (outside
        // Combat), and the wrong banner's 21st tick hands the problem to the
        // screen's reveal. Without it the wrong answer shows "Next Problem"
        // and the next tick credits the penalty like any answer.
        bool wrong_answer_revealed = false;
    };

    GameScreen(ScreenHost& host, const ScreenRules& rules);

    // --- Hooks for the screens ---------------------------------------------

    // Start step 1: hide the previous problem's formulas and marks (the
    // banners are already down).
    virtual void hide_answer_displays() = 0;
    // Draws that come before the random source is reseeded for a new problem
    // (the rearrange screen's "no solution" draw).
    virtual void draw_before_reseed() {}
    // The screen's generator; the random source has just been reseeded.
    virtual void make_problem() = 0;
    // The last start step: show the answer controls and texts.
    virtual void show_problem() = 0;
    // Each Timer2 tick of the wrong banner, before it may end.
    virtual void wrong_banner_tick() {}
    // The wrong banner's 21st tick has taken it down: the screen reveals the
    // answer and closes the problem with close_revealed_problem (or, in
    // Combat, may leave it open for a steal). game_end_test follows.
    virtual void wrong_banner_ended() {}
    // The screen's own Timer2 steps (Combat's labels and clocks), run after
    // the banners and before the game-over board's ticks; false ends the tick
    // there.
    virtual bool timer2_screen_steps() { return true; }
    // Combat's end: a player has five points (four-plate screen only).
    virtual bool combat_game_won() const { return false; }
    // end_game's screen-specific part (Combat labels, the winner's greeting).
    virtual void game_end_extras() {}
    // A key pressed anywhere in the window, seen before the control that has
    // the focus; true when the screen took it.
    virtual bool preview_key(QKeyEvent* /*event*/) { return false; }
    // A key let go anywhere in the program, whichever window has the focus
    // (told again for each control it passes on its way up to the window).
    virtual void key_released(QKeyEvent* /*event*/) {}
    // The quit question held the timers for these seconds and was answered
    // No; a screen whose clocks must not count that time moves them on.
    virtual void timers_paused_for(double /*seconds*/) {}

    // --- Shared steps for the screens --------------------------------------

    ScreenHost& host() { return host_; }
    // The level the screen was loaded for.
    int level() const { return level_; }
    Platform& platform();
    ProgramState& state();
    bool combat() const;

    // The last step of each screen's load, once its controls are built:
    // centred, a pending Combat settled, the menus marked, the banners placed
    // and the game-over board in front of everything.
    void finish_load(QPoint right_banner_place, QPoint wrong_banner_place);
    // The screen's hint line: Timer1 shows it once the hint delay has passed
    // on a problem still unanswered, with a beep when the sound is on. While
    // it shows on an open problem it may hold the shown bonus at 0; the credit
    // tick computes the bonus afresh because the answer has hidden the hint.
    void use_hint(QLabel* hint, bool holds_bonus_at_zero);

    void show_start_button(StartCaption caption);
    bool start_button_up() const { return start_button_up_; }

    // The shared steps of an answer; the screen shows its own displays
    // around them. A right answer: "Next Problem", the total, the banner and
    // its cue; the next Timer1 tick credits it.
    void answer_right();
    // A wrong answer: the bonus stops and the problem is worth the penalty of
    // the level, shown in the status bar (not in Combat, whose players'
    // scores fill those slots); then the total, the cue and the banner.
    void answer_wrong();
    // "Average Score" and the total per problem so far, shown in a Ten Problem Game.
    void show_average_score();
    // Beeps only while the player has the sound on.
    void beep_when_sound_on();
    // A wrong answer closed by the reveal: its seconds count (the banner's
    // two seconds included), "Next Problem" shows and the timers let go of
    // the problem.
    void close_revealed_problem();
    // The game-over board greets Combat's winner in place of the player.
    void greet_on_board(const std::string& greeting);
    // Skip Problem: the timers let go of the problem without crediting it.
    void let_problem_go() { problem_active_ = false; }
    // Timer2 ticks the right banner has stood, 0 while it is down.
    int right_banner_ticks() const;

    QWidget* client() const { return client_; }

    // The status bar slots Combat fills with its scores and clocks.
    QLabel* average_score_label_ = nullptr;
    QLabel* time_bonus_ = nullptr;
    QLabel* total_game_score_label_ = nullptr;

    void closeEvent(QCloseEvent* event) override;

private:
    void build_start_button(int start_image_left);
    void build_status_bar();
    void on_start_clicked();
    void pose_problem();
    void show_hint_when_due(double elapsed);
    bool hint_holds_bonus_at_zero() const;
    void update_time_bonus(double elapsed);
    void credit_answer(double elapsed);
    bool game_end_test() const;
    void end_game();
    double problem_elapsed() const;
    void hide_start_button();
    void show_banner(QLabel* banner);
    // Its status bar: no bonus and the penalty as the problem's score.
    void show_wrong_answer_status();
    // "Total Score " and the total, shown (not in Combat).
    void show_total_score();
    // The penalty of a wrong answer off the total at once; the credit of
    // that problem then adds nothing more.
    void take_penalty_now();
    bool right_banner_up() const;
    bool wrong_banner_up() const;
    // One tick of the wrong banner; true on the tick that ends it, which
    // takes the banner down and starts the count again.
    bool wrong_banner_ends();
    // One more banner tick; only counts up to the reveal matter, so the
    // count stops there however long a banner is left up.
    void count_reveal_tick();
    void on_exit_menu();
    // Leaves for the next screen without a question or a record: the game in
    // progress is dropped.
    void hand_over(NextScreen next);
    // Closes this screen without a question or a record and opens the game
    // screen for the current level afresh: a new game.
    void reload_screen();
    void pause_timers();
    void resume_timers();
    static const char* caption_text(StartCaption caption);

    ScreenHost& host_;
    const ScreenRules rules_;
    const int level_;
    // The seconds a Time Trial lasts at this level.
    const int time_trial_allowance_;
    QLabel* hint_ = nullptr;
    bool hint_holds_bonus_at_zero_ = false;

    // Per-game variables; a screen's constructor is its load, so they start fresh.
    int problem_number_ = 0;
    int problem_points_ = 0;
    std::int16_t total_score_ = 0;
    double problem_start_time_ = 0.0;
    bool wrong_answer_given_ = false;
    bool answer_pending_ = false;
    bool problem_active_ = false;
    int time_bonus_points_ = 0;
    std::int16_t seconds_used_ = 0;
    bool leaving_screen_ = false;
    // The penalty of this problem's wrong answer is already off the total.
    bool penalty_taken_ = false;
    // Timer2 ticks of the banner that shows.
    int reveal_ticks_ = 0;

    QWidget* client_ = nullptr;
    StartTile* start_tile_ = nullptr;
    StartCaption start_caption_ = StartCaption::start;
    bool start_button_up_ = true;
    // When the quit question stopped the timers.
    double paused_at_ = 0.0;

    QLabel* status_bar_image_ = nullptr;
    QLabel* game_level_label_ = nullptr;
    // "Problem  3 of 10", or in a Time Trial the time left.
    QLabel* problem_or_time_left_label_ = nullptr;
    QLabel* score_label_ = nullptr;
    GameOverBoard* board_ = nullptr;
    QLabel* correct_image_ = nullptr;
    QLabel* incorrect_image_ = nullptr;
    QLabel* hand_icon_image_ = nullptr;
    QTimer* answer_timer_ = nullptr;
    QTimer* banner_timer_ = nullptr;
    ScreenMenuBar* menu_bar_ = nullptr;
};
