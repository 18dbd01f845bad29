#include "shell/wav_sound_player.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <span>

#include "assets/wav_format.h"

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

// A stream that has played all it was given is fed zero bytes until it is
// closed, which PipeWire does for every format: for unsigned 8-bit samples
// that is not silence but a jump to the lowest value, a click. So 8-bit
// samples are played as 16-bit ones, whose silence is zero.
QByteArray widen_8_to_16_bits(const QByteArray& samples)
{
    QByteArray wide(samples.size() * 2, '\0');
    for (qsizetype i = 0; i < samples.size(); ++i)
        wide[2 * i + 1] = char(std::uint8_t(samples[i]) - 128);
    return wide;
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
    sound.sample_rate = info->sample_rate;
    sound.channels = info->channels;
    switch (info->bits_per_sample) {
    case 8:
        sound.samples = widen_8_to_16_bits(sound.samples);
        sound.encoding = SampleEncoding::signed_16;
        break;
    case 16: sound.encoding = SampleEncoding::signed_16; break;
    case 24: sound.encoding = SampleEncoding::signed_24; break;
    case 32: sound.encoding = info->format == wav_float ? SampleEncoding::float_32 : SampleEncoding::signed_32; break;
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

WavSoundPlayer::WavSoundPlayer(const QDir& working_directory)
    : output_(QApplication::applicationDisplayName().toStdString())
{
    for (SoundCue cue : all_sound_cues)
        cues_[cue_index(cue)] = find_cue(cue, working_directory);
}

void WavSoundPlayer::play(SoundCue cue)
{
    const Cue& slot = cues_[cue_index(cue)];
    if (slot.sound.samples.isEmpty()) {
        output_.play({}); // cuts off the one playing
        QApplication::beep();
        return;
    }
    output_.play(slot.sound);
}

QUrl WavSoundPlayer::current_source(SoundCue cue) const
{
    return cues_[cue_index(cue)].source;
}

int WavSoundPlayer::streams_open() const
{
    return output_.streams_open();
}
