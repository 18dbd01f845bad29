#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The game's pictures are SVG files compiled into the program. A screen asks
// for one by name ("license_plate", with or without ".svg") at the size it
// lays it out in; the picture is rendered once per size and device pixel
// ratio and cached, so painting code never re-renders SVG.

// A null pixmap for an unknown name (warned about once per name).
QPixmap picture(const QString& name, QSize size);

// The hand pointer of buttons and plates; its hot spot is the fingertip.
QCursor hand_pointer();

// The window icon, at the sizes window managers ask for.
QIcon app_icon();
