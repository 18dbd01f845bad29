#include "shell/wav_sound_player.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

#include "assets/wav_format.h"

// One play of a cue: a sink of its own, so a stream of its own on the sound
// server, from the moment the cue is asked for until the server has played its
// last sample or a new cue cuts it off. It deletes itself when it stops.
//
// The samples are handed over up to two seconds ahead of what is heard (a
// whole cue, as a rule, the moment it starts), so a window thread kept busy
// for a while cannot make a cue stutter; after them comes a buffer of silence,
// which also starts a cue too short to fill the server's first buffer.
class CueStream final : public QObject {
    static constexpr qint64 ahead_us = 2'000'000;
    static constexpr int feeding_ms = 250;

public:
    CueStream(const QAudioDevice& device, const CueSound& sound, QObject* parent)
        : QObject(parent), sink_(new QAudioSink(device, sound.format, this)), samples_(sound.samples)
    {
        connect(sink_, &QAudioSink::stateChanged, this, &CueStream::state_changed);
        connect(&feeding_, &QTimer::timeout, this, &CueStream::feed);
    }

    void start()
    {
        to_server_ = sink_->start();
        if (!to_server_ || sink_->state() == QAudio::StoppedState) {
            deleteLater(); // the device would not open a stream
            return;
        }
        since_start_.start();
        feed();
        if (!all_handed_over_)
            feeding_.start(feeding_ms);
    }

    void cut_off() { sink_->stop(); }

private:
    void feed()
    {
        const QAudioFormat format = sink_->format();
        const qint64 due = std::min<qint64>(
            samples_.size(), format.bytesForDuration(since_start_.nsecsElapsed() / 1000 + ahead_us));
        if (due > handed_over_) {
            const qint64 taken = to_server_->write(samples_.constData() + handed_over_, due - handed_over_);
            if (taken > 0)
                handed_over_ += taken;
        }
        if (handed_over_ < samples_.size())
            return;
        const char silence = format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : '\0';
        to_server_->write(QByteArray(qsizetype(sink_->bufferSize()), silence));
        all_handed_over_ = true;
        feeding_.stop();
    }

    void state_changed(QAudio::State state)
    {
        switch (state) {
        case QAudio::IdleState:
            // Idle once everything handed over has gone out of the stream:
            // the device may still hold up to about a buffer of it, which
            // closing the stream now would drop, so it stays open (playing
            // silence) until that has been heard.
            if (all_handed_over_ && !draining_) {
                draining_ = true;
                const auto buffered_ms = int(sink_->format().durationForBytes(int(sink_->bufferSize())) / 1000);
                QTimer::singleShot(2 * buffered_ms + 100, sink_, &QAudioSink::stop);
            }
            break;
        case QAudio::StoppedState:
            deleteLater();
            break;
        case QAudio::ActiveState:
        case QAudio::SuspendedState:
            break;
        }
    }

    QAudioSink* sink_;
    QIODevice* to_server_ = nullptr;
    QByteArray samples_;
    QElapsedTimer since_start_;
    QTimer feeding_;
    qint64 handed_over_ = 0;
    bool all_handed_over_ = false;
    bool draining_ = false;
};

namespace {

// A cue is a second or two; the player holds a whole file in memory, so a
// file larger than this is not taken for one.
constexpr qint64 largest_cue_bytes = 32 << 20;

std::optional<CueSound> load_cue(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > largest_cue_bytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode_cue(file.readAll());
}

// 24-bit samples have no format of their own on the device: each becomes the
// top three bytes of a 32-bit one.
QByteArray widen_24_to_32_bits(const QByteArray& samples)
{
    QByteArray wide(samples.size() / 3 * 4, '\0');
    for (qsizetype from = 0, to = 0; from + 2 < samples.size(); from += 3, to += 4) {
        wide[to + 1] = samples[from];
        wide[to + 2] = samples[from + 1];
        wide[to + 3] = samples[from + 2];
    }
    return wide;
}

// Without an audio device the multimedia module says so, and PulseAudio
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

std::optional<CueSound> decode_cue(const QByteArray& wav_file)
{
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(wav_file.constData()),
                                 std::size_t(wav_file.size()));
    const auto info = read_wav_info(bytes);
    if (!info)
        return std::nullopt;
    const qsizetype frame_bytes = qsizetype(info->channels) * info->bits_per_sample / 8;
    const qsizetype frames = qsizetype(info->data_size) / frame_bytes;
    if (frames == 0)
        return std::nullopt;

    CueSound sound;
    sound.samples = wav_file.mid(info->data_offset, frames * frame_bytes);
    sound.format.setSampleRate(info->sample_rate);
    sound.format.setChannelCount(info->channels);
    switch (info->bits_per_sample) {
    case 8: sound.format.setSampleFormat(QAudioFormat::UInt8); break;
    case 16: sound.format.setSampleFormat(QAudioFormat::Int16); break;
    case 24:
        sound.samples = widen_24_to_32_bits(sound.samples);
        sound.format.setSampleFormat(QAudioFormat::Int32);
        break;
    case 32: sound.format.setSampleFormat(QAudioFormat::Int32); break;
    default: return std::nullopt;
    }
    return sound;
}

QUrl built_in_cue_source(SoundCue cue)
{
    return QUrl(QStringLiteral("qrc:/sounds/%1").arg(QLatin1String(cue_file_name(cue))));
}

WavSoundPlayer::Cue WavSoundPlayer::find_cue(SoundCue cue, const QDir& working_directory)
{
    const QString path = working_directory.absoluteFilePath(QLatin1String(cue_file_name(cue)));
    if (auto sound = load_cue(path))
        return {QUrl::fromLocalFile(path), *std::move(sound)};
    // The built-in copy is always there; were it not, the cue would beep.
    const QUrl built_in = built_in_cue_source(cue);
    return {built_in, load_cue(QLatin1Char(':') + built_in.path()).value_or(CueSound{})};
}

QUrl cue_source(SoundCue cue, const QDir& working_directory)
{
    return WavSoundPlayer::find_cue(cue, working_directory).source;
}

WavSoundPlayer::WavSoundPlayer(const QDir& working_directory, QObject* parent) : QObject(parent)
{
    install_audio_warning_filter();
    for (std::size_t i = 0; i < cues_.size(); ++i)
        cues_[i] = find_cue(all_sound_cues[i], working_directory);
    // Connects to the sound server now, so the first cue is not late.
    QMediaDevices::defaultAudioOutput();
}

WavSoundPlayer::~WavSoundPlayer() = default;

void WavSoundPlayer::play(SoundCue cue)
{
    if (sounding_)
        sounding_->cut_off();
    const Cue& slot = cues_[index_of(cue)];
    if (slot.sound.samples.isEmpty()) {
        QApplication::beep();
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return; // no sound device: the game plays on silently
    sounding_ = new CueStream(device, slot.sound, this);
    sounding_->start();
}

QUrl WavSoundPlayer::current_source(SoundCue cue) const
{
    return cues_[index_of(cue)].source;
}
