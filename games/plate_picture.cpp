/*
 * Builds one hidden plate picture on a game screen with two yellow number labels as its children,
 * and hands both labels back through the reference arguments so the caller can write the plate's
 * numbers later.
 */
#include "games/plate_picture.h"

#include <QLabel>

#include "games/screen_text.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"

QLabel* add_plate(QWidget* parent, int plate, QPoint place, QLabel*& first_number, QLabel*& second_number)
{
    QLabel* picture = add_picture(parent, QStringLiteral("plate_picture(%1)").arg(plate), "license_plate",
                                  {place, QSize(158, 79)});
    picture->hide();
    const QFont number_font = layout_font("Arial", 26.25, true);
    const QPoint number_place[] = {{26, 19}, {100, 19}};
    // Pointers to the two reference arguments let one loop fill both out-parameters.
    QLabel** numbers[] = {&first_number, &second_number};
    for (int side = 0; side < 2; ++side) {
        // Names run 2 x plate + side, so plate 3 gets plate_number_label(6) at the left and (7) at
        // the right.
        QLabel* number = add_plain_label(picture, QStringLiteral("plate_number_label(%1)").arg(2 * plate + side),
                                         number_font, colours::yellow);
        number->setGeometry({number_place[side], QSize(42, 32)});
        *numbers[side] = number;
    }
    return picture;
}
