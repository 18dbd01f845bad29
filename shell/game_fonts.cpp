#include "shell/game_fonts.h"

#include <QApplication>
#include <QFont>

void install_game_fonts()
{
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Tinos"});
    QFont::insertSubstitutions("Comic Sans MS", {"Comic Neue"});
    // The classic dialog font of the old desktops; some captions still name it.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arimo"});
    QApplication::setFont(game_default_font());
    // Menus and message boxes are the desktop's own furniture, not part of the
    // designed layout: they keep a comfortable reading size.
    QFont furniture("Arial");
    furniture.setPointSizeF(9.0);
    for (const char* kind : {"QMenuBar", "QMenu", "QMessageBox"})
        QApplication::setFont(furniture, kind);
}

QFont game_default_font()
{
    // 7.5 points is 10 pixels at 96 dpi: Liberation Sans then gives the text
    // of the small-fonts check 66 pixels, where one point more gives 73 and
    // would make every standard desktop look like a large-font one.
    QFont font("Arial");
    font.setPointSizeF(7.5);
    return font;
}
