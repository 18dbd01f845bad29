#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <array>
#include <iterator>
#include <optional>

#include "shell/platform.h"
#include "shell/sound_cues.h"

// A cue's samples as the sound device takes them.
struct CueSound {
    QAudioFormat format;
    QByteArray samples;
};

// The samples of a .wav file the player can play (8- to 32-bit PCM, any rate
// and channel count); nothing for anything else.
std::optional<CueSound> decode_cue(const QByteArray& wav_file);

// Where a cue is played from: the working directory's file of the cue's name
// when it holds a .wav we can decode, otherwise the game's built-in copy.
QUrl cue_source(SoundCue cue, const QDir& working_directory);

// The built-in copy of a cue, compiled into the program.
QUrl built_in_cue_source(SoundCue cue);

class CueStream;

// Plays the cues on the default sound device. Every cue is read and decoded up
// front, so a cue starts at once and never blocks the window thread.
//
// Each play gets a stream of its own on the sound server, opened when the cue
// is asked for and closed only once the server has played the cue to its end:
// Qt 6.4 opens every further stream of one QSoundEffect (or QAudioSink) with a
// smaller buffer than the last, until after a few plays the stream no longer
// starts at all, and it closes a stream as soon as the last samples are handed
// over, dropping the tenth of a second the server still holds. A new cue cuts
// off the one playing; a cue with nothing to play rings the system beep.
class WavSoundPlayer final : public QObject, public SoundPlayer {
public:
    explicit WavSoundPlayer(const QDir& working_directory = QDir::current(),
                            QObject* parent = nullptr);
    ~WavSoundPlayer() override;

    void play(SoundCue cue) override;

    // The source a cue plays from (after any fall back), for the tests.
    QUrl current_source(SoundCue cue) const;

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
    QPointer<CueStream> sounding_;
};
