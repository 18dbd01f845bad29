#pragma once

// Start reading here. The shell owns the run: it holds the platform layer and
// the program state, and it is the one place that knows which screen is open.
// Exactly one of the sign-in, tutorial, game and score screens is open at a
// time; a screen that hands over sets its leaving_screen flag, closes itself
// and asks the shell for the next one, which starts afresh from the program
// state. The help, about and goodbye windows open over the current screen.
//
//   main.cpp -> Shell::start() -> splash -> sign-in -> tutorial or game screen
//            -> score summary -> game screen ... -> quit question -> goodbye

#include <QObject>
#include <QPointer>

#include "shell/platform.h"
#include "shell/program_state.h"

#include <QWidget>

class Shell : public QObject {
    Q_OBJECT
public:
    Shell(Platform& platform, ProgramState& state);
    ~Shell() override;

    Platform& platform() { return platform_; }
    ProgramState& state() { return state_; }

    // Shows the splash, whose start-up prepares the program state.
    // False when the start-up decided the program should end at once.
    bool start();

    void open_sign_in();
    void open_tutorial();
    // The game screen for the current level: 1 level-1 screen, 2 to 7 the
    // four-plate screen, 8 to 11 the rearrange screen.
    void open_screen_for_level();
    void open_score_summary();

    // Plays the cue only while the player has the sound on. Some cues play
    // whatever the setting (a new problem, a right answer on some screens,
    // a promotion); those go to the sound player directly.
    void play_when_sound_on(SoundCue cue);

    // "Are You Sure You Want To Quit?"; true only for Yes.
    bool confirm_quit();
    // Opens the goodbye window in front of everything, or only raises it when
    // it is already up; whatever screen is open stays open behind it.
    void show_goodbye_screen();
    // The one way the program ends: at once, without asking any open screen
    // whether it may close.
    void end_program();
    bool program_has_ended() const { return ended_; }
    // What a sign-in, game or score screen does when its window is being
    // closed: true when the close may go on.
    bool allow_close(bool leaving_screen);

    // The Help menu's windows, which open beside the current screen and leave
    // its game running. A topic closes the help viewer if it is open and opens
    // it afresh, centred, on the topic; the about screen opens once and is
    // only raised when asked for again.
    void show_help_topic(int topic);
    void show_about_screen();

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
