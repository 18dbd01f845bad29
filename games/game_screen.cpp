#include "games/game_screen.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPalette>
#include <QTimer>

#include <algorithm>

#include "assets/pictures.h"
#include "games/game_flow_rules.h"
#include "games/game_over_board.h"
#include "games/screen_text.h"
#include "games/start_tile.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/game_history.h"
#include "shell/platform.h"
#include "shell/program_state.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"
#include "shell/sound_cues.h"

namespace {

constexpr int timer_interval_ms = 100;
// The wrong banner stands for 20 ticks and the 21st reveals the answer.
constexpr int reveal_tick = 21;

} // namespace

GameScreen::GameScreen(ScreenHost& host, const ScreenRules& rules)
    : host_(host), rules_(rules), level_(host.state().current_level),
      time_trial_allowance_(time_trial_allowance(level_))
{
    state().time_trial_seconds = static_cast<std::int16_t>(time_trial_allowance_);

    setWindowTitle(" Digitroad");
    setWindowIcon(app_icon());
    // A fixed window with a close box and neither maximise nor minimise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    client_ = new QWidget(this);
    client_->setObjectName("client_area");
    client_->setFixedSize(twips_size(9480, 6060));
    client_->setAutoFillBackground(true);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, colours::cyan);
    client_->setPalette(palette);
    setCentralWidget(client_);

    // The menu bar belongs to the window, above the client area the layout
    // was designed for.
    menu_bar_ = new ScreenMenuBar(this, rules_.menu_screen, host_,
                                  {[this](NextScreen next) { hand_over(next); },
                                   [this] { on_exit_menu(); }});
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The window takes its final size now, so the screen can centre it
    // before it is first shown.
    layout()->activate();

    build_start_button(rules_.start_image_left);
    build_status_bar();

    correct_image_ = add_picture(client_, "correct_image", "correct_banner", {0, 0, 278, 72});
    correct_image_->hide();
    incorrect_image_ =
        add_picture(client_, "incorrect_image", "incorrect_banner", {0, 0, 250, 36});
    incorrect_image_->hide();
    hand_icon_image_ = add_picture(client_, "hand_icon_image", "hand_pointer", {0, 0, 32, 32});
    hand_icon_image_->hide();

    board_ = new GameOverBoard(client_, state().player_first_name);

    answer_timer_ = new QTimer(this);
    answer_timer_->setObjectName("Timer1");
    answer_timer_->setInterval(timer_interval_ms);
    connect(answer_timer_, &QTimer::timeout, this, &GameScreen::timer1_tick);
    banner_timer_ = new QTimer(this);
    banner_timer_->setObjectName("Timer2");
    banner_timer_->setInterval(timer_interval_ms);
    connect(banner_timer_, &QTimer::timeout, this, &GameScreen::timer2_tick);
    answer_timer_->start();
    banner_timer_->start();

    // The window sees each key before the control that has the focus. A
    // press is offered where it is delivered first (the control that has the
    // focus, or the window itself), so it is seen once. A release is told
    // wherever it goes, another window of the program included, so that the
    // screen learns of every key let go, one let go while the quit question
    // is up among them.
    watch_keys(this, [this](QObject* receiver, QKeyEvent* key) {
        if (key->type() == QEvent::KeyRelease) {
            key_released(key);
            return false;
        }
        QWidget* first_receiver = focusWidget() ? focusWidget() : this;
        return receiver == first_receiver && preview_key(key);
    });
}

GameScreen::~GameScreen() = default;

void GameScreen::finish_load(QPoint right_banner_place, QPoint wrong_banner_place)
{
    centre_screen(this);
    ProgramState& s = state();
    if (!rules_.plays_combat && s.combat_game)
        s.set_game_kind(GameKind::ten_problem);
    menu_bar_->mark_menus();
    correct_image_->move(right_banner_place);
    incorrect_image_->move(wrong_banner_place);
    // The game-over board comes up in front of everything the answers show.
    board_->raise();
}

void GameScreen::use_hint(QLabel* hint, bool holds_bonus_at_zero)
{
    hint_ = hint;
    hint_holds_bonus_at_zero_ = holds_bonus_at_zero;
}

void GameScreen::build_start_button(int start_image_left)
{
    start_tile_ = new StartTile(client_, start_image_left);
    connect(start_tile_, &StartTile::clicked, this, &GameScreen::on_start_clicked);
    show_start_button(StartCaption::start);
}

void GameScreen::build_status_bar()
{
    status_bar_image_ = add_picture(client_, "status_bar_image", "status_bar", {-9, 381, 646, 27});
    const QFont font = layout_font("Arial", 9.75, true);
    struct Slot {
        QLabel*& label;
        const char* name;
        int left;
    };
    const Slot status_slots[] = {
        {game_level_label_, "game_level_label", 9},
        {problem_or_time_left_label_, "Problem_number_label", 71},
        {average_score_label_, "average_score_label", 193},
        {time_bonus_, "time_bonus", 336},
        {score_label_, "score_label", 444},
        {total_game_score_label_, "total_game_score_label", 528},
    };
    for (const Slot& slot : status_slots) {
        slot.label = add_plain_label(status_bar_image_, slot.name, font, colours::black);
        slot.label->move(slot.left, 3);
    }
    set_auto_caption(game_level_label_, level_caption(state().current_level));
    set_auto_caption(time_bonus_, "");
    set_auto_caption(total_game_score_label_, "");
    for (QLabel* hidden : {problem_or_time_left_label_, average_score_label_, time_bonus_, score_label_,
                           total_game_score_label_})
        hidden->hide();
}

Platform& GameScreen::platform() { return host_.platform(); }
ProgramState& GameScreen::state() { return host_.state(); }
bool GameScreen::combat() const { return host_.state().combat_game; }

bool GameScreen::game_over() const
{
    return start_caption_ == StartCaption::show_scores || start_caption_ == StartCaption::play_again;
}

double GameScreen::problem_elapsed() const
{
    return host_.platform().clock.elapsed_seconds() - problem_start_time_;
}

const char* GameScreen::caption_text(StartCaption caption)
{
    switch (caption) {
    case StartCaption::start: return "start";
    case StartCaption::next_problem: return "Next Problem";
    case StartCaption::show_scores: return "show scores";
    case StartCaption::play_again: return "Play Again";
    }
    return "";
}

void GameScreen::show_start_button(StartCaption caption)
{
    start_caption_ = caption;
    // "start" keeps the design's large letters; every later caption is smaller.
    start_tile_->show_caption(caption_text(caption),
                              layout_font("Arial", caption == StartCaption::start ? 26.25 : 12, true, true));
    start_button_up_ = true;
}

void GameScreen::hide_start_button()
{
    start_tile_->take_down();
    start_button_up_ = false;
}

void GameScreen::on_start_clicked()
{
    // "Next Problem" clicked before the tick that credits the answer: credit
    // it now, so a quick click never loses an answer.
    if (problem_active_ && start_button_up_) {
        timer1_tick();
        if (game_over())
            return;
    }
    if (start_caption_ == StartCaption::play_again) {
        reload_screen();
        return;
    }
    correct_image_->hide();
    incorrect_image_->hide();
    hide_answer_displays();
    reveal_ticks_ = 0;
    problem_active_ = false;
    host_.play_when_sound_on(SoundCue::click);
    if (start_caption_ == StartCaption::show_scores) {
        hand_over(NextScreen::score_summary);
        return;
    }
    pose_problem();
}

void GameScreen::hand_over(NextScreen next)
{
    host_.hand_over(*this, leaving_screen_, next);
}

void GameScreen::reload_screen()
{
    hand_over(NextScreen::screen_for_level);
}

void GameScreen::pose_problem()
{
    draw_before_reseed();
    platform().random.reseed();
    make_problem();

    problem_number_ = std::min(problem_number_ + 1, 32767);
    switch (state().game_kind) {
    case GameKind::combat:
        set_auto_caption(problem_or_time_left_label_, combat_problem_caption(problem_number_));
        break;
    case GameKind::time_trial:
        // The Time Trial clock writes this slot from the first tick on.
        if (problem_number_ == 1)
            set_auto_caption(problem_or_time_left_label_, "");
        break;
    default:
        set_auto_caption(problem_or_time_left_label_, problem_caption(problem_number_));
        break;
    }
    problem_or_time_left_label_->show();

    hide_start_button();
    if (!combat())
        set_auto_caption(time_bonus_, opening_time_bonus_caption);
    setCursor(Qt::WaitCursor);
    problem_points_ = right_answer_points;
    penalty_taken_ = false;
    answer_pending_ = true;
    play_new_problem_sound(platform().sound);
    problem_start_time_ = platform().clock.elapsed_seconds();
    board_->take_down();
    wrong_answer_given_ = false;
    problem_active_ = true;
    show_problem();
}

void GameScreen::update_time_bonus(double elapsed)
{
    if (wrong_answer_given_ || combat())
        return;
    // From 30 s on the bonus is 0, which is also what the last tick before
    // 30 s showed; writing it keeps the captions true even when no tick came
    // before then.
    time_bonus_points_ = time_bonus_points(elapsed);
    if (hint_holds_bonus_at_zero())
        time_bonus_points_ = 0;
    set_auto_caption(time_bonus_, time_bonus_caption(time_bonus_points_));
    set_auto_caption(score_label_, score_caption(time_bonus_points_ + right_answer_points));
}

void GameScreen::timer1_tick()
{
    if (!problem_active_)
        return;
    const double elapsed = problem_elapsed();
    show_hint_when_due(elapsed);
    update_time_bonus(elapsed);
    if (!combat()) {
        score_label_->show();
        time_bonus_->show();
        if (state().game_kind == GameKind::ten_problem && problem_number_ > 1)
            average_score_label_->show();
    }
    unsetCursor();
    if (state().time_trial_game)
        set_auto_caption(problem_or_time_left_label_,
                         time_left_caption(time_left(time_trial_allowance_, seconds_used_, elapsed)));
    if (!start_button_up_ && answer_pending_)
        return;
    credit_answer(elapsed);
    if (!game_end_test())
        return;
    end_game();
}

void GameScreen::credit_answer(double elapsed)
{
    problem_active_ = false;
    // The same t as this tick's bonus and clock, so the seconds charged are
    // the ones the Time Left caption has just counted.
    seconds_used_ = add_saturated(seconds_used_, whole_seconds(elapsed));
    if (combat())
        return;
    // A wrong answer scores its penalty, unless the answer already took it;
    // a right one 100 and the bonus this tick computed.
    int points = problem_points_ + time_bonus_points_;
    if (wrong_answer_given_)
        points = penalty_taken_ ? 0 : problem_points_;
    total_score_ = add_saturated(total_score_, points);
    set_auto_caption(total_game_score_label_, total_score_caption(total_score_));
    show_average_score();
}

void GameScreen::show_average_score()
{
    if (state().game_kind != GameKind::ten_problem)
        return;
    set_auto_caption(average_score_label_, average_score_caption(total_score_, problem_number_));
    average_score_label_->show();
}

bool GameScreen::game_end_test() const
{
    const ProgramState& s = host_.state();
    switch (s.game_kind) {
    case GameKind::ten_problem: return problem_number_ >= ten_problem_game_length;
    case GameKind::time_trial: return seconds_used_ >= time_trial_allowance_;
    case GameKind::combat: return combat_game_won();
    }
    return false;
}

void GameScreen::end_game()
{
    show_start_button(combat() ? StartCaption::play_again : StartCaption::show_scores);
    game_end_extras();
    correct_image_->hide();
    board_->come_up();
    if (!combat())
        append_game_record(state(), platform(), total_score_);
}

void GameScreen::close_revealed_problem()
{
    seconds_used_ = add_saturated(seconds_used_, whole_seconds(problem_elapsed()));
    show_start_button(StartCaption::next_problem);
    problem_active_ = false;
}

void GameScreen::timer2_tick()
{
    if (right_banner_up())
        count_reveal_tick();
    if (rules_.wrong_answer_revealed && wrong_banner_up()) {
        wrong_banner_tick();
        if (wrong_banner_ends()) {
            wrong_banner_ended();
            if (!game_end_test())
                return;
            end_game();
        }
    }
    if (!timer2_screen_steps())
        return;
    if (board_->tick())
        host_.play_when_sound_on(SoundCue::game_over);
}

void GameScreen::answer_right()
{
    show_start_button(StartCaption::next_problem);
    if (!rules_.right_answer_shows_total_as_it_stands)
        show_total_score();
    else if (!combat())
        total_game_score_label_->show();
    show_banner(correct_image_);
    if (rules_.right_cue_whatever_sound)
        play_right_answer_sound(platform().sound);
    else
        host_.play_when_sound_on(SoundCue::right_answer);
    answer_pending_ = false;
}

void GameScreen::answer_wrong()
{
    problem_points_ = -wrong_answer_penalty(level_);
    wrong_answer_given_ = true;
    show_wrong_answer_status();
    if (rules_.wrong_answer_revealed) {
        take_penalty_now();
    } else {
        show_total_score();
        show_start_button(StartCaption::next_problem);
    }
    // Still pending: the problem waits for the reveal, or for the tick that
    // the shown "Next Problem" lets credit it.
    answer_pending_ = true;
    host_.play_when_sound_on(SoundCue::wrong_answer);
    show_banner(incorrect_image_);
}

void GameScreen::show_banner(QLabel* banner)
{
    banner->show();
    // In front of whatever the answer shows.
    banner->raise();
}

void GameScreen::show_wrong_answer_status()
{
    if (combat())
        return;
    set_auto_caption(time_bonus_, lost_time_bonus_caption);
    set_auto_caption(score_label_, score_caption(problem_points_));
}

void GameScreen::show_total_score()
{
    if (combat())
        return;
    set_auto_caption(total_game_score_label_, total_score_caption(total_score_));
    total_game_score_label_->show();
}

void GameScreen::take_penalty_now()
{
    if (combat() || penalty_taken_ || !wrong_answer_given_)
        return;
    penalty_taken_ = true;
    total_score_ = add_saturated(total_score_, problem_points_);
    show_total_score();
}

void GameScreen::beep_when_sound_on()
{
    if (state().sound_on)
        platform().beeper.beep();
}

void GameScreen::show_hint_when_due(double elapsed)
{
    if (!hint_)
        return;
    const bool unanswered = !start_button_up_ && correct_image_->isHidden() &&
                            incorrect_image_->isHidden();
    if (!unanswered || !hint_->isHidden() || !(elapsed > state().hint_delay_seconds))
        return;
    beep_when_sound_on();
    hint_->show();
}

bool GameScreen::hint_holds_bonus_at_zero() const
{
    return hint_ && hint_holds_bonus_at_zero_ && !hint_->isHidden() && !start_button_up_;
}

void GameScreen::on_exit_menu()
{
    pause_timers();
    if (!host_.confirm_quit()) {
        resume_timers();
        return;
    }
    hand_over(NextScreen::goodbye);
}

void GameScreen::closeEvent(QCloseEvent* event)
{
    if (leaving_screen_) {
        answer_timer_->stop();
        banner_timer_->stop();
        event->accept();
        return;
    }
    pause_timers();
    if (host_.allow_close(leaving_screen_)) {
        event->accept();
    } else {
        resume_timers();
        event->ignore();
    }
}

// The game stands still while the quit question is open: no answer is
// credited, no game ends and the board does not move behind a question that
// may yet drop the game. The clock is not stopped, so the bonus reflects the
// time the player took; a screen whose clocks must not count the question's
// time is told how long it was open.
void GameScreen::pause_timers()
{
    answer_timer_->stop();
    banner_timer_->stop();
    paused_at_ = platform().clock.elapsed_seconds();
}

void GameScreen::resume_timers()
{
    timers_paused_for(platform().clock.elapsed_seconds() - paused_at_);
    answer_timer_->start();
    banner_timer_->start();
}

bool GameScreen::right_banner_up() const
{
    return !correct_image_->isHidden() && !board_->up();
}

int GameScreen::right_banner_ticks() const
{
    return right_banner_up() ? reveal_ticks_ : 0;
}

bool GameScreen::wrong_banner_up() const
{
    return !incorrect_image_->isHidden() && !board_->up();
}

void GameScreen::count_reveal_tick()
{
    reveal_ticks_ = reveal_ticks_ < reveal_tick ? reveal_ticks_ + 1 : reveal_tick;
}

bool GameScreen::wrong_banner_ends()
{
    count_reveal_tick();
    if (reveal_ticks_ < reveal_tick)
        return false;
    incorrect_image_->hide();
    reveal_ticks_ = 0;
    return true;
}

bool GameScreen::board_up() const
{
    return board_->up();
}

void GameScreen::greet_on_board(const std::string& greeting)
{
    board_->greet(greeting);
}
