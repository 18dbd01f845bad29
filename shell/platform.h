#pragma once

// Everything a screen needs from the outside world comes through these small
// interfaces: the clock, the random generator, the sound player, the beep, the
// message boxes and the printer. main.cpp hands the desktop implementations to
// the shell; the tests hand in doubles that they drive and inspect, so a whole
// game can be played deterministically.
//
// This header stays free of Qt so that the rules (generators take a
// RandomSource) can use it too.

#include <string>
#include <string_view>
#include <vector>

enum class SoundCue;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin, from a clock that never goes
    // backwards, so a problem that runs over midnight is timed like any other.
    virtual double elapsed_seconds() const = 0;
    // Today's date as "MM-DD-YYYY".
    virtual std::string today() const = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next value in [0, 1).
    virtual double next() = 0;
    // Starts a fresh sequence from the clock (done before every problem).
    virtual void reseed() = 0;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the cue and returns at once; a new cue cuts off the one playing.
    virtual void play(SoundCue cue) = 0;
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

enum class MessageIcon { question, exclamation, information };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A Yes/No question; true only for Yes.
    virtual bool ask_yes_no(std::string_view title, std::string_view text, MessageIcon icon,
                            bool yes_is_default) = 0;
    // A message with a single OK button.
    virtual void show_message(std::string_view title, std::string_view text, MessageIcon icon) = 0;
};

enum class PrintOutcome { printed, no_printer, failed };

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::printed;
    std::string detail; // what went wrong, for the player
};

class Printer {
public:
    virtual ~Printer() = default;
    // Prints the title, an empty line and the lines, and ends the document.
    virtual PrintResult print_document(const std::string& title,
                                       const std::vector<std::string>& lines) = 0;
};

// The set handed to every screen.
struct Platform {
    Clock& clock;
    RandomSource& random;
    SoundPlayer& sound;
    Beeper& beeper;
    Dialogs& dialogs;
    Printer& printer;
};
