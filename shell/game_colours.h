#pragma once

#include <QColor>

// The game's colours, from the small palette its windows were designed in;
// every screen takes its colours from here.
namespace colours {

inline const QColor black(0, 0, 0);
inline const QColor white(255, 255, 255);
inline const QColor red(255, 0, 0);
inline const QColor green(0, 255, 0);
inline const QColor yellow(255, 255, 0);
inline const QColor cyan(0, 255, 255);
inline const QColor magenta(255, 0, 255);
inline const QColor purple(192, 0, 192);
inline const QColor dark_blue(0, 0, 192);
inline const QColor teal(0, 128, 128);
inline const QColor silver(192, 192, 192);
// A Combat player who may not buzz in has labels of this grey.
inline const QColor light_grey(224, 224, 224);

} // namespace colours
