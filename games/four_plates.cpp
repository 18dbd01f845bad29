/*
 * Builds and moves the four plates of the four-plate screen. Each plate is a label whose two red
 * lines are made as its children, so they move and hide with it. A click on a plate or on either
 * of its numbers passes that plate's index to the screen's callback. set_answerable only records
 * the flag and swaps the cursor; the screen decides what a click on an unanswerable plate means.
 */
#include "games/four_plates.h"

#include <QLabel>

#include "assets/pictures.h"
#include "games/plate_picture.h"
#include "games/screen_text.h"
#include "games/shape_widget.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/number_forms.h"

namespace {

// The plates are in index order: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
const QPoint home[] = {{136, 20}, {345, 20}, {136, 117}, {345, 117}};
const QPoint answer_place(240, 50);

} // namespace

FourPlates::FourPlates(QWidget* area, const std::function<void(int plate)>& clicked)
{
    for (int k = 0; k < 4; ++k) {
        QLabel* plate = add_plate(area, k, home[k], number_[2 * k], number_[2 * k + 1]);
        // k is captured by value, so each lambda reports its own plate rather than the loop's last
        // value.
        on_click(plate, [clicked, k] { clicked(k); });
        for (int i : {2 * k, 2 * k + 1})
            on_click(number_[i], [clicked, k] { clicked(k); });
        plate->setCursor(hand_pointer());
        picture_[k] = plate;

        cross_falling_[k] = new ShapeWidget(plate, QStringLiteral("Line1(%1)").arg(k),
                                            ShapeWidget::Kind::falling_line, colours::red, 3);
        cross_rising_[k] = new ShapeWidget(plate, QStringLiteral("Line2(%1)").arg(k),
                                           ShapeWidget::Kind::rising_line, colours::red, 3);
        for (ShapeWidget* line : {cross_falling_[k], cross_rising_[k]}) {
            // Each line covers the plate's whole rectangle, which makes the two lines run corner
            // to corner.
            line->setGeometry(plate->rect());
            line->hide();
        }
    }
}

void FourPlates::show_numbers(const std::array<int, 8>& numbers)
{
    for (int i = 0; i < 8; ++i)
        set_caption(number_[i], plain_number(numbers[i]));
}

void FourPlates::go_home()
{
    for (int k = 0; k < 4; ++k) {
        picture_[k]->move(home[k]);
        // The crosses are cleared here, so a plate crossed on the last problem starts the new one
        // clean.
        show_cross(k, false);
    }
}

void FourPlates::show_all()
{
    for (QLabel* plate : picture_)
        plate->show();
}

void FourPlates::hide_all()
{
    for (QLabel* plate : picture_)
        plate->hide();
}

void FourPlates::keep_only(int plate, int other_plate)
{
    // An argument of -1 matches no k, so keep_only(-1) hides every plate.
    for (int k = 0; k < 4; ++k)
        picture_[k]->setVisible(k == plate || k == other_plate);
}

void FourPlates::show_at_answer_place(int plate)
{
    // The other plates keep their places and visibility; the caller hides them, for example with
    // keep_only.
    picture_[plate]->move(answer_place);
    picture_[plate]->show();
}

void FourPlates::show_cross(int plate, bool shown)
{
    cross_falling_[plate]->setVisible(shown);
    cross_rising_[plate]->setVisible(shown);
}

void FourPlates::set_answerable(bool answerable)
{
    for (int k = 0; k < 4; ++k) {
        answerable_[k] = answerable;
        picture_[k]->setCursor(answerable ? hand_pointer() : QCursor(Qt::ForbiddenCursor));
    }
}
