/*
 * Provides the desktop versions of the platform's clock, random source, beep and message boxes.
 * DesktopPlatform combines them with the wav sound player and the system printer. It owns every
 * service through unique_ptr, and platform() hands out a Platform of references to them. That
 * Platform is valid only while its DesktopPlatform lives.
 */
#include "shell/desktop_platform.h"

#include <QApplication>
#include <QMessageBox>

#include <chrono>
#include <ctime>
#include <random>

#include "shell/sound_cues.h"
#include "shell/wav_sound_player.h"
#include "shell/system_printer.h"

namespace {

class SteadyClock final : public Clock {
public:
    double elapsed_seconds() const override
    {
        using namespace std::chrono;
        // Seconds since this clock was made, taken from the steady clock, so changes to the
        // wall-clock time do not move it.
        return duration<double>(steady_clock::now() - origin_).count();
    }
    std::string today() const override
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[16];
        // Month, day and four-digit year joined by hyphens: ten characters plus the terminator fit
        // the 16-byte buffer.
        std::strftime(text, sizeof text, "%m-%d-%Y", &local);
        return text;
    }

private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

class ClockSeededRandom final : public RandomSource {
public:
    ClockSeededRandom() { reseed(); }
    // Values lie in [0, 1). The distribution is made fresh on each call, so all the state is in
    // engine_.
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    void reseed() override
    {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // The high half of the tick count is folded into the low half before the cast to the
        // 32-bit seed type. Counts that differ only above bit 31 still give different seeds.
        engine_.seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
    }

private:
    std::mt19937 engine_;
};

class SystemBeeper final : public Beeper {
public:
    void beep() override { QApplication::beep(); }
};

class MessageBoxDialogs final : public Dialogs {
public:
    bool ask_yes_no(std::string_view title, std::string_view text, MessageIcon icon,
                    bool yes_is_default) override
    {
        QMessageBox box(to_qt(icon), to_qt(title), message_text(text), QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        // The caller decides which answer Enter picks.
        box.setDefaultButton(yes_is_default ? QMessageBox::Yes : QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    void show_message(std::string_view title, std::string_view text, MessageIcon icon) override
    {
        QMessageBox box(to_qt(icon), to_qt(title), message_text(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

private:
    static QString to_qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
    // The game's messages break their lines with a bare carriage return, which
    // a Qt label does not take for a line break. Texts are plain: a player's
    // name with "<" in it must not turn the box into markup.
    static QString message_text(std::string_view text)
    {
        QString lines = to_qt(text);
        lines.replace("\r\n", "\n");
        // CR LF is replaced before lone CR; in the other order each CR LF would become two line
        // breaks.
        lines.replace('\r', '\n');
        return lines;
    }
    static QMessageBox::Icon to_qt(MessageIcon icon)
    {
        switch (icon) {
        case MessageIcon::question: return QMessageBox::Question;
        case MessageIcon::exclamation: return QMessageBox::Warning;
        case MessageIcon::information: return QMessageBox::Information;
        }
        // Reached only for a value outside the three named icons.
        return QMessageBox::NoIcon;
    }
};

} // namespace

DesktopPlatform::DesktopPlatform()
    : clock_(std::make_unique<SteadyClock>()),
      random_(std::make_unique<ClockSeededRandom>()),
      sound_(std::make_unique<WavSoundPlayer>()),
      beeper_(std::make_unique<SystemBeeper>()),
      dialogs_(std::make_unique<MessageBoxDialogs>()),
      printer_(std::make_unique<SystemPrinter>())
{
}

DesktopPlatform::~DesktopPlatform() = default;

Platform DesktopPlatform::platform()
{
    // Each member refers to an object owned by this DesktopPlatform, not to a copy.
    return {*clock_, *random_, *sound_, *beeper_, *dialogs_, *printer_};
}
