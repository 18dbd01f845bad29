#include "games/license_level_8.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "games/answer_code.h"
#include "games/game_flow_rules.h"
#include "games/plate_picture.h"
#include "games/screen_text.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/number_forms.h"
#include "shell/platform.h"
#include "shell/program_state.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"

namespace {

// Where the shown plate stands while a problem runs.
const QPoint shown_plate_place(240, 25);
const QPoint banner_place(196, 200);


// Lines that run across the whole window with their text centred. Clicks
// pass through them to whatever lies beneath.
QLabel* add_centred_line(QWidget* area, const QString& name, const QFont& font,
                         const QColor& colour, int top, int height)
{
    QLabel* line = add_plain_label(area, name, font, colour);
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->setGeometry(0, top, area->width(), height);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->hide();
    return line;
}

// The answer boxes take any text, but a number is typed on one line: line
// breaks that come with pasted text are dropped.
class NoLineBreaks final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (!is_line_break(input[i]))
                continue;
            input.remove(i, 1);
            if (i < position)
                --position;
        }
        return Acceptable;
    }

private:
    static bool is_line_break(QChar c)
    {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x0085: // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            return true;
        default:
            return false;
        }
    }
};

// Characters as the player sees them typed, not UTF-16 units.
qsizetype character_count(const QString& text)
{
    return text.toUcs4().size();
}

} // namespace

license_level_8::license_level_8(ScreenHost& host)
    : GameScreen(host, {.menu_screen = MenuScreen::rearrange,
                        .wrong_answer_revealed = true})
{
    setObjectName("license_level_8");

    build_plates();
    build_answer_controls();
    build_texts();
    use_hint(formula_label_, true);

    // The shared part of the load ran in GameScreen's constructor: no problem
    // yet, an empty total, the Time Trial allowance, the greeting, the start
    // button's pressed look and the board's place; the buttons took the hand
    // pointer when they were made.
    finish_load(banner_place, banner_place);
}

void license_level_8::build_plates()
{
    // plate_picture(0) stands at the top, plate_picture(1) under the answer
    // plate, where the reveal shows it.
    const QPoint plate_place[] = {{twips(3570), twips(375)}, {twips(3555), twips(3720)}};
    for (int k = 0; k < 2; ++k)
        plate_picture_[k] = add_plate(client(), k, plate_place[k], plate_number_label_[2 * k], plate_number_label_[2 * k + 1]);
}

void license_level_8::build_answer_controls()
{
    QWidget* area = client();
    input_plate_picture_ =
        add_picture(area, "input_plate_picture", "license_plate", twips_rect(3570, 1635, 2370, 1185));
    input_plate_picture_->hide();

    const QFont box_font = layout_font("Arial", 20.25, true);
    const int box_left[] = {360, 1470};
    QLineEdit* boxes[2] = {};
    for (int side = 0; side < 2; ++side) {
        auto* box = new QLineEdit(input_plate_picture_);
        box->setObjectName(side == 0 ? "input_text_one" : "input_text_two");
        box->setFont(box_font);
        box->setGeometry(twips_rect(box_left[side], 285, 600, 600));
        box->setTextMargins(0, 0, 0, 0);
        box->setValidator(new NoLineBreaks(box));
        boxes[side] = box;
    }
    input_text_one_ = boxes[0];
    input_text_two_ = boxes[1];
    connect(input_text_one_, &QLineEdit::textChanged, this, &license_level_8::box_one_changed);
    connect(input_text_two_, &QLineEdit::textChanged, this, &license_level_8::box_two_changed);

    const QFont small_button_font = layout_font("Arial", 8.25);
    ok_command_ = add_button(area, "ok_command", "OK", small_button_font,
                             twips_rect(6360, 2370, 570, 390));
    reset_command_ = add_button(area, "reset_command", "Reset", small_button_font,
                                twips_rect(7095, 2370, 570, 390));
    no_solution_command_ = add_button(area, "no_solution_command", "No Solution",
                                      layout_font("Arial", 18, true),
                                      twips_rect(3660, 2940, 2250, 630));
    for (QPushButton* button : {ok_command_, reset_command_, no_solution_command_})
        button->hide();
    connect(ok_command_, &QPushButton::clicked, this, &license_level_8::answer_ok);
    connect(reset_command_, &QPushButton::clicked, this, &license_level_8::reset_boxes);
    connect(no_solution_command_, &QPushButton::clicked, this,
            &license_level_8::answer_no_solution);
}

void license_level_8::build_texts()
{
    QWidget* area = client();
    // The instruction stands over the shown plate, where the start button
    // sits between problems; the two never show together.
    instruction_label_ =
        add_centred_line(area, "instruction_label", layout_font("Arial", 9.75), colours::black, 5, 18);

    correct_plate_label_ = add_centred_line(area, "correct_plate_label",
                                            layout_font("Arial", 14.25, true), colours::red, twips(3270), 26);
    set_caption(correct_plate_label_, "The Correct License Plate.");

    // The hint shares its line with the top of the reveal's plate: an answer
    // hides the hint before any reveal.
    formula_label_ =
        add_centred_line(area, "formula_label", layout_font("Arial", 12, true), colours::red, twips(3720), 22);

    // The formulas stand under the reveal's plate.
    const QFont formula_font = layout_font("Arial", 15.75, true);
    const int formula_top = plate_picture_[1]->geometry().bottom() + 2;
    correct_answer_explanation_one_ = add_centred_line(area, "correct_answer_explanation_one",
                                                       formula_font, colours::black, formula_top, 25);
    correct_answer_explanation_two_ = add_centred_line(area, "correct_answer_explanation_two",
                                                       formula_font, colours::black, formula_top + 24, 25);
}

// --- Posing a problem ---------------------------------------------------------------

void license_level_8::hide_answer_displays()
{
    input_plate_picture_->setCursor(Qt::ArrowCursor);
    input_plate_picture_->hide();
    instruction_label_->hide();
    formula_label_->hide();
    plate_picture_[0]->move(shown_plate_place);
    input_text_one_->setReadOnly(false);
    input_text_two_->setReadOnly(false);
    for (QWidget* display : std::initializer_list<QWidget*>{correct_plate_label_, plate_picture_[1],
                                                           no_solution_command_,
                                                           correct_answer_explanation_one_,
                                                           correct_answer_explanation_two_})
        display->hide();
}

void license_level_8::draw_before_reseed()
{
    no_solution_problem_ = draw_rearrange_no_solution(platform().random, level());
}

void license_level_8::make_problem()
{
    problem_ = make_rearrange_problem(platform().random, level(), no_solution_problem_);
    const int numbers[] = {problem_.shown.first, problem_.shown.second, problem_.revealed.first,
                           problem_.revealed.second};
    for (int i = 0; i < 4; ++i)
        set_caption(plate_number_label_[i], problem_.solution_count() > 0 || i < 2
                                                ? plain_number(numbers[i])
                                                : std::string());
    plate_picture_[0]->show();
    set_caption(formula_label_, problem_.hint_line);
}

void license_level_8::show_problem()
{
    plate_picture_[0]->setCursor(Qt::ForbiddenCursor);
    ok_command_->show();
    reset_command_->show();
    set_caption(instruction_label_, rearrange_instruction(level()));
    instruction_label_->show();
    no_solution_command_->setVisible(rearrange_level_has_no_solution_button(level()));
    input_plate_picture_->show();
    for (QLineEdit* box : {input_text_one_, input_text_two_}) {
        box->setEnabled(true);
        box->clear();
    }
    input_text_one_->setFocus();
    answerable_ = true;
}

// --- Typing aids -----------------------------------------------------------------------

// Two characters are a whole number: the focus moves on to where the next
// thing is typed, so a player can type both numbers and press Enter.
void license_level_8::box_one_changed()
{
    if (character_count(input_text_one_->text()) == 2)
        input_text_two_->setFocus();
}

void license_level_8::box_two_changed()
{
    if (character_count(input_text_two_->text()) != 2)
        return;
    // A keyboard move like Tab, and drawn like one: the style frames the
    // focus only once the window has seen the keyboard move it, and without
    // the frame nothing shows that Enter now answers.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    ok_command_->setFocus(Qt::TabFocusReason);
}

void license_level_8::reset_boxes()
{
    input_text_one_->clear();
    input_text_two_->clear();
    input_text_one_->setFocus();
}

// --- Answering ------------------------------------------------------------------------

// The first steps of both answers: nothing more can be typed or pressed.
void license_level_8::stop_answering()
{
    answerable_ = false;
    // The focus leaves with the buttons rather than landing on an answer box,
    // which would select the answer just typed.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    for (QPushButton* button : {ok_command_, reset_command_, no_solution_command_})
        button->hide();
    formula_label_->hide();
    input_text_one_->setReadOnly(true);
    input_text_two_->setReadOnly(true);
    instruction_label_->hide();
}

void license_level_8::answer_ok()
{
    if (!answerable_)
        return;
    input_plate_picture_->setCursor(Qt::ForbiddenCursor);
    stop_answering();
    if (ok_answer_is_right(input_text_one_->text().toStdString(),
                           input_text_two_->text().toStdString(), problem_.solution_codes,
                           no_solution_problem_))
        answer_right();
    else
        charge_wrong_answer();
}

void license_level_8::answer_no_solution()
{
    if (!answerable_)
        return;
    stop_answering();
    if (no_solution_problem_)
        answer_right();
    else
        charge_wrong_answer();
}

void license_level_8::charge_wrong_answer()
{
    input_text_one_->setEnabled(false);
    input_text_two_->setEnabled(false);
    answer_wrong();
    // On this screen the average follows the penalty at once.
    show_average_score();
}

// --- The reveal, at the wrong banner's end -------------------------------------------

// reveal_correct_plate: the last working rearrangement on its plate with its
// formulas (two on levels 10 and 11), or "There is no solution." without a
// plate; then the problem closes.
void license_level_8::wrong_banner_ended()
{
    if (no_solution_problem_) {
        set_caption(correct_answer_explanation_one_, no_solution_caption);
        correct_answer_explanation_one_->show();
    } else {
        correct_plate_label_->show();
        plate_picture_[1]->show();
        set_caption(correct_answer_explanation_one_, problem_.solution_formula_one);
        correct_answer_explanation_one_->show();
        if (rearrange_level_wants_two_matches(level())) {
            set_caption(correct_answer_explanation_two_, problem_.solution_formula_two);
            correct_answer_explanation_two_->show();
        }
    }
    close_revealed_problem();
}
