#pragma once

// Start reading here. The shell owns the run: it holds the platform layer and
// the program state, and it is the one place that knows which screen is open.
// Exactly one of the sign-in, tutorial, game and score screens is open at a
// time. The screens know only the ScreenHost door the shell gives them; a
// screen that hands over asks it in one call, which sets the screen's
// leaving_screen flag, closes it and opens the next one, which starts afresh
// from the program state. The help, about and goodbye windows open over the
// current screen.
//
//   main.cpp -> Shell::start() -> splash -> sign-in -> tutorial or game screen
//            -> score summary -> game screen ... -> quit question -> goodbye

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "shell/platform.h"
#include "shell/program_state.h"
#include "shell/screen_host.h"

class Shell : public QObject, public ScreenHost {
    Q_OBJECT
public:
    Shell(Platform& platform, ProgramState& state);
    ~Shell() override;

    Platform& platform() override { return platform_; }
    ProgramState& state() override { return state_; }

    // Shows the splash, whose start-up prepares the program state.
    // False when the start-up decided the program should end at once.
    bool start();

    void open_sign_in();
    void open_tutorial();
    // The game screen for the current level: 1 level-1 screen, 2 to 7 the
    // four-plate screen, 8 to 11 the rearrange screen.
    void open_screen_for_level();
    void open_score_summary();

    // The door the screens are given (screen_host.h says what each does).
    void play_when_sound_on(SoundCue cue) override;
    void hand_over(QWidget& screen, bool& leaving_flag, NextScreen next) override;
    void hand_over(QWidget& screen, NextScreen next) override;
    bool confirm_quit() override;
    void show_goodbye_screen() override;
    bool allow_close(bool leaving_screen) override;
    void end_program() override;
    void show_help_topic(int topic) override;
    void show_about_screen() override;

    bool program_has_ended() const { return ended_; }

    QWidget* current_screen() const { return current_; }
    QWidget* goodbye_screen() const { return goodbye_; }
    QWidget* help_viewer() const { return help_viewer_; }
    QWidget* about_screen() const { return about_screen_; }

signals:
    void program_ended();

protected:
    // Enter and keypad Enter click the push button that has the keyboard
    // focus, on every screen, as Space does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(NextScreen next);
    void adopt(QWidget* screen);

    Platform& platform_;
    ProgramState& state_;
    QPointer<QWidget> current_;
    QPointer<QWidget> goodbye_;
    QPointer<QWidget> help_viewer_;
    QPointer<QWidget> about_screen_;
    bool ended_ = false;
    bool shutting_down_ = false;
};
