// main() of the tests that need a QApplication: headless unless told otherwise,
// and in a known locale so captions never depend on the machine.
#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include "shell/game_fonts.h"

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    // The game's own fonts, so screens measure in tests as they do in play.
    install_game_fonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
