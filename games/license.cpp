#include "games/license.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "assets/pictures.h"
#include "games/combat_player_labels.h"
#include "games/four_plate_problem.h"
#include "games/four_plates.h"
#include "games/game_flow_rules.h"
#include "games/screen_text.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/number_forms.h"
#include "shell/platform.h"
#include "shell/program_state.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"
#include "shell/sound_cues.h"

namespace {

// From the 11th tick of the right banner the Combat player labels go.
constexpr int player_labels_tick = 11;

const QPoint no_solution_place(253, 226);

constexpr int correct_banner_top = 215;
constexpr int combat_correct_banner_top = 300;
constexpr int banner_left = 196;

const char* const next_problem_request = "Please click on next problem button.";

} // namespace

license::license(ScreenHost& host)
    : GameScreen(host, {.start_image_left = 36,
                        .menu_screen = MenuScreen::four_plates,
                        .plays_combat = true,
                        .right_cue_whatever_sound = false,
                        .right_answer_shows_total_as_it_stands = true,
                        .wrong_answer_revealed = true})
{
    setObjectName("license");

    build_plates();
    build_answer_texts();
    build_combat_controls();
    // On level 2 the hint is there from the start and the bonus still counts down.
    use_hint(formula_label_, level() >= 3);

    // The load (the shared part ran in GameScreen's constructor: no problem
    // yet, an empty total, the Time Trial allowance, the greeting).
    show_eligibility();
    for (Player player : {Player::q, Player::p})
        show_player_score(player);
    skip_problem_command_->setCursor(hand_pointer());
    if (combat()) {
        time_bonus_->show();
        total_game_score_label_->show();
    }
    const int banner_top = combat() ? combat_correct_banner_top : correct_banner_top;
    finish_load({banner_left, banner_top}, {banner_left, banner_top - 10});
}

license::~license() = default;

bool license::plate_answerable(int plate) const
{
    return plates_->answerable(plate);
}

void license::build_plates()
{
    plates_ = std::make_unique<FourPlates>(client(), [this](int plate) { answer_plate(plate); });

    no_solution_command_ = new QPushButton("No Solution", client());
    no_solution_command_->setObjectName("no_solution_command");
    no_solution_command_->setFont(layout_font("Arial", 15.75, true));
    no_solution_command_->setGeometry({no_solution_place, QSize(128, 40)});
    no_solution_command_->setCursor(hand_pointer());
    no_solution_command_->hide();
    connect(no_solution_command_, &QPushButton::clicked, this, &license::answer_no_solution);
}

void license::build_answer_texts()
{
    QWidget* area = client();
    instruction_label_ =
        add_plain_label(area, "instruction_label", layout_font("Arial", 9.75), colours::black);
    instruction_label_->move(twips(2025), twips(-15));
    instruction_label_->hide();

    formula_label_ = add_plain_label(area, "formula_label", layout_font("Arial", 12, true), colours::red);
    formula_label_->move(twips(1065), twips(4260));
    formula_label_->hide();

    const QFont formula_font = layout_font("Arial", 15.75, true);
    const char* const names[] = {"correct_answer_explanation_one", "correct_answer_explanation_two",
                                 "correct_answer_explanation_three"};
    for (int line = 0; line < 3; ++line) {
        correct_answer_explanation_[line] = add_plain_label(area, names[line], formula_font, colours::black);
        correct_answer_explanation_[line]->hide();
    }
    // The first two lines are centred across the window, the third starts at
    // a place of its own and fits its text.
    for (int line = 0; line < 2; ++line) {
        correct_answer_explanation_[line]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        correct_answer_explanation_[line]->setGeometry(0, twips(line == 0 ? 2100 : 2490),
                                                       twips(9495), 26);
    }
    // Each problem fits the third line to its formula. Sized once here, the
    // label keeps the size the game gives it: Qt fits a label to its text when
    // it shows only as long as nothing has sized it.
    correct_answer_explanation_[2]->move(twips(3960), twips(2805));
    correct_answer_explanation_[2]->adjustSize();

    correct_plate_label_ = add_plain_label(area, "correct_plate_label",
                                           layout_font("Arial", 14.25, true), colours::red);
    set_auto_caption(correct_plate_label_, "The Correct License Plate.");
    correct_plate_label_->move(200, 20);
    correct_plate_label_->hide();
}

void license::build_combat_controls()
{
    player_labels_ = std::make_unique<CombatPlayerLabels>(client(), [this] { beep_when_sound_on(); });

    skip_problem_command_ = new QPushButton("Skip Problem", client());
    skip_problem_command_->setObjectName("skip_problem_command");
    skip_problem_command_->setGeometry(270, 351, 92, 28);
    skip_problem_command_->hide();
    connect(skip_problem_command_, &QPushButton::clicked, this, &license::skip_problem);
}

// --- Posing a problem ---------------------------------------------------------------

void license::hide_answer_displays()
{
    plates_->go_home();
    no_solution_command_->move(no_solution_place);
    if (level_has_no_solution_button(level())) {
        no_solution_command_->setEnabled(!combat());
        no_solution_command_->show();
    }
    correct_plate_label_->hide();
    formula_label_->hide();
    for (QLabel* line : correct_answer_explanation_)
        line->hide();
    player_labels_->hide_all();
    combat_round_.start_problem();
    show_eligibility();
    skip_problem_command_->hide();
}

void license::make_problem()
{
    const FourPlateProblem problem = make_four_plate_problem(platform().random, level());
    plate_numbers_ = problem.plate_numbers;
    correct_plate_ = problem.correct_plate;
    no_solution_problem_ = problem.no_solution_problem;
    formula_lines_ = problem.explanation_lines;
    for (int line = 0; line < 3; ++line)
        set_caption(correct_answer_explanation_[line], formula_lines_[line]);
    correct_answer_explanation_[2]->adjustSize();
    set_auto_caption(formula_label_, problem.hint_line);

    plates_->show_numbers(plate_numbers_);
    plates_->show_all();
    instruction_label_->hide();
    plates_->set_answerable(false);
}

void license::show_problem()
{
    if (!combat()) {
        set_auto_caption(instruction_label_, four_plate_instruction(level()));
        instruction_label_->show();
    }
    // Level 2 shows its hint with the plates; the others after the delay.
    if (level() <= 2)
        formula_label_->show();
    if (combat()) {
        for (Player player : {Player::q, Player::p}) {
            player_labels_->show_name_and_score(player, true);
            player_labels_->show_instructions(player);
        }
        skip_problem_command_->show();
        skip_problem_command_->raise();
    } else {
        plates_->set_answerable(true);
    }
}

// --- Answering ------------------------------------------------------------------------

// The first steps of every answer: nothing more can be answered.
void license::stop_answering()
{
    instruction_label_->hide();
    formula_label_->hide();
    no_solution_command_->hide();
    plates_->set_answerable(false);
}

void license::answer_plate(int plate)
{
    if (!plates_->answerable(plate)) {
        beep_when_sound_on();
        return;
    }
    stop_answering();
    host().play_when_sound_on(SoundCue::click);
    if (plate == correct_plate_ && !no_solution_problem_)
        show_right_answer();
    else
        charge_wrong_answer(plate);
}

// A right plate stands alone at the answer's place over its formulas; a right
// "No Solution" clears the plates and says so.
void license::show_right_answer()
{
    if (no_solution_problem_) {
        show_no_solution_line();
    } else {
        for (QLabel* line : correct_answer_explanation_)
            line->show();
        plates_->show_at_answer_place(correct_plate_);
    }
    show_combat_step(combat_round_.answer(no_solution_problem_ ? CombatRound::Answer::right_no_solution
                                                               : CombatRound::Answer::right_plate,
                                          platform().clock.elapsed_seconds()));
    formula_label_->hide();
    set_auto_caption(instruction_label_, next_problem_request);
    plates_->keep_only(no_solution_problem_ ? -1 : correct_plate_);
    answer_right();
}

void license::answer_no_solution()
{
    stop_answering();
    if (no_solution_problem_)
        show_right_answer();
    else
        charge_wrong_answer(-1);
}

void license::charge_wrong_answer(int plate)
{
    show_combat_step(combat_round_.answer(plate >= 0 ? CombatRound::Answer::wrong_plate
                                                     : CombatRound::Answer::wrong_no_solution,
                                          platform().clock.elapsed_seconds()),
                     plate);
    answer_wrong();
    if (plate >= 0)
        plates_->show_cross(plate, true);
    if (combat())
        return;
    plates_->hide_all();
    if (plate >= 0)
        plates_->show_at_answer_place(plate);
}

// "There is no solution." in the first formula line, which keeps its width
// across the window: the next problem's first formula is centred there too.
void license::show_no_solution_line()
{
    set_caption(correct_answer_explanation_[0], no_solution_caption);
    correct_answer_explanation_[0]->show();
}

// "The Correct License Plate." over the correct plate and its formulas, or
// "There is no solution."; the plate can no longer be answered.
void license::show_reveal_display()
{
    plates_->hide_all();
    plates_->set_answerable(false);
    if (no_solution_problem_) {
        show_no_solution_line();
    } else {
        correct_plate_label_->show();
        plates_->show_cross(correct_plate_, false);
        plates_->show_at_answer_place(correct_plate_);
        for (QLabel* line : correct_answer_explanation_)
            line->show();
    }
    show_start_button(StartCaption::next_problem);
}

void license::reveal_correct_plate()
{
    show_reveal_display();
    close_revealed_problem();
}

void license::skip_problem()
{
    host().play_when_sound_on(SoundCue::click);
    skip_problem_command_->hide();
    let_problem_go();
    formula_label_->hide();
    // The labels of a player who has already failed on this problem stay.
    player_labels_->hide_waiting_players(true);
    combat_round_.skip();
    no_solution_command_->hide();
    show_reveal_display();
    set_auto_caption(instruction_label_, next_problem_request);
}

// --- Timer2: the banners, the reveal and the Combat clocks --------------------------

void license::wrong_banner_tick()
{
    // Nobody buzzes in while the wrong banner shows.
    player_labels_->hide_all();
    skip_problem_command_->hide();
}

void license::wrong_banner_ended()
{
    switch (combat_round_.wrong_banner_ended()) {
    case CombatRound::AfterBanner::steal_view: restore_steal_view(); break;
    case CombatRound::AfterBanner::reveal: reveal_correct_plate(); break;
    case CombatRound::AfterBanner::nothing: break;
    }
}

bool license::timer2_screen_steps()
{
    if (right_banner_ticks() >= player_labels_tick) {
        player_labels_->hide_names_and_scores();
        player_labels_->hide_borders();
    }
    // The clocks belong to Combat; outside it the status bar's third slot
    // carries the average score and is left alone. While a steal is offered
    // the tick ends with its clock.
    const bool steal_running = combat_round_.steal_running();
    if (combat())
        show_clock(combat_round_.read_clocks(platform().clock.elapsed_seconds()));
    return !steal_running;
}

// --- Game end ---------------------------------------------------------------------------

bool license::combat_game_won() const
{
    return combat_round_.game_won();
}

void license::game_end_extras()
{
    player_labels_->hide_all();
    skip_problem_command_->hide();
    if (!combat())
        return;
    // The winner's greeting ends with a blank.
    greet_on_board("Well Done, " + CombatPlayerLabels::player_name(combat_round_.winner()) + "!!! ");
}

// --- Combat -----------------------------------------------------------------------------

void license::show_eligibility()
{
    for (Player player : {Player::q, Player::p})
        player_labels_->show_eligible(player, combat_round_.eligible(player));
}

void license::show_player_score(Player player)
{
    const int score = combat_round_.player_score(player);
    player_labels_->show_score(player, score);
    // The status bar's two score slots carry P's and Q's scores in Combat.
    if (!combat())
        return;
    if (player == Player::p)
        set_auto_caption(total_game_score_label_, "P's Score  " + plain_number(score));
    else
        set_auto_caption(time_bonus_, "Q's Score  " + plain_number(score));
}

bool license::preview_key(QKeyEvent* event)
{
    const CombatKeys::Press press = keys_.press(*event);
    if (!press.player)
        return false;
    // A key held down counts once; its repeats are taken and dropped in
    // Combat, and outside it the keys are the controls' own.
    if (!press.counts)
        return combat();
    if (!combat())
        return false;
    show_combat_step(combat_round_.buzz_in(*press.player, platform().clock.elapsed_seconds()));
    return true;
}

void license::key_released(QKeyEvent* event)
{
    keys_.release(*event);
}

// Keys let go while another program has the focus are never seen here: every
// key counts as let go when the window loses the focus. A key still held when
// the focus comes back only repeats, and its repeats do not count.
void license::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        keys_.let_go();
    GameScreen::changeEvent(event);
}

void license::show_combat_step(const CombatRound::Step& step, int plate)
{
    switch (step.outcome) {
    case CombatRound::Outcome::nothing:
        return;
    case CombatRound::Outcome::buzzed_in:
        show_buzz_in(step.player);
        return;
    case CombatRound::Outcome::scored:
        // The border stays until the right banner's 11th tick.
        show_player_score(step.player);
        return;
    case CombatRound::Outcome::steal_offered:
        show_failure(step.player);
        offer_steal(CombatRound::rival_of(step.player), step.cause);
        return;
    case CombatRound::Outcome::settled_on_banner:
        show_failure(step.player);
        keep_correct_plate(plate);
        return;
    case CombatRound::Outcome::settled_at_once:
        show_failure(step.player);
        settle_at_once();
        return;
    case CombatRound::Outcome::steal_lapsed:
        show_lapsed_steal();
        return;
    }
}

void license::show_buzz_in(Player player)
{
    host().play_when_sound_on(SoundCue::buzz_in);
    skip_problem_command_->hide();
    no_solution_command_->setEnabled(true);
    average_score_label_->show();
    player_labels_->show_border(player);
    show_eligibility();
    set_auto_caption(instruction_label_,
                     CombatPlayerLabels::player_name(player) + " please click on the correct answer.");
    instruction_label_->show();
    player_labels_->hide_instructions(Player::q);
    player_labels_->hide_instructions(Player::p);
    plates_->set_answerable(true);
}

// The player who failed loses the point, the border and the plates.
void license::show_failure(Player player)
{
    show_player_score(player);
    player_labels_->hide_border(player);
    plates_->set_answerable(false);
    show_eligibility();
    skip_problem_command_->hide();
}

void license::offer_steal(Player player, CombatRound::Failure cause)
{
    if (cause == CombatRound::Failure::timeout)
        set_auto_caption(instruction_label_, "Sorry, " +
                                                 CombatPlayerLabels::player_name(CombatRound::rival_of(player)) +
                                                 ", you took too long to answer.");
    skip_problem_command_->show();
    skip_problem_command_->raise();
    if (level_has_no_solution_button(level()) && cause != CombatRound::Failure::wrong_no_solution) {
        no_solution_command_->setEnabled(false);
        no_solution_command_->show();
    }
    player_labels_->show_instructions(player);
}

// The second wrong answer on a problem: the correct plate stays beside the
// crossed one until the wrong banner's reveal. On a problem without a
// solution no plate is the answer, so only the crossed plate stays.
void license::keep_correct_plate(int clicked_plate)
{
    player_labels_->hide_names_and_scores();
    beep_when_sound_on();
    set_auto_caption(instruction_label_, next_problem_request);
    show_start_button(StartCaption::next_problem);
    plates_->keep_only(clicked_plate, no_solution_problem_ ? -1 : correct_plate_);
}

// The second timeout, or a steal that nobody claimed: the answer shows at
// once, without a banner.
void license::settle_at_once()
{
    player_labels_->hide_names_and_scores();
    no_solution_command_->hide();
    show_reveal_display();
    set_auto_caption(instruction_label_, next_problem_request);
}

void license::timers_paused_for(double seconds)
{
    combat_round_.clocks_paused_for(seconds);
}

void license::restore_steal_view()
{
    for (Player player : {Player::q, Player::p}) {
        player_labels_->show_name_and_score(player, true);
        if (combat_round_.eligible(player))
            player_labels_->show_instructions(player);
    }
    skip_problem_command_->show();
    skip_problem_command_->raise();
}

void license::show_clock(const CombatRound::ClockReading& reading)
{
    switch (reading.clock) {
    case CombatRound::Clock::none:
        average_score_label_->hide();
        break;
    case CombatRound::Clock::answer:
        set_auto_caption(average_score_label_, "Time Left " + plain_number(reading.seconds_left));
        break;
    case CombatRound::Clock::steal:
        set_auto_caption(average_score_label_, "Steal Time " + plain_number(reading.seconds_left));
        average_score_label_->show();
        break;
    }
    show_combat_step(reading.step);
}

void license::show_lapsed_steal()
{
    skip_problem_command_->hide();
    player_labels_->hide_waiting_players(false);
    settle_at_once();
}
