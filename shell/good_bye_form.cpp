/*
 * Builds the goodbye window: a fixed-size teal form whose white labels greet the player by first
 * name, with the goodbye_background picture painted across it and a silver Exit button. The button
 * and the window's close box both call host_.end_program(), so either way out of this window ends
 * the run.
 */
#include "shell/good_bye_form.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

#include "assets/pictures.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/program_state.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"

namespace {


} // namespace

Good_bye_form::Good_bye_form(ScreenHost& host, QWidget* parent)
    : QWidget(parent, fixed_window_flags), host_(host)
{
    setObjectName("Good_bye_form");
    // Two blanks in front, as this window has always had.
    setWindowTitle("  Digitroad");
    setWindowIcon(app_icon());
    setFixedSize(twips_size(9600, 5085));
    paint_background(this, colours::teal);

    const QFont words = form_font("Comic Sans MS", 14.25);
    // The name is read once, when the window is built; a later change to the state does not alter
    // the greeting.
    const QString first_name = QString::fromStdString(host_.state().player_first_name);
    add_label(this, "goodbye_label", "Goodbye, " + first_name + "!!!", words, Qt::white,
              twips_rect(600, 600, 0, 0));
    add_label(this, "enjoy_label", "Hope you enjoyed playing!", words, Qt::white,
              twips_rect(600, 1320, 0, 0));
    add_label(this, "Label1",
              "For more educational software, visit Quillbrook Software on the web at "
              "www.quillbrook.example", words,
              Qt::white, twips_rect(600, 2160, 8415, 870));
    add_label(this, "Label2", "We also feature educational contests for cash prizes.", words,
              Qt::white, twips_rect(600, 3360, 7215, 390));

    auto* exit_button = add_button(this, "CONTINUE_COMMAND", "Exit", form_font("Arial", 9.75),
                                   twips_rect(4320, 4080, 975, 375));
    // Only the Button colour of a copy of the button's palette changes; every other role keeps
    // what the button already had.
    QPalette palette = exit_button->palette();
    palette.setColor(QPalette::Button, colours::silver);
    exit_button->setPalette(palette);
    connect(exit_button, &QPushButton::clicked, this, [this] { host_.end_program(); });

    centre_screen(this, Placement::lifted);
}

void Good_bye_form::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), picture("goodbye_background", size()));
}

void Good_bye_form::closeEvent(QCloseEvent* event)
{
    // Accepting lets the window close as usual; end_program then ends the run just as the Exit
    // button does.
    event->accept();
    host_.end_program();
}
