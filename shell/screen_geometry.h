#pragma once

#include <QSize>

class QWidget;

// Window sizes were designed in twips; the game draws 15 twips to a pixel.
constexpr int twips_per_pixel = 15;
constexpr int twips(int value) { return value / twips_per_pixel; }
constexpr QSize twips_size(int width, int height) { return {twips(width), twips(height)}; }

enum class Placement { lifted, centred };

// Centres a window on its screen; most windows sit 200 twips above the centre,
// the sign-in window exactly at it.
void centre_screen(QWidget* window, Placement placement = Placement::lifted);
