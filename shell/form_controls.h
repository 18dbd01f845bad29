#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

class QKeyEvent;
class QLabel;
class QObject;
class QPushButton;
class QTextEdit;
class QWidget;

// The screens were designed as forms: every control at a fixed place in
// twips, with its own font and colours, and no layout managers. These helpers
// build such controls so each screen only lists its table of controls.

// A fixed single border: a title bar with a close box, and neither maximise
// nor minimise.
inline constexpr Qt::WindowFlags fixed_window_flags = Qt::Window | Qt::CustomizeWindowHint
                                                      | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                      | Qt::WindowCloseButtonHint;

// A place designed in twips (left, top, width, height), in pixels.
QRect twips_rect(int left, int top, int width, int height);

// Points, unlike layout_font's pixels (games/screen_text.h): form texts follow the desktop's dpi.
QFont form_font(const QString& family, double points, bool bold = false, bool italic = false);

// Gives a window a plain background colour of its own.
void paint_background(QWidget* window, const QColor& colour);

// A transparent label left unplaced, for callers whose labels must not be fitted
// or wrapped the way add_label does.
QLabel* add_plain_label(QWidget* parent, const QString& name, const QFont& font,
                        const QColor& colour, const QString& text = {});

// A transparent label. With an empty size in place it fits its text (one
// line); otherwise it keeps its size and wraps the text at blanks.
QLabel* add_label(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                  const QColor& colour, const QRect& place,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// A picture box: one of the game's pictures drawn to fill its place.
QLabel* add_picture(QWidget* parent, const QString& name, const QString& picture_name,
                    const QRect& place);

// A button with the hand pointer.
QPushButton* add_button(QWidget* parent, const QString& name, const QString& text,
                        const QFont& font, const QRect& place);

// The hidden picture a form keeps for the hand pointer of its buttons.
QLabel* add_hand_icon_image(QWidget* parent, const QRect& place);

// A click on a control that has no click of its own (a picture, a label):
// pressed and released with the left button over the same control. The
// handler runs on the release; it lives as long as the control.
void on_click(QWidget* control, std::function<void()> handler);

// A read-only box of rules text, written with CR LF line ends, shown whole
// in the box it was laid out for: narrow margins, lines as close as the
// font's own spacing, no line below the last one and no sideways scrolling.
// Tab leaves it for the next control.
void set_rules_text(QTextEdit* box, const char* text);

// Every key pressed or released anywhere in the program, offered to the
// handler before the control it is meant for (with that control as the
// receiver); the event's type tells the two apart, and the handler returns
// true when it took the key. The watch lasts as long as owner.
void watch_keys(QObject* owner, std::function<bool(QObject* receiver, QKeyEvent* key)> handler);
