#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QPaintEvent;
class QPainter;
class QRect;
class QTimer;
class ScreenHost;

// The version caption under the title, on the splash and the about screen.
inline constexpr const char* version_caption = "Version 1.0";

// The splash's background picture, which the about screen shares.
void paint_splash_background(QPainter& painter, const QRect& area);

// A white Comic Sans MS caption over that picture, at its designed place.
QLabel* add_splash_label(QWidget* parent, const char* name, const QString& text, const QRect& place,
                         double point_size, bool bold);

// The splash. Its load is the program's start-up: the program state gets its
// defaults, the splash is centred, a large-font desktop is warned, the
// history file is made sure of and the known player names are collected.
// Three ticks of Timer1 later it hands over to the sign-in screen.
class startup_form : public QWidget {
    Q_OBJECT
public:
    explicit startup_form(ScreenHost& host, QWidget* parent = nullptr);

    // The start-up. False when the player chose to end the program at the
    // large-font question; then nothing else has happened.
    bool load();

    // Timer1's tick: the third one closes the splash and opens the sign-in.
    void timer1_tick();

    // True when the desktop's fonts are small enough; otherwise asks whether
    // to go on anyway and returns the answer.
    bool check_small_fonts();

    // The title and text of the large-font question.
    static const char* const small_fonts_title;
    static std::string small_fonts_prompt();

    // The width in pixels that the auto-sized font_test_label takes at the
    // given logical dots per inch, in the label's own font.
    int font_test_width(double logical_dpi) const;
    // The desktop's logical dots per inch for fonts.
    double current_logical_dpi() const;
    // Wider than this, the desktop runs large fonts.
    static constexpr int small_fonts_limit = 70;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScreenHost& host_;
    QLabel* font_test_label_;
    QTimer* splash_timer_;
    std::int16_t splash_ticks_ = 0;
};
