#pragma once

// What a screen may ask of the program that runs it: everything it needs from
// outside itself, and no more. The shell implements it; the screens and their
// menu bar are given it, so no screen knows the shell, nor any other screen.

class QWidget;
enum class SoundCue;
struct Platform;
struct ProgramState;

// The screens a hand-over leads to. The goodbye window is not a screen of its
// own but opens over whatever is still up; a game screen's Exit still leaves
// through the same door.
enum class NextScreen {
    sign_in,
    tutorial,
    // The game screen for the current level (open_screen_for_level).
    screen_for_level,
    score_summary,
    goodbye,
};

class ScreenHost {
public:
    virtual Platform& platform() = 0;
    virtual ProgramState& state() = 0;

    // Plays the cue only while the player has the sound on. Some cues play
    // whatever the setting (a new problem, a right answer on some screens,
    // a promotion); those go to the sound player directly.
    virtual void play_when_sound_on(SoundCue cue) = 0;

    // The hand-over, in one step and in this order: the screen's flag is set
    // (so its own close handler lets it go without the quit question), the
    // screen closes, and only then does the next one open. The flag is the
    // screen's leaving_screen, or the tutorial's own "may close" flag.
    virtual void hand_over(QWidget& screen, bool& leaving_flag, NextScreen next) = 0;
    // The same for the splash, whose close is never refused.
    virtual void hand_over(QWidget& screen, NextScreen next) = 0;

    // "Are You Sure You Want To Quit?"; true only for Yes.
    virtual bool confirm_quit() = 0;
    // Opens the goodbye window in front of everything, or only raises it when
    // it is already up; whatever screen is open stays open behind it.
    virtual void show_goodbye_screen() = 0;
    // What a sign-in, game or score screen does when its window is being
    // closed: true when the close may go on.
    virtual bool allow_close(bool leaving_screen) = 0;
    // The one way the program ends: at once, without asking any open screen
    // whether it may close.
    virtual void end_program() = 0;

    // The Help menu's windows, which open beside the current screen and leave
    // its game running. A topic closes the help viewer if it is open and opens
    // it afresh, centred, on the topic; the about screen opens once and is
    // only raised when asked for again.
    virtual void show_help_topic(int topic) = 0;
    virtual void show_about_screen() = 0;

protected:
    // Not owned through this door.
    ~ScreenHost() = default;
};
