#pragma once

// The QApplication of a test program: headless unless told otherwise, in a
// known locale so captions never depend on the machine, and with the game's
// own fonts so screens measure in tests as they do in play.

#include <QApplication>
#include <QLocale>

#include "shell/game_fonts.h"

namespace test_support {

class TestApplication {
public:
    TestApplication(int& argc, char** argv) : app_((headless_by_default(), argc), argv) { install_game_fonts(); }

private:
    static void headless_by_default()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QLocale::setDefault(QLocale::c());
    }

    QApplication app_;
};

} // namespace test_support
