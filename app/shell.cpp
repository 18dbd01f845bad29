#include "app/shell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include "games/license_explanation_form_2.h"
#include "games/license.h"
#include "games/license_level_8.h"
#include "games/license_level_two.h"
#include "scores/show_scores_form.h"
#include "shell/about_form.h"
#include "shell/definitions_form.h"
#include "shell/good_bye_form.h"
#include "shell/name_form.h"
#include "shell/screen_geometry.h"
#include "shell/startup_form.h"

namespace {

// Shows a window over the others, with the keyboard.
void bring_forward(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

Shell::Shell(Platform& platform, ProgramState& state) : platform_(platform), state_(state)
{
    qApp->installEventFilter(this);
}

bool Shell::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat())
        return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || button != button->window()->focusWidget() || !button->isEnabled() ||
        !button->isVisible())
        return false;
    button->click();
    return true;
}

Shell::~Shell()
{
    qApp->removeEventFilter(this);
    shutting_down_ = true;
    delete current_;
    delete goodbye_;
    delete help_viewer_;
    delete about_screen_;
}

bool Shell::start()
{
    // The splash's load is the start-up; it may end the program before any
    // window shows (the large-font question answered No).
    auto* splash = new startup_form(*this);
    if (!splash->load()) {
        delete splash;
        return false;
    }
    adopt(splash);
    return true;
}

void Shell::open_sign_in() { adopt(new name_form(*this)); }
void Shell::open_tutorial() { adopt(new license_explanation_form_2(*this)); }
void Shell::open_screen_for_level()
{
    if (state_.current_level == 1) {
        adopt(new license_level_two(*this));
        return;
    }
    if (state_.current_level <= 7) {
        adopt(new license(*this));
        return;
    }
    adopt(new license_level_8(*this));
}
void Shell::open_score_summary() { adopt(new show_scores_form(*this)); }

void Shell::hand_over(QWidget& screen, bool& leaving_flag, NextScreen next)
{
    // Set before the close, so the screen's own close handler sees it and
    // lets the screen go without the quit question.
    leaving_flag = true;
    hand_over(screen, next);
}

void Shell::hand_over(QWidget& screen, NextScreen next)
{
    // The screen closes before the next one opens: its timers stop and a
    // promotion wait ends first, and adopt() finds no screen still up.
    screen.close();
    open(next);
}

void Shell::open(NextScreen next)
{
    switch (next) {
    case NextScreen::sign_in: open_sign_in(); return;
    case NextScreen::tutorial: open_tutorial(); return;
    case NextScreen::screen_for_level: open_screen_for_level(); return;
    case NextScreen::score_summary: open_score_summary(); return;
    case NextScreen::goodbye: show_goodbye_screen(); return;
    }
}

void Shell::play_when_sound_on(SoundCue cue)
{
    if (state_.sound_on)
        platform_.sound.play(cue);
}

bool Shell::confirm_quit()
{
    return platform_.dialogs.ask_yes_no("Quit?", "Are You Sure You Want To Quit?",
                                        MessageIcon::question, false);
}

void Shell::show_goodbye_screen()
{
    if (!goodbye_) {
        goodbye_ = new Good_bye_form(*this);
        goodbye_->setAttribute(Qt::WA_DeleteOnClose);
    }
    bring_forward(goodbye_);
}

void Shell::show_help_topic(int topic)
{
    state_.help_topic = static_cast<std::int16_t>(topic);
    if (help_viewer_)
        help_viewer_->close();
    help_viewer_ = new definitions_form(*this);
    help_viewer_->setAttribute(Qt::WA_DeleteOnClose);
    bring_forward(help_viewer_);
}

void Shell::show_about_screen()
{
    if (!about_screen_) {
        about_screen_ = new about_form;
        about_screen_->setAttribute(Qt::WA_DeleteOnClose);
    }
    bring_forward(about_screen_);
}

void Shell::end_program()
{
    if (ended_)
        return;
    ended_ = true;
    emit program_ended();
    // exit() leaves the event loop without closing any window, so no screen's
    // close handler gets the chance to ask its question again. (quit() would
    // first try to close every window.)
    QCoreApplication::exit(0);
}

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
    // A screen closes itself before it hands over. Should one still be up,
    // it goes without its close handler, so two screens are never open.
    if (current_ && current_ != screen && current_->isVisible()) {
        current_->hide();
        current_->deleteLater();
    }
    screen->setAttribute(Qt::WA_DeleteOnClose);
    current_ = screen;
    // Whatever way a screen goes, the program never runs on without a window:
    // a screen that goes without a successor and without the goodbye window
    // in view ends the run.
    connect(screen, &QObject::destroyed, this, [this, screen] {
        const bool succeeded = current_ && current_.data() != screen;
        const bool saying_goodbye = goodbye_ && goodbye_->isVisible();
        if (!succeeded && !saying_goodbye && !shutting_down_)
            end_program();
    });
    screen->show();
}
