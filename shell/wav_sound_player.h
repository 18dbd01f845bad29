#pragma once

#include <QByteArray>
#include <QDir>
#include <QUrl>

#include <array>
#include <iterator>
#include <optional>

#include "shell/cue_sound.h"
#include "shell/platform.h"
#include "shell/pulse_cue_output.h"
#include "shell/sound_cues.h"

// The samples of a .wav file the player can play (8- to 32-bit integer PCM
// or 32-bit float, plain or WAVE_FORMAT_EXTENSIBLE, any rate and channel
// count); nothing for anything else.
std::optional<CueSound> decode_cue(const QByteArray& wav_file);

// Where a cue is played from: the working directory's file of the cue's name
// when it holds a .wav we can decode, otherwise the game's built-in copy.
QUrl cue_source(SoundCue cue, const QDir& working_directory);

// The built-in copy of a cue, compiled into the program.
QUrl built_in_cue_source(SoundCue cue);

// Plays the cues on the desktop's sound server. Every cue is read and decoded
// up front, so a cue starts at once and never blocks the window thread; the
// output plays it on a thread of its own and finds the server again when it
// comes back after going away. A new cue cuts off the one playing; a cue with
// nothing to play rings the system beep; without a sound server the game
// plays on silently.
class WavSoundPlayer final : public SoundPlayer {
public:
    explicit WavSoundPlayer(const QDir& working_directory = QDir::current());

    void play(SoundCue cue) override;

    // The source a cue plays from (after any fall back), for the tests.
    QUrl current_source(SoundCue cue) const;
    // Streams the player holds open on the sound server, for the tests.
    int streams_open() const;

    // A cue and where it comes from: the working directory's file of the
    // cue's name when it holds a .wav we can decode, otherwise the game's
    // built-in copy.
    struct Cue {
        QUrl source;
        CueSound sound;
    };
    static Cue find_cue(SoundCue cue, const QDir& working_directory);

private:
    std::array<Cue, std::size(all_sound_cues)> cues_;
    PulseCueOutput output_;
};
