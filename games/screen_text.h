#pragma once

#include <QFont>

#include <string>

class QLabel;
class QString;

// How the game screens write their texts. The screens were drawn at 96 dots
// per inch and their fonts are sized in pixels of that layout, so the layout
// keeps its place whatever the desktop's dpi; the captions come from the
// rules as plain strings.

// A font of the given family at a point size of the original layout.
QFont layout_font(const QString& family, double points, bool bold = false, bool italic = false);

// A caption, for a control that keeps its size.
void set_caption(QLabel* label, const std::string& text);
// A caption, for a control sized to its text.
void set_auto_caption(QLabel* label, const std::string& text);
