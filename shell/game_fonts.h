#pragma once

class QFont;

// The game was laid out for Arial, Times New Roman and Comic Sans MS. On this
// desktop they resolve to the metric-compatible Liberation fonts and to Comic
// Neue; the substitutions make that hold even where fontconfig lacks the
// aliases. Also makes the game's default font the application font, so every
// control without a font of its own measures as the game was designed.
// Call once, after the QApplication exists.
void install_game_fonts();

// The default font of the game's controls: Arial (Liberation Sans) at a size
// that writes "test font length" about 66 pixels wide at 96 dots per inch,
// the width the start-up's small-fonts check was designed around.
QFont game_default_font();
