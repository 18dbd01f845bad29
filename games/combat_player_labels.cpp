/*
 * Builds and toggles the widgets for the two Combat players. For each of Q and P there are a name
 * label, a score label, an instruction line and a green frame lying behind the name and score, all
 * created hidden on the given area. The constructor fills each array at index 0 with Q's widgets
 * and at index 1 with P's. The show and hide calls only change the visibility or background colour
 * of those widgets, and every label passes its clicks to the one callback given to the
 * constructor.
 */
#include "games/combat_player_labels.h"

#include <QLabel>

#include "games/screen_text.h"
#include "games/shape_widget.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/number_forms.h"

namespace {

const char* const player_letter[] = {"Q", "P"};

// Left edges of Q's and P's columns. The score row sits 36 pixels below the name row, and each of
// these labels is 96 x 28.
const int name_left[] = {140, 396};
constexpr int name_top = 208;
constexpr int score_top = name_top + 36;
const QSize name_size(96, 28);
const int instructions_top[] = {303, 327};
constexpr int instructions_left = 132;

QLabel* make_label(QWidget* parent, const QString& name, const QFont& font)
{
    QLabel* label = add_plain_label(parent, name, font, colours::yellow);
    paint_background(label, colours::black);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::ForbiddenCursor);
    label->hide();
    return label;
}

} // namespace

CombatPlayerLabels::CombatPlayerLabels(QWidget* area, const std::function<void()>& clicked)
{
    const char* const name_names[] = {"q_player_label", "p_player_label"};
    const char* const score_names[] = {"q_player_score_label", "p_player_score_label"};
    const char* const instruction_names[] = {"q_combat_instructions_label",
                                             "p_combat_instructions_label"};
    const char* const border_names[] = {"q_player_border_shape", "p_player_border_shape"};
    const QFont name_font = layout_font("Arial", 15.75, true);
    const QFont instructions_font = layout_font("Arial", 12, true);
    for (int player = 0; player < 2; ++player) {
        // The border lies beneath the labels it surrounds. Its outline runs 4
        // pixels above the name and as far below the score; its 10-pixel line
        // is centred on that outline.
        border_[player] =
            new ShapeWidget(area, border_names[player], ShapeWidget::Kind::frame, colours::green, 10);
        // For Q the outline is (140, 204, 96, 72), since 244 + 28 + 4 - 204 = 72. Widening it by 5
        // on every side gives (135, 199, 106, 82), so a 10-pixel line centred on the outline fits
        // inside the widget.
        const QRect outline(name_left[player], name_top - 4, name_size.width(),
                            score_top + name_size.height() + 4 - (name_top - 4));
        border_[player]->setGeometry(outline.adjusted(-5, -5, 5, 5));
        border_[player]->hide();

        name_[player] = make_label(area, name_names[player], name_font);
        // The label reads "Q Player", while player_name gives "Player Q".
        name_[player]->setText(QString::fromStdString(std::string(player_letter[player]) + " Player"));
        name_[player]->setGeometry({{name_left[player], name_top}, name_size});
        score_[player] = make_label(area, score_names[player], name_font);
        score_[player]->setGeometry({{name_left[player], score_top}, name_size});

        instructions_[player] = make_label(area, instruction_names[player], instructions_font);
        set_auto_caption(instructions_[player], std::string(player_letter[player]) +
                                                    " Player - if you see the answer, press the \"" +
                                                    player_letter[player] + "\" key. ");
        instructions_[player]->move(instructions_left, instructions_top[player]);

        for (QLabel* label : {name_[player], score_[player], instructions_[player]})
            on_click(label, clicked);
    }
}

std::string CombatPlayerLabels::player_name(Player player)
{
    return std::string("Player ") + player_letter[index(player)];
}

void CombatPlayerLabels::show_name_and_score(Player player, bool shown)
{
    name_[index(player)]->setVisible(shown);
    score_[index(player)]->setVisible(shown);
}

void CombatPlayerLabels::hide_names_and_scores()
{
    for (Player player : {Player::q, Player::p})
        show_name_and_score(player, false);
}

void CombatPlayerLabels::show_instructions(Player player)
{
    instructions_[index(player)]->show();
}

void CombatPlayerLabels::hide_instructions(Player player)
{
    instructions_[index(player)]->hide();
}

void CombatPlayerLabels::hide_waiting_players(bool names_too)
{
    for (Player player : {Player::q, Player::p}) {
        // Only a player whose instructions are still showing counts as waiting. That player loses
        // the instructions and frame, and also the name and score when names_too is set; a player
        // whose instructions are already hidden keeps everything.
        if (instructions_[index(player)]->isHidden())
            continue;
        hide_instructions(player);
        hide_border(player);
        if (names_too)
            show_name_and_score(player, false);
    }
}

void CombatPlayerLabels::show_border(Player player)
{
    border_[index(player)]->show();
}

void CombatPlayerLabels::hide_border(Player player)
{
    border_[index(player)]->hide();
}

void CombatPlayerLabels::hide_borders()
{
    for (Player player : {Player::q, Player::p})
        hide_border(player);
}

void CombatPlayerLabels::hide_all()
{
    hide_names_and_scores();
    hide_borders();
    for (Player player : {Player::q, Player::p})
        hide_instructions(player);
}

void CombatPlayerLabels::show_eligible(Player player, bool eligible)
{
    // An eligible player's name and score keep the black background; an ineligible player's are
    // shown on light grey.
    const QColor& background = eligible ? colours::black : colours::light_grey;
    paint_background(name_[index(player)], background);
    paint_background(score_[index(player)], background);
}

void CombatPlayerLabels::show_score(Player player, int score)
{
    // The caption is "Score " followed by plain_number's text for the value.
    set_caption(score_[index(player)], "Score " + plain_number(score));
}
