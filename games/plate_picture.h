#pragma once

#include <QPoint>

class QLabel;
class QWidget;

// A plate picture on a game screen, hidden until a problem shows it, named
// plate_picture(plate), with its first number at the left and its second at
// the right, named plate_number_label(2 x plate) and (2 x plate + 1).
QLabel* add_plate(QWidget* parent, int plate, QPoint place, QLabel*& first_number, QLabel*& second_number);
