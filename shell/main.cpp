/*
 * Starts Qt and the game's fonts, gives the shell the desktop services and shared state, and runs
 * events unless start() fails.
 */
#include <QApplication>

#include "shell/desktop_platform.h"
#include "shell/game_fonts.h"
#include "shell/program_state.h"
#include "shell/shell.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Digitroad");
    install_game_fonts();

    DesktopPlatform desktop;
    Platform platform = desktop.platform();
    ProgramState state;
    Shell shell(platform, state);
    if (!shell.start())
        return 0;
    return app.exec();
}
