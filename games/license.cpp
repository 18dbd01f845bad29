#include "games/license.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <optional>

#include "assets/pictures.h"
#include "games/four_plate_problem.h"
#include "games/game_flow_rules.h"
#include "games/screen_text.h"
#include "games/shape_widget.h"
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


const QPoint plate_home[] = {{136, 20}, {345, 20}, {136, 117}, {345, 117}};
const QPoint reveal_place(240, 50);
const QPoint no_solution_place(253, 226);

// Both players' labels: Q on the left, P on the right.
const int player_left[] = {140, 396};
constexpr int player_label_top = 208;
constexpr int player_score_top = player_label_top + 36;
const QSize player_label_size(96, 28);
const int combat_instructions_top[] = {303, 327};
constexpr int combat_instructions_left = 132;

constexpr int correct_banner_top = 215;
constexpr int combat_correct_banner_top = 300;
constexpr int banner_left = 196;

const char* const player_letter[] = {"Q", "P"};

const char* const no_solution_text = "There is no solution.";
const char* const next_problem_request = "Please click on next problem button.";

std::string player_name_of(int player)
{
    return std::string("Player ") + player_letter[player];
}

// The player whose key typed this: "q" or "Q", "p" or "P".
std::optional<license::Player> player_of_text(const QString& text)
{
    if (text.compare("q", Qt::CaseInsensitive) == 0)
        return license::Player::q;
    if (text.compare("p", Qt::CaseInsensitive) == 0)
        return license::Player::p;
    return std::nullopt;
}


QLabel* make_combat_label(QWidget* parent, const QString& name, const QFont& font)
{
    QLabel* label = add_plain_label(parent, name, font, colours::yellow);
    paint_background(label, colours::black);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::ForbiddenCursor);
    label->hide();
    return label;
}


} // namespace

license::license(ScreenHost& host)
    : GameScreen(host, {.start_image_left = 36,
                        .time_trial_allowance = time_trial_allowance(host.state().current_level),
                        .menu_screen = MenuScreen::four_plates,
                        .plays_combat = true,
                        .right_cue_whatever_sound = false,
                        .right_answer_shows_total_as_it_stands = true,
                        .wrong_answer_revealed = true})
{
    setObjectName("license");
    level_ = state().current_level;

    build_plates();
    build_answer_texts();
    build_combat_controls();
    // On level 2 the hint is there from the start and the bonus still counts down.
    use_hint(formula_label_, level_ >= 3);

    // The load (the shared part ran in GameScreen's constructor: no problem
    // yet, an empty total, the Time Trial allowance, the greeting).
    place_controls();
    show_eligibility();
    for (Player player : {Player::q, Player::p})
        show_player_score(player);
    skip_problem_command_->setCursor(hand_pointer());
    for (QLabel* plate : plate_picture_)
        plate->setCursor(hand_pointer());
    if (combat()) {
        time_bonus_->show();
        total_game_score_label_->show();
    }
    const int banner_top = combat() ? combat_correct_banner_top : correct_banner_top;
    finish_load({banner_left, banner_top}, {banner_left, banner_top - 10});
}

void license::build_plates()
{
    QWidget* area = client();
    for (int k = 0; k < 4; ++k) {
        QLabel* plate = add_plate(k, plate_home[k], plate_number_label_[2 * k], plate_number_label_[2 * k + 1]);
        on_click(plate, [this, k] { answer_plate(k); });
        for (int i : {2 * k, 2 * k + 1})
            on_click(plate_number_label_[i], [this, i] { answer_plate(i / 2); });
        plate_picture_[k] = plate;

        Line1_[k] = new ShapeWidget(plate, QStringLiteral("Line1(%1)").arg(k),
                                    ShapeWidget::Kind::falling_line, colours::red, 3);
        Line2_[k] = new ShapeWidget(plate, QStringLiteral("Line2(%1)").arg(k),
                                    ShapeWidget::Kind::rising_line, colours::red, 3);
        for (ShapeWidget* line : {Line1_[k], Line2_[k]}) {
            line->setGeometry(plate->rect());
            line->hide();
        }
    }

    no_solution_command_ = new QPushButton("No Solution", area);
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
    correct_plate_label_->hide();
}

void license::build_combat_controls()
{
    QWidget* area = client();
    const char* const label_names[] = {"q_player_label", "p_player_label"};
    const char* const score_names[] = {"q_player_score_label", "p_player_score_label"};
    const char* const instruction_names[] = {"q_combat_instructions_label",
                                             "p_combat_instructions_label"};
    const char* const border_names[] = {"q_player_border_shape", "p_player_border_shape"};
    const QFont name_font = layout_font("Arial", 15.75, true);
    const QFont instructions_font = layout_font("Arial", 12, true);
    for (int player = 0; player < 2; ++player) {
        // The border lies beneath the labels it surrounds.
        player_border_shape_[player] =
            new ShapeWidget(area, border_names[player], ShapeWidget::Kind::frame, colours::green, 10);
        player_border_shape_[player]->hide();

        player_label_[player] = make_combat_label(area, label_names[player], name_font);
        player_label_[player]->setText(QString::fromStdString(
            std::string(player_letter[player]) + " Player"));
        player_label_[player]->resize(player_label_size);
        player_score_label_[player] = make_combat_label(area, score_names[player], name_font);
        player_score_label_[player]->resize(player_label_size);

        combat_instructions_label_[player] =
            make_combat_label(area, instruction_names[player], instructions_font);
        set_auto_caption(combat_instructions_label_[player],
                         std::string(player_letter[player]) +
                             " Player - if you see the answer, press the \"" +
                             player_letter[player] + "\" key. ");

        for (QLabel* label : {player_label_[player], player_score_label_[player],
                              combat_instructions_label_[player]})
            on_click(label, [this] { beep_when_sound_on(); });
    }

    skip_problem_command_ = new QPushButton("Skip Problem", area);
    skip_problem_command_->setObjectName("skip_problem_command");
    skip_problem_command_->resize(92, 28);
    skip_problem_command_->hide();
    connect(skip_problem_command_, &QPushButton::clicked, this, &license::skip_problem);
}

void license::place_controls()
{
    correct_plate_label_->move(200, 20);
    for (int player = 0; player < 2; ++player) {
        player_label_[player]->move(player_left[player], player_label_top);
        player_score_label_[player]->move(player_left[player], player_score_top);
        combat_instructions_label_[player]->move(combat_instructions_left,
                                                 combat_instructions_top[player]);
        // The border's outline runs 4 pixels above the name and as far below
        // the score; its 10-pixel line is centred on that outline.
        const QRect outline(player_left[player], player_label_top - 4, player_label_size.width(),
                            player_score_top + player_label_size.height() + 4 -
                                (player_label_top - 4));
        player_border_shape_[player]->setGeometry(outline.adjusted(-5, -5, 5, 5));
    }
    skip_problem_command_->move(270, 351);
}

// --- Posing a problem ---------------------------------------------------------------

void license::hide_answer_displays()
{
    for (int k = 0; k < 4; ++k) {
        plate_picture_[k]->move(plate_home[k]);
        Line1_[k]->hide();
        Line2_[k]->hide();
    }
    no_solution_command_->move(no_solution_place);
    if (level_has_no_solution_button(level_)) {
        no_solution_command_->setEnabled(!combat());
        no_solution_command_->show();
    }
    correct_plate_label_->hide();
    formula_label_->hide();
    for (QLabel* line : correct_answer_explanation_)
        line->hide();
    hide_combat_labels();
    for (ShapeWidget* border : player_border_shape_)
        border->hide();
    combat_round_.start_problem();
    show_eligibility();
    skip_problem_command_->hide();
}

void license::make_problem()
{
    const FourPlateProblem problem = make_four_plate_problem(platform().random, level_);
    plate_numbers_ = problem.plate_numbers;
    correct_plate_ = problem.correct_plate;
    no_solution_problem_ = problem.no_solution_problem;
    formula_lines_ = problem.explanation_lines;
    for (int line = 0; line < 3; ++line)
        set_caption(correct_answer_explanation_[line], formula_lines_[line]);
    correct_answer_explanation_[2]->adjustSize();
    set_auto_caption(formula_label_, problem.hint_line);

    for (int i = 0; i < 8; ++i)
        set_caption(plate_number_label_[i], plain_number(plate_numbers_[i]));
    for (QLabel* plate : plate_picture_)
        plate->show();
    instruction_label_->hide();
    set_plates_answerable(false);
}

void license::show_problem()
{
    if (!combat()) {
        set_auto_caption(instruction_label_, four_plate_instruction(level_));
        instruction_label_->show();
    }
    // Level 2 shows its hint with the plates; the others after the delay.
    if (level_ <= 2)
        formula_label_->show();
    if (combat()) {
        for (Player player : {Player::q, Player::p}) {
            show_player_labels(player, true);
            combat_instructions_label(player)->show();
        }
        skip_problem_command_->show();
        skip_problem_command_->raise();
    } else {
        set_plates_answerable(true);
    }
}

// --- Answering ------------------------------------------------------------------------

void license::set_plates_answerable(bool answerable)
{
    for (int k = 0; k < 4; ++k) {
        answerable_[k] = answerable;
        plate_picture_[k]->setCursor(answerable ? hand_pointer() : QCursor(Qt::ForbiddenCursor));
    }
}

void license::hide_plates()
{
    for (QLabel* plate : plate_picture_)
        plate->hide();
}

void license::show_plate_at_reveal_place(int plate)
{
    plate_picture_[plate]->move(reveal_place);
    plate_picture_[plate]->show();
}

void license::answer_plate(int plate)
{
    if (!answerable_[plate]) {
        beep_when_sound_on();
        return;
    }
    instruction_label_->hide();
    formula_label_->hide();
    no_solution_command_->hide();
    host().play_when_sound_on(SoundCue::click);
    set_plates_answerable(false);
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
        show_plate_at_reveal_place(correct_plate_);
    }
    show_combat_step(combat_round_.answer(no_solution_problem_ ? CombatRound::Answer::right_no_solution
                                                               : CombatRound::Answer::right_plate,
                                          platform().clock.elapsed_seconds()));
    formula_label_->hide();
    set_auto_caption(instruction_label_, next_problem_request);
    for (int k = 0; k < 4; ++k) {
        if (no_solution_problem_ || k != correct_plate_)
            plate_picture_[k]->hide();
    }
    answer_right();
}

void license::answer_no_solution()
{
    instruction_label_->hide();
    formula_label_->hide();
    no_solution_command_->hide();
    set_plates_answerable(false);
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
    if (plate >= 0) {
        Line1_[plate]->show();
        Line2_[plate]->show();
    }
    if (combat())
        return;
    hide_plates();
    if (plate >= 0)
        show_plate_at_reveal_place(plate);
}

// "There is no solution." in the first formula line, which keeps its width
// across the window: the next problem's first formula is centred there too.
void license::show_no_solution_line()
{
    set_caption(correct_answer_explanation_[0], no_solution_text);
    correct_answer_explanation_[0]->show();
}

// "The Correct License Plate." over the correct plate and its formulas, or
// "There is no solution."; the plate can no longer be answered.
void license::show_reveal_display()
{
    hide_plates();
    set_plates_answerable(false);
    if (no_solution_problem_) {
        show_no_solution_line();
    } else {
        correct_plate_label_->show();
        Line1_[correct_plate_]->hide();
        Line2_[correct_plate_]->hide();
        show_plate_at_reveal_place(correct_plate_);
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
    for (Player player : {Player::q, Player::p}) {
        QLabel* instructions = combat_instructions_label(player);
        if (instructions->isHidden())
            continue;
        instructions->hide();
        player_border_shape_[index(player)]->hide();
        show_player_labels(player, false);
    }
    combat_round_.skip();
    no_solution_command_->hide();
    show_reveal_display();
    set_auto_caption(instruction_label_, next_problem_request);
}

// --- Timer2: the banners, the reveal and the Combat clocks --------------------------

void license::wrong_banner_tick()
{
    // Nobody buzzes in while the wrong banner shows.
    hide_combat_labels();
    for (ShapeWidget* border : player_border_shape_)
        border->hide();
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
        show_player_labels(Player::q, false);
        show_player_labels(Player::p, false);
        for (ShapeWidget* border : player_border_shape_)
            border->hide();
    }
    // The clocks belong to Combat; outside it the status bar's third slot
    // carries the average score and is left alone. While a steal is offered
    // the tick ends with its clock.
    const bool steal_running = combat_round_.steal_running();
    if (steal_running || combat())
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
    hide_combat_labels();
    for (ShapeWidget* border : player_border_shape_)
        border->hide();
    skip_problem_command_->hide();
    if (!combat())
        return;
    // The winner's greeting ends with a blank.
    greet_on_board("Well Done, " + player_name_of(index(combat_round_.winner())) + "!!! ");
}

// --- Combat -----------------------------------------------------------------------------

QLabel* license::combat_instructions_label(Player player) const
{
    return combat_instructions_label_[index(player)];
}

void license::show_player_labels(Player player, bool shown)
{
    player_label_[index(player)]->setVisible(shown);
    player_score_label_[index(player)]->setVisible(shown);
}

void license::hide_combat_labels()
{
    for (Player player : {Player::q, Player::p}) {
        show_player_labels(player, false);
        combat_instructions_label(player)->hide();
    }
}

void license::show_eligibility()
{
    for (Player player : {Player::q, Player::p}) {
        const QColor& background = combat_round_.eligible(player) ? colours::black : colours::light_grey;
        paint_background(player_label_[index(player)], background);
        paint_background(player_score_label_[index(player)], background);
    }
}

void license::show_player_score(Player player)
{
    const int score = combat_round_.player_score(player);
    set_caption(player_score_label_[index(player)], "Score " + plain_number(score));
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
    const std::optional<Player> player = player_of_text(event->text());
    if (!player)
        return false;
    // A key held down counts once; its repeats are taken and dropped in
    // Combat, and outside it the keys are the controls' own.
    if (!keys_[index(*player)].press(event->timestamp(), event->isAutoRepeat()))
        return combat();
    if (!combat())
        return false;
    show_combat_step(combat_round_.buzz_in(*player, platform().clock.elapsed_seconds()));
    return true;
}

void license::key_released(QKeyEvent* event)
{
    // A release may carry no text, or a control character with Ctrl held;
    // its key tells the player then.
    std::optional<Player> player = player_of_text(event->text());
    if (!player && event->key() == Qt::Key_Q)
        player = Player::q;
    if (!player && event->key() == Qt::Key_P)
        player = Player::p;
    if (!player)
        return;
    keys_[index(*player)].release(event->timestamp(), event->isAutoRepeat());
}

// Keys let go while another program has the focus are never seen here: every
// key counts as let go when the window loses the focus. A key still held when
// the focus comes back only repeats, and its repeats do not count.
void license::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        for (HeldKey& key : keys_)
            key.let_go();
    }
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
    player_border_shape_[index(player)]->show();
    show_eligibility();
    set_auto_caption(instruction_label_,
                     player_name_of(index(player)) + " please click on the correct answer.");
    instruction_label_->show();
    combat_instructions_label(Player::q)->hide();
    combat_instructions_label(Player::p)->hide();
    set_plates_answerable(true);
}

// The player who failed loses the point, the border and the plates.
void license::show_failure(Player player)
{
    show_player_score(player);
    player_border_shape_[index(player)]->hide();
    set_plates_answerable(false);
    show_eligibility();
    skip_problem_command_->hide();
}

void license::offer_steal(Player player, CombatRound::Failure cause)
{
    if (cause == CombatRound::Failure::timeout)
        set_auto_caption(instruction_label_, "Sorry, " +
                                                 player_name_of(index(CombatRound::rival_of(player))) +
                                                 ", you took too long to answer.");
    skip_problem_command_->show();
    skip_problem_command_->raise();
    if (level_has_no_solution_button(level_) && cause != CombatRound::Failure::wrong_no_solution) {
        no_solution_command_->setEnabled(false);
        no_solution_command_->show();
    }
    combat_instructions_label(player)->show();
}

// The second wrong answer on a problem: the correct plate stays beside the
// crossed one until the wrong banner's reveal. On a problem without a
// solution no plate is the answer, so only the crossed plate stays.
void license::keep_correct_plate(int clicked_plate)
{
    show_player_labels(Player::q, false);
    show_player_labels(Player::p, false);
    beep_when_sound_on();
    set_auto_caption(instruction_label_, next_problem_request);
    show_start_button(StartCaption::next_problem);
    for (int k = 0; k < 4; ++k) {
        const bool stays = k == clicked_plate || (k == correct_plate_ && !no_solution_problem_);
        plate_picture_[k]->setVisible(stays);
    }
}

// The second timeout, or a steal that nobody claimed: the answer shows at
// once, without a banner.
void license::settle_at_once()
{
    show_player_labels(Player::q, false);
    show_player_labels(Player::p, false);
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
        show_player_labels(player, true);
        if (combat_round_.eligible(player))
            combat_instructions_label(player)->show();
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
    for (Player player : {Player::q, Player::p}) {
        if (combat_instructions_label(player)->isHidden())
            continue;
        combat_instructions_label(player)->hide();
        player_border_shape_[index(player)]->hide();
    }
    settle_at_once();
}
