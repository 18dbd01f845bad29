#include <QApplication>

#include "shell/desktop_platform.h"
#include "shell/game_fonts.h"
#include "shell/program_state.h"
#include "app/shell.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Digitroad");
    install_game_fonts();
    // The game ends only through its goodbye screen. Between two screens no
    // window may be up for a moment, and that must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);

    DesktopPlatform desktop;
    Platform platform = desktop.platform();
    ProgramState state;
    Shell shell(platform, state);
    if (!shell.start())
        return 0;
    return app.exec();
}
