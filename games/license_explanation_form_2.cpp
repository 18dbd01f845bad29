/*
 * Builds the tutorial window: a fixed-size form with the matching rules in a text box, a left
 * plate with a matching pair and its formula, a right plate with a non-matching pair, and a
 * "Play!" button. Each "more examples" click draws a fresh pair from the host's random source and
 * rewrites only that side's plate numbers, which are kept in plate_number_label_ by index. "Play!"
 * hands the form over to the host for the current level's screen, and closeEvent refuses every
 * close until playing_ reads true.
 */
#include "games/license_explanation_form_2.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTextEdit>
#include <QPushButton>

#include "assets/pictures.h"
#include "games/matching_rules_text.h"
#include "games/tutorial_examples.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/number_forms.h"
#include "shell/platform.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"
#include "shell/sound_cues.h"

namespace {


// Turns plain_number's std::string into the QString that the labels take.
QString plain(int n) { return QString::fromStdString(plain_number(n)); }

} // namespace

license_explanation_form_2::license_explanation_form_2(ScreenHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host)
{
    setObjectName("license_explanation_form_2");
    setWindowTitle(" Digitroad - Explanation");
    setWindowIcon(app_icon());
    // Sizes and places are given in twips and converted by twips_size and twips_rect; the fixed
    // size also keeps the form from being resized.
    setFixedSize(twips_size(9480, 6345));
    paint_background(this, colours::cyan);

    const QFont title = form_font("Arial", 15.75, true);
    const QFont button = form_font("Arial", 12, true);

    add_label(this, "Label1", "Welcome to Digitroad!", title, colours::red, twips_rect(1710, 45, 7290, 405),
              Qt::AlignHCenter | Qt::AlignTop);
    add_label(this, "Label3", "Can you find the License Plate with two matching numbers?",
              form_font("Arial", 12, true), colours::red, twips_rect(1665, 450, 7410, 405),
              Qt::AlignHCenter | Qt::AlignTop);
    add_label(this, "rules_label", "Matching Rules", title, colours::red, twips_rect(195, 825, 1815, 1035));

    auto* rules = new QTextEdit(this);
    rules->setObjectName("instructions_textbox");
    rules->setFont(form_font("Arial", 12));
    rules->setGeometry(twips_rect(2220, 825, 6300, 2865));
    set_rules_text(rules, matching_rules_text);
    // The forbidden cursor over the rules box, as over the plates, marks these areas as not for
    // clicking.
    rules->viewport()->setCursor(Qt::ForbiddenCursor);

    auto* play_command = add_button(this, "play_command", "Play!", form_font("Arial", 21.75, true),
                                    twips_rect(195, 2355, 1350, 660));

    add_label(this, "Label2", "Examples", title, colours::red, twips_rect(195, 3795, 2025, 435));
    add_label(this, "Label7", "(By clicking, you can see as many examples as you like.)",
              form_font("Arial", 9.75), colours::red, twips_rect(60, 4395, 2025, 735));

    add_label(this, "Label4", "Match!", title, colours::red, twips_rect(2280, 3795, 2370, 360),
              Qt::AlignHCenter | Qt::AlignTop);
    // Plate pictures are indexed 0 and 1; number labels 0 and 1 sit on the left plate and 2 and 3
    // on the right, each placed relative to its plate.
    QLabel* left_plate = add_plate(0, twips_rect(2280, 4200, 2370, 1185));
    // The design text of the first example: its formula line still has the
    // single blanks of the designer, not the sign blanks a click brings.
    add_plate_number(left_plate, 0, "31", twips_rect(390, 285, 630, 480));
    add_plate_number(left_plate, 1, "11", twips_rect(1545, 330, 630, 480));
    correct_answer_explanation_one_ =
        add_label(this, "correct_answer_explanation_one", "3 - 1 = 1 + 1", title, Qt::black,
                  twips_rect(2280, 5445, 2370, 345), Qt::AlignHCenter | Qt::AlignTop);
    // Without wrapping, the formula keeps to one line inside its fixed-width box.
    correct_answer_explanation_one_->setWordWrap(false);
    auto* example_command = add_button(this, "example_command", "Click for more examples.", button,
                                       twips_rect(1950, 5850, 3015, 390));

    add_label(this, "Label5", "No Match!", title, colours::red, twips_rect(6150, 3795, 2370, 375),
              Qt::AlignHCenter | Qt::AlignTop);
    QLabel* right_plate = add_plate(1, twips_rect(6150, 4200, 2370, 1185));
    // The right plate opens with the fixed non-matching pair; each later click replaces it.
    add_plate_number(right_plate, 2, plain(initial_non_matching_first), twips_rect(390, 285, 630, 480));
    add_plate_number(right_plate, 3, plain(initial_non_matching_second), twips_rect(1500, 300, 630, 480));
    add_label(this, "Label6", "There is no match.", title, Qt::black, twips_rect(5595, 5460, 3450, 345),
              Qt::AlignHCenter | Qt::AlignTop);
    auto* example_command_2 = add_button(this, "example_command_2", "Click for more examples.",
                                         button, twips_rect(5835, 5850, 3015, 405));

    add_hand_icon_image(this, twips_rect(0, 0, 480, 480));

    connect(example_command, &QPushButton::clicked, this,
            &license_explanation_form_2::show_matching_example);
    connect(example_command_2, &QPushButton::clicked, this,
            &license_explanation_form_2::show_non_matching_example);
    connect(play_command, &QPushButton::clicked, this, &license_explanation_form_2::play);

    // The form is centred with the lifted placement only after every control is in place.
    centre_screen(this, Placement::lifted);
}

QLabel* license_explanation_form_2::add_plate(int index, const QRect& place)
{
    QLabel* plate = add_picture(this, QString("plate_picture(%1)").arg(index), "license_plate", place);
    plate->setCursor(Qt::ForbiddenCursor);
    return plate;
}

QLabel* license_explanation_form_2::add_plate_number(QLabel* plate, int index, const QString& text,
                                                     const QRect& place)
{
    QLabel* label = add_label(plate, QString("plate_number_label(%1)").arg(index), text,
                              form_font("Arial", 26.25, true), colours::yellow, place);
    label->setWordWrap(false);
    // The label is stored so that the example handlers can rewrite it later; the index must be 0
    // to 3.
    plate_number_label_[index] = label;
    return label;
}

void license_explanation_form_2::closeEvent(QCloseEvent* event)
{
    // Until playing_ reads true, every close request is ignored and the window stays open.
    if (playing_)
        event->accept();
    else
        event->ignore();
}

void license_explanation_form_2::show_matching_example()
{
    host_.play_when_sound_on(SoundCue::click);
    const TutorialExample example = make_matching_example(host_.platform().random);
    // When no example was found, the plates keep their old numbers; the formula line below is set
    // from the example in either case.
    if (example.found) {
        plate_number_label_[0]->setText(plain(example.first));
        plate_number_label_[1]->setText(plain(example.second));
    }
    correct_answer_explanation_one_->setText(QString::fromStdString(example.formula));
}

void license_explanation_form_2::show_non_matching_example()
{
    host_.play_when_sound_on(SoundCue::click);
    // Only the two numbers change here, because "There is no match." is fixed text.
    const TutorialExample example = make_non_matching_example(host_.platform().random);
    if (example.found) {
        plate_number_label_[2]->setText(plain(example.first));
        plate_number_label_[3]->setText(plain(example.second));
    }
}

void license_explanation_form_2::play()
{
    host_.play_when_sound_on(SoundCue::click);
    // Nothing in this class sets playing_; it goes to hand_over along with the form, so that call
    // decides whether closeEvent will accept.
    host_.hand_over(*this, playing_, NextScreen::screen_for_level);
}
