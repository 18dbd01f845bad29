#pragma once

#include <QLabel>

#include <string>

class QWidget;

// The game-over board: a chalk board that comes up in front of everything
// when a game ends, its black panel greeting the player over "Game Over " and
// a smiling face, in front of the board's heading "SOLUTIONS". It cheers a
// second after it first comes up and goes after four.
class GameOverBoard : public QLabel {
    Q_OBJECT
public:
    GameOverBoard(QWidget* parent, const std::string& first_name);

    void come_up();
    void take_down();
    bool up() const { return up_; }
    // One Timer2 tick; true on the tick the board cheers.
    bool tick();
    // Greets Combat's winner in place of the player.
    void greet(const std::string& greeting);

private:
    QWidget* panel_ = nullptr;
    QLabel* greeting_ = nullptr;
    bool up_ = false;
    // Ticks while the board is up, counted from the load: the board comes up
    // once a game.
    int ticks_ = 0;
};
