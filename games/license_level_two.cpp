#include "games/license_level_two.h"

#include <QLabel>
#include <QTextEdit>
#include <QPushButton>

#include "assets/pictures.h"
#include "games/game_flow_rules.h"
#include "games/matching_rules_text.h"
#include "games/plate_problems.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/number_forms.h"
#include "shell/platform.h"
#include "shell/program_state.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"
#include "shell/sound_cues.h"

namespace {

enum MatchButton { match_button = 0, no_match_button = 1 };

QLabel* make_text_label(QWidget* parent, const QString& name, const QFont& font,
                        const QColor& colour, QRect place)
{
    QLabel* label = add_plain_label(parent, name, font, colour);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

} // namespace

license_level_two::license_level_two(ScreenHost& host) : GameScreen(host, 37, time_trial_allowance(1), MenuScreen::level_one)
{
    setObjectName("license_level_two");
    QWidget* area = client();

    plate_picture_ = add_picture(area, "plate_picture(0)", "license_plate", {237, 18, 158, 79});
    plate_picture_->hide();
    const QFont plate_font = layout_font("Arial", 26.25, true);
    const int plate_number_left[] = {26, 101};
    const int plate_number_top[] = {19, 19};
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("plate_number_label(%1)").arg(i);
        QLabel* label = make_text_label(plate_picture_, name, plate_font, colours::yellow,
                                        {plate_number_left[i], plate_number_top[i], 42, 32});
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        plate_number_label_[i] = label;
    }

    const QFont button_font = layout_font("Arial", 14.25, true);
    const char* const button_captions[] = {"Match", " No Match"};
    const QRect button_places[] = {{184, 111, 113, 42}, {335, 112, 113, 42}};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(button_captions[i], area);
        button->setObjectName(QStringLiteral("match_command(%1)").arg(i));
        button->setFont(button_font);
        button->setGeometry(button_places[i]);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { answer(i); });
        match_command_[i] = button;
    }

    instructions_textbox_ = new QTextEdit(area);
    instructions_textbox_->setObjectName("instructions_textbox");
    instructions_textbox_->setFont(layout_font("Arial", 12));
    set_rules_text(instructions_textbox_, matching_rules_text);
    instructions_textbox_->resize(420, 191);
    instructions_textbox_->hide();

    explain_incorrect_answer_label_ =
        make_text_label(area, "explain_incorrect_answer_label", layout_font("Arial", 20.25, true),
                        colours::red, {0, 206, 633, 44});
    explain_incorrect_answer_label_->setText("There is no match.");
    explain_incorrect_answer_label_->hide();

    const QFont formula_font = layout_font("Arial", 15.75, true);
    const char* const formula_names[] = {"correct_answer_explanation_one",
                                         "correct_answer_explanation_two",
                                         "correct_answer_explanation_three"};
    const QRect formula_places[] = {{0, 242, 633, 33}, {1, 266, 633, 33}, {0, 291, 633, 33}};
    for (int i = 0; i < 3; ++i) {
        correct_answer_explanation_[i] = make_text_label(area, formula_names[i], formula_font,
                                                         colours::black, formula_places[i]);
        correct_answer_explanation_[i]->hide();
    }

    // The load, in its order (the shared part ran in GameScreen's constructor).
    instructions_textbox_->move(115, 173);
    centre_screen(this);
    ProgramState& s = state();
    if (s.combat_game)
        s.set_game_kind(GameKind::ten_problem);
    mark_menus();
    correct_image_->move(196, 164);
    incorrect_image_->move(196, 164);
    plate_picture_->setCursor(hand_pointer());
    for (QPushButton* button : match_command_)
        button->setCursor(hand_pointer());

    // The game-over board comes up in front of the plate's answer displays.
    chalk_board_->raise();
}

void license_level_two::hide_answer_displays()
{
    correct_image_->hide();
    incorrect_image_->hide();
    explain_incorrect_answer_label_->hide();
    for (QLabel* label : correct_answer_explanation_)
        label->hide();
}

void license_level_two::make_problem()
{
    OnePlateProblem problem = make_one_plate_problem(platform().random);
    plate_numbers_ = {problem.first, problem.second};
    plate_has_match_ = problem.plate_has_match;
    match_count_ = problem.matches.match_count;
    match_formulas_ = std::move(problem.matches.match_formulas);
    for (int i = 0; i < 2; ++i)
        plate_number_label_[i]->setText(QString::fromStdString(plain_number(plate_numbers_[i])));

    plate_picture_->show();
    // The first three formulas show under the plate once an answer asks for them.
    for (int i = 0; i < 3; ++i) {
        const bool has_formula = i < match_count_ && i < static_cast<int>(match_formulas_.size());
        set_caption(correct_answer_explanation_[i], has_formula ? match_formulas_[i] : "");
    }
}

void license_level_two::show_problem()
{
    plate_picture_->setCursor(Qt::ForbiddenCursor);
    for (QPushButton* button : match_command_) {
        button->setEnabled(true);
        button->show();
    }
    instructions_textbox_->show();
    answerable_ = true;
}

void license_level_two::show_explanations()
{
    for (QLabel* label : correct_answer_explanation_)
        label->show();
}

void license_level_two::answer(int index)
{
    if (!answerable_)
        return;
    answerable_ = false;
    for (QPushButton* button : match_command_)
        button->setEnabled(false);
    instructions_textbox_->hide();
    show_start_button(StartCaption::next_problem);

    const bool said_match = index == match_button;
    if (said_match == plate_has_match_) {
        // The right answer's fanfare plays even with the sound off.
        play_right_answer_sound(platform().sound);
        match_command_[said_match ? no_match_button : match_button]->hide();
        if (said_match)
            show_explanations();
        answer_pending_ = false;
        correct_image_->show();
        show_total_score();
        return;
    }

    for (QPushButton* button : match_command_)
        button->hide();
    charge_wrong_answer_points(-wrong_answer_penalty(1));
    show_wrong_answer_status();
    show_total_score();
    // answer_pending stays set: the shown "Next Problem" lets the next tick
    // credit the penalty.
    host().play_when_sound_on(SoundCue::wrong_answer);
    incorrect_image_->show();
    if (!said_match && plate_has_match_) {
        explain_incorrect_answer_label_->setText("There is a match.");
        show_explanations();
    } else {
        explain_incorrect_answer_label_->setText("There is no match.");
    }
    explain_incorrect_answer_label_->show();
}
