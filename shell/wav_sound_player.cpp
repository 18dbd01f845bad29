#include "shell/wav_sound_player.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <span>

#include "assets/wav_format.h"

namespace {

// A cue is a second or two; QSoundEffect holds a whole file in memory, so a
// file larger than this is not taken for one.
constexpr qint64 largest_cue_bytes = 32 << 20;

bool is_playable_wav(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > largest_cue_bytes || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(content.constData()),
                                 std::size_t(content.size()));
    return read_wav_info(bytes).has_value();
}

// Without an audio device every QSoundEffect says so, and PulseAudio
// complains as well. A game without sound plays on silently; the player
// has nothing to do about these, so they are not shown at all.
QtMessageHandler next_handler = nullptr;

bool is_missing_audio_warning(const QString& message)
{
    return message.contains(QLatin1String("No audio device detected")) ||
           message.contains(QLatin1String("pa_context_connect"));
}

void quiet_audio_warnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && is_missing_audio_warning(message))
        return;
    if (next_handler)
        next_handler(type, context, message);
    else
        qt_message_output(type, context, message);
}

// Installed in front of whatever handler is in place, once per change of it.
void install_audio_warning_filter()
{
    const QtMessageHandler previous = qInstallMessageHandler(quiet_audio_warnings);
    if (previous != quiet_audio_warnings)
        next_handler = previous;
}

std::size_t index_of(SoundCue cue)
{
    return std::size_t(std::find(std::begin(all_sound_cues), std::end(all_sound_cues), cue) -
                       std::begin(all_sound_cues));
}

} // namespace

QUrl built_in_cue_source(SoundCue cue)
{
    return QUrl(QStringLiteral("qrc:/sounds/%1").arg(QLatin1String(cue_file_name(cue))));
}

QUrl cue_source(SoundCue cue, const QDir& working_directory)
{
    const QString path = working_directory.absoluteFilePath(QLatin1String(cue_file_name(cue)));
    if (is_playable_wav(path))
        return QUrl::fromLocalFile(path);
    return built_in_cue_source(cue);
}

WavSoundPlayer::WavSoundPlayer(const QDir& working_directory, QObject* parent) : QObject(parent)
{
    install_audio_warning_filter();
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        Effect& slot = effects_[i];
        slot.cue = all_sound_cues[i];
        slot.effect = new QSoundEffect(this);
        const QUrl source = cue_source(slot.cue, working_directory);
        slot.built_in = source == built_in_cue_source(slot.cue);
        connect(slot.effect, &QSoundEffect::statusChanged, this, [this, &slot] { status_changed(slot); });
        slot.effect->setSource(source);
    }
}

WavSoundPlayer::~WavSoundPlayer() = default;

void WavSoundPlayer::play(SoundCue cue)
{
    Effect& slot = effects_[index_of(cue)];
    if (playing_) {
        playing_->waiting_to_play = false;
        playing_->effect->stop();
    }
    playing_ = &slot;
    switch (slot.effect->status()) {
    case QSoundEffect::Ready:
        start(slot);
        break;
    case QSoundEffect::Null:
    case QSoundEffect::Loading:
        slot.waiting_to_play = true;
        break;
    case QSoundEffect::Error:
        slot.waiting_to_play = true;
        status_changed(slot);
        break;
    }
}

QUrl WavSoundPlayer::current_source(SoundCue cue) const
{
    return effects_[index_of(cue)].effect->source();
}

void WavSoundPlayer::start(Effect& slot)
{
    slot.waiting_to_play = false;
    slot.effect->play();
}

void WavSoundPlayer::status_changed(Effect& slot)
{
    switch (slot.effect->status()) {
    case QSoundEffect::Ready:
        if (slot.waiting_to_play && playing_ == &slot)
            start(slot);
        break;
    case QSoundEffect::Error:
        if (!slot.built_in) {
            // The working directory's file looked like a .wav but did not
            // decode: the game's own copy takes its place.
            slot.built_in = true;
            slot.effect->setSource(built_in_cue_source(slot.cue));
        } else if (slot.waiting_to_play) {
            slot.waiting_to_play = false;
            QApplication::beep();
        }
        break;
    case QSoundEffect::Null:
    case QSoundEffect::Loading:
        break;
    }
}
