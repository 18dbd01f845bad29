#pragma once

#include <memory>

#include "shell/platform.h"

// The real clock, generator, sound, beep, message boxes and printer.
class DesktopPlatform {
public:
    DesktopPlatform();
    ~DesktopPlatform();

    Platform platform();

private:
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<Beeper> beeper_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<Printer> printer_;
};
