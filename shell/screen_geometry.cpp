/*
 * Moves a window so that its frame, title bar included, is centred on its screen, lifted by
 * twips(200), which is 13 pixels, unless placed centred.
 */
#include "shell/screen_geometry.h"

#include <QScreen>
#include <QWidget>

void centre_screen(QWidget* window, Placement placement)
{
    const QScreen* screen = window->screen();
    // A window not yet on a screen stays where it is.
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    const int lift = placement == Placement::lifted ? twips(200) : 0;
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2 - lift);
}
