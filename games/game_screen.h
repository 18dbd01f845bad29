#pragma once

// Start reading here for the game screens. Every game screen (level 1, the
// four plates, the rearranged digits) runs one problem lifecycle:
//
//   start button -> problem posed -> player answers -> Timer1 tick credits it
//   -> game_end_test -> next problem, or end_game: "Game Over " board,
//   history record, "show scores" -> score summary
//
// GameScreen owns that lifecycle, the controls that carry it (start button,
// status bar, game-over board, banners, the two 100 ms timers) and the quit
// family of the window. A screen derives from it, lays out its own answer
// controls and fills in the hooks: what a problem looks like, how it is
// answered, and (four plates, rearrange) the hint, the reveal and Combat.
//
// A problem is credited by the first Timer1 tick after its answer, never by
// the answer handler: the answer only shows "Next Problem" or clears
// answer_pending, and the tick does the arithmetic.

#include <QFont>
#include <QMainWindow>

#include <cstdint>
#include <string>

#include "shell/screen_menu_bar.h"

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

    // The timers' handlers; public so that a test can tick with its own clock.
    void timer1_tick();
    void timer2_tick();

    std::int16_t total_score() const { return total_score_; }
    std::int16_t seconds_used() const { return seconds_used_; }
    int problem_number() const { return problem_number_; }
    bool problem_active() const { return problem_active_; }
    bool game_over() const;
    // The "Game Over " board is in front of everything.
    bool board_up() const { return board_up_; }

protected:
    // What the start button offers; start_label shows it.
    enum class StartCaption { start, next_problem, show_scores, play_again };

    // start_image_left: 37 on most screens, 36 on the four-plate screen.
    // time_trial_allowance: the seconds a Time Trial lasts on this screen.
    // menu_screen: which copy of the menu bar the screen carries.
    GameScreen(ScreenHost& host, int start_image_left, int time_trial_allowance, MenuScreen menu_screen);

    // --- Hooks for the screens ---------------------------------------------

    // Start step 1: hide the previous problem's banners, formulas and marks.
    virtual void hide_answer_displays() = 0;
    // Draws that come before the random source is reseeded for a new problem
    // (the rearrange screen's "no solution" draw).
    virtual void draw_before_reseed() {}
    // The screen's generator; the random source has just been reseeded.
    virtual void make_problem() = 0;
    // The last start step: show the answer controls and texts.
    virtual void show_problem() = 0;
    // "Play Again" at the end of a Combat game (only the four-plate screen):
    // by default the screen starts afresh.
    virtual void play_again() { reload_screen(); }
    // Timer1 step 2, the hint check (four plates, rearrange).
    virtual void hint_check(double /*elapsed*/) {}
    // True while a shown hint holds the displayed bonus at 0 (levels 3 to 7,
    // rearrange). The credit tick computes the bonus afresh because the answer
    // has hidden the hint by then.
    virtual bool hint_holds_bonus_at_zero() const { return false; }
    // The screen's own Timer2 steps (reveal, Combat clocks), run before the
    // game-over board's ticks; false ends the tick there.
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
    Platform& platform();
    ProgramState& state();
    bool combat() const;

    double problem_elapsed() const;
    void show_start_button(StartCaption caption);
    void hide_start_button();
    bool start_button_up() const { return start_button_up_; }
    StartCaption start_caption() const { return start_caption_; }

    // A wrong answer: the bonus stops and the problem is worth the penalty.
    void charge_wrong_answer_points(int penalty_points);
    // Its status bar: no bonus and the penalty as the problem's score. In
    // Combat these slots carry the players' scores and are left alone.
    void show_wrong_answer_status();
    // "Total Score " and the total, shown (not in Combat).
    void show_total_score();
    // The four-plate and rearrange screens take a wrong answer's penalty at
    // once; the credit of that problem then adds nothing more.
    void take_penalty_now();
    // "Average Score" and the total per problem so far, shown in a Ten Problem Game.
    void show_average_score();
    // Beeps only while the player has the sound on.
    void beep_when_sound_on();
    // The hint check of the screens that hold their hint back: once more than
    // the hint delay has passed on a problem still unanswered (no banner, no
    // start button), the hint shows, with a beep when the sound is on.
    void show_hint_when_due(QLabel* hint, double elapsed);
    // Closes this screen without a question or a record and opens the game
    // screen for the current level afresh: a new game.
    void reload_screen();
    // Sets the menu bar's check marks from the program state (a step of each
    // screen's load).
    void mark_menus();

    // elapsed: the problem's time as this Timer1 tick measured it.
    void credit_answer(double elapsed);
    bool game_end_test() const;
    void end_game();
    // A wrong answer closed by the reveal: its seconds count (the banner's
    // two seconds included), "Next Problem" shows and the timers let go of
    // the problem. The caller runs game_end_test next.
    void close_revealed_problem();

    // A plate picture, hidden until a problem shows it, named
    // plate_picture(plate), with its first number at the left and its second
    // at the right, named plate_number_label(2 x plate) and (2 x plate + 1).
    QLabel* add_plate(int plate, QPoint place, QLabel*& first_number, QLabel*& second_number);

    // The wrong banner is up (and the game-over board is not).
    bool wrong_banner_up() const;
    // One tick of the wrong banner; true on the tick that ends it, which
    // takes the banner down and starts the count again.
    bool wrong_banner_ends();

    // Captions of the game's controls, sized to their text where the control
    // sizes itself.
    static void set_caption(QLabel* label, const std::string& text);
    static void set_auto_caption(QLabel* label, const std::string& text);
    // A font of the given family at a point size of the original layout,
    // which was drawn at 96 dots per inch: pixels keep the layout in place
    // whatever the desktop's dpi.
    static QFont layout_font(const QString& family, double points, bool bold = false,
                             bool italic = false);

    QWidget* client() const { return client_; }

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
    int game_over_board_ticks_ = 0;
    bool leaving_screen_ = false;
    // The penalty of this problem's wrong answer is already off the total.
    bool penalty_taken_ = false;
    // Timer2 ticks of the banner that shows (four plates, rearrange).
    int reveal_ticks_ = 0;
    // The wrong banner stands for 20 ticks and the 21st reveals the answer.
    static constexpr int reveal_tick = 21;
    // One more banner tick; only counts up to the reveal matter, so the
    // count stops there however long a banner is left up.
    void count_reveal_tick() { reveal_ticks_ = reveal_ticks_ < reveal_tick ? reveal_ticks_ + 1 : reveal_tick; }

    // Controls every game screen carries.
    QLabel* status_bar_image_ = nullptr;
    QLabel* game_level_label_ = nullptr;
    QLabel* Problem_number_label_ = nullptr;
    QLabel* average_score_label_ = nullptr;
    QLabel* time_bonus_ = nullptr;
    QLabel* score_label_ = nullptr;
    QLabel* total_game_score_label_ = nullptr;
    QLabel* chalk_board_ = nullptr;
    QWidget* advanced_game_over_ = nullptr;
    QLabel* advanced_well_done_label_ = nullptr;
    QLabel* happy_face_ = nullptr;
    QLabel* advanced_game_over_label_ = nullptr;
    QLabel* solutions_label_ = nullptr;
    QLabel* correct_image_ = nullptr;
    QLabel* incorrect_image_ = nullptr;
    QLabel* hand_icon_image_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QTimer* Timer2_ = nullptr;
    ScreenMenuBar* menu_bar_ = nullptr;

    void closeEvent(QCloseEvent* event) override;

private:
    void build_start_button(int start_image_left);
    void build_status_bar();
    void build_game_over_board();
    void on_start_clicked();
    void pose_problem();
    void show_scores();
    void update_time_bonus(double elapsed);
    void on_exit_menu();
    // Leaves for the next screen without a question or a record: the game in
    // progress is dropped.
    void hand_over(NextScreen next);
    void pause_timers();
    void resume_timers();

    ScreenHost& host_;
    const int time_trial_allowance_;
    QWidget* client_ = nullptr;
    StartTile* start_tile_ = nullptr;
    StartCaption start_caption_ = StartCaption::start;
    bool start_button_up_ = true;
    bool board_up_ = false;
    // When the quit question stopped the timers.
    double paused_at_ = 0.0;
};
