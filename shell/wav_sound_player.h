#pragma once

#include <QDir>
#include <QObject>
#include <QUrl>

#include <array>
#include <iterator>

#include "shell/platform.h"
#include "shell/sound_cues.h"

class QSoundEffect;

// Where a cue is played from: the working directory's file of the cue's name
// when it holds a .wav we can decode, otherwise the game's built-in copy.
QUrl cue_source(SoundCue cue, const QDir& working_directory);

// The built-in copy of a cue, compiled into the program.
QUrl built_in_cue_source(SoundCue cue);

// Plays the cues with QSoundEffect, every effect loaded up front so the first
// cue is not late. A cue never blocks the window thread: a cue still loading
// starts when it is ready, a new cue cuts off the one playing, and a file that
// fails to load falls back to the built-in copy, then to the system beep.
class WavSoundPlayer final : public QObject, public SoundPlayer {
public:
    explicit WavSoundPlayer(const QDir& working_directory = QDir::current(),
                            QObject* parent = nullptr);
    ~WavSoundPlayer() override;

    void play(SoundCue cue) override;

    // The source a cue plays from now (after any fall back), for the tests.
    QUrl current_source(SoundCue cue) const;

private:
    struct Effect {
        QSoundEffect* effect = nullptr;
        SoundCue cue{};
        bool built_in = false;
        bool waiting_to_play = false;
    };

    void status_changed(Effect& slot);
    void start(Effect& slot);

    std::array<Effect, std::size(all_sound_cues)> effects_;
    Effect* playing_ = nullptr;
};
