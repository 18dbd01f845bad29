/*
 * Tracks the single open screen through a QPointer, which drops to null when that screen closes
 * and deletes itself. start resets ProgramState to its defaults and opens sign-in, and each open_
 * method adopts a window holding a one-line label that names the screen. allow_close lets a screen
 * that is handing over close at once, and asks the quit question otherwise.
 */
#include "shell/shell.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/screen_geometry.h"

namespace {

// Stand-in for a screen that is still being built.
QWidget* placeholder(const QString& what)
{
    auto* window = new QWidget;
    window->setObjectName("placeholder");
    window->setWindowTitle(" Digitroad");
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(what + " is not built yet.", window));
    window->resize(400, 120);
    return window;
}

} // namespace

Shell::Shell(Platform& platform, ProgramState& state) : platform_(platform), state_(state) {}

Shell::~Shell()
{
    // Deleting a QPointer that has gone null does nothing, so a screen that has already closed is
    // not deleted a second time.
    delete current_;
    delete goodbye_;
}

bool Shell::start()
{
    state_.set_defaults();
    open_sign_in();
    return true;
}

void Shell::open_sign_in() { adopt(placeholder("The sign-in screen")); }
void Shell::open_tutorial() { adopt(placeholder("The tutorial")); }
void Shell::open_screen_for_level() { adopt(placeholder("The game screen")); }
void Shell::open_score_summary() { adopt(placeholder("The score summary")); }

bool Shell::confirm_quit()
{
    return platform_.dialogs.ask_yes_no("Quit?", "Are You Sure You Want To Quit?",
                                        MessageIcon::question, false);
}

void Shell::show_goodbye_screen() {}

bool Shell::allow_close(bool leaving_screen)
{
    if (leaving_screen)
        return true;
    if (!confirm_quit())
        return false;
    show_goodbye_screen();
    return true;
}

void Shell::adopt(QWidget* screen)
{
    // Closing the screen deletes it, and that deletion clears current_.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    current_ = screen;
    screen->show();
}
