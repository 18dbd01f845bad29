/*
 * Builds the level-one screen's widgets: one plate with two numbers, the "Match" and " No Match"
 * buttons, a rules text box, a red explanation label and three formula labels. The GameScreen
 * overrides run each problem through its steps. make_problem draws a plate and fills in its
 * numbers and formulas. show_problem enables the buttons and opens answering. answer takes one
 * click, judges it against plate_has_match_ and passes it to answer_right or answer_wrong.
 * hide_answer_displays clears the explanation and formulas between problems.
 */
#include "games/license_level_two.h"

#include <QLabel>
#include <QTextEdit>
#include <QPushButton>

#include "assets/pictures.h"
#include "games/game_flow_rules.h"
#include "games/plate_picture.h"
#include "games/screen_text.h"
#include "games/matching_rules_text.h"
#include "games/plate_problems.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/number_forms.h"
#include "shell/platform.h"

namespace {

// These values are the indices of match_command_ and of the captions and places below, so
// answer(i) reads 0 as "Match" and 1 as " No Match".
enum MatchButton { match_button = 0, no_match_button = 1 };

const QPoint banner_place(196, 164);

QLabel* make_text_label(QWidget* parent, const QString& name, const QFont& font,
                        const QColor& colour, QRect place)
{
    QLabel* label = add_plain_label(parent, name, font, colour);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

} // namespace

license_level_two::license_level_two(ScreenHost& host)
    : GameScreen(host, {.menu_screen = MenuScreen::level_one})
{
    setObjectName("license_level_two");
    QWidget* area = client();

    plate_picture_ = add_plate(area, 0, {237, 18}, plate_number_label_[0], plate_number_label_[1]);
    // This plate was drawn with its numbers at the top of their places, the
    // second a pixel further right than on the other screens' plates.
    for (QLabel* number : plate_number_label_)
        number->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    plate_number_label_[1]->move(101, 19);

    const QFont button_font = layout_font("Arial", 14.25, true);
    const char* const button_captions[] = {"Match", " No Match"};
    const QRect button_places[] = {{184, 111, 113, 42}, {335, 112, 113, 42}};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(button_captions[i], area);
        button->setObjectName(QStringLiteral("match_command(%1)").arg(i));
        button->setFont(button_font);
        button->setGeometry(button_places[i]);
        button->hide();
        // Each button captures its own index, which is the only way answer learns which one was
        // pressed.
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

    // The load (the shared part ran in GameScreen's constructor).
    instructions_textbox_->move(115, 173);
    plate_picture_->setCursor(hand_pointer());
    for (QPushButton* button : match_command_)
        button->setCursor(hand_pointer());
    // The same point is passed for both banner places.
    finish_load(banner_place, banner_place);
}

void license_level_two::hide_answer_displays()
{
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
        set_caption(plate_number_label_[i], plain_number(plate_numbers_[i]));

    plate_picture_->show();
    // The first three formulas show under the plate once an answer asks for them.
    for (int i = 0; i < 3; ++i) {
        // Both bounds are checked, so an unused label gets an empty caption. For example, a plate
        // with one formula blanks labels 1 and 2, so the last plate's formulas can never show
        // under this one.
        const bool has_formula = i < match_count_ && i < static_cast<int>(match_formulas_.size());
        set_caption(correct_answer_explanation_[i], has_formula ? match_formulas_[i] : "");
    }
}

void license_level_two::show_problem()
{
    // The plate's hand pointer from the constructor gives way to a forbidden cursor while the
    // buttons take the answer.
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
    // The flag stops a second click, and any call before show_problem, from judging the same
    // problem twice.
    if (!answerable_)
        return;
    answerable_ = false;
    for (QPushButton* button : match_command_)
        button->setEnabled(false);
    instructions_textbox_->hide();

    // Because of the enum, index 0 is a claim of a match and index 1 a claim of none.
    const bool said_match = index == match_button;
    if (said_match == plate_has_match_) {
        // On a right answer only the pressed button stays visible. Formulas show only for a right
        // "Match", since a plate without a match has none to show.
        match_command_[said_match ? no_match_button : match_button]->hide();
        if (said_match)
            show_explanations();
        answer_right();
        return;
    }

    // On a wrong answer both buttons go, and the red label explains instead.
    for (QPushButton* button : match_command_)
        button->hide();
    answer_wrong();
    // Only a wrong " No Match" on a matching plate shows the formulas that prove the match. The
    // text is set on every wrong answer because an earlier problem may have left the other wording
    // in place.
    if (!said_match && plate_has_match_) {
        explain_incorrect_answer_label_->setText("There is a match.");
        show_explanations();
    } else {
        explain_incorrect_answer_label_->setText("There is no match.");
    }
    explain_incorrect_answer_label_->show();
}
