/*
 * Builds the game-over board once, hidden, and lets the screen's tick drive it. come_up shows the
 * board and its black panel in front of their siblings. Each tick while the board is up counts on,
 * cheering on the tenth and taking the board down on the fortieth. Neither come_up nor take_down
 * resets ticks_, so the count runs on from the first time the board comes up. greet lets Combat
 * replace the player's greeting with the winner's.
 */
#include "games/game_over_board.h"

#include <QFontMetrics>
#include <QPalette>

#include "assets/pictures.h"
#include "games/game_flow_rules.h"
#include "games/screen_text.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"

namespace {

const QRect board_place(6, 187, 619, 205);
constexpr int cheer_tick = 10;
constexpr int hide_tick = 40;

} // namespace

GameOverBoard::GameOverBoard(QWidget* parent, const std::string& first_name) : QLabel(parent)
{
    setObjectName("chalk_board");
    setGeometry(board_place);
    setScaledContents(true);
    setPixmap(::picture("chalk_board", board_place.size()));
    hide();

    QLabel* heading = add_plain_label(this, "solutions_label", layout_font("Comic Sans MS", 26.25),
                                      colours::white);
    set_auto_caption(heading, "SOLUTIONS");
    heading->move(200, 3);

    // The black panel lies in front of the heading and carries the greeting.
    panel_ = new QWidget(this);
    panel_->setObjectName("advanced_game_over");
    panel_->setGeometry(10, 5, 599, 186);
    panel_->setAutoFillBackground(true);
    QPalette black = panel_->palette();
    black.setColor(QPalette::Window, colours::black);
    panel_->setPalette(black);
    panel_->hide();

    const QFont board_font = layout_font("Comic Sans MS", 36, false, true);
    greeting_ = add_plain_label(panel_, "advanced_well_done_label", board_font, colours::yellow);
    greeting_->setAlignment(Qt::AlignCenter);
    QString greeting = QString::fromStdString(well_done_caption(first_name));
    // A long first name shrinks the greeting rather than losing its ends.
    QFont greeting_font = board_font;
    // This leaves 8 pixels of margin at each side of the panel.
    const int room = panel_->width() - 16;
    // The font shrinks two pixels a step while the text is wider than the room, and stops once the
    // size is 12 or less, even if the text still overflows.
    while (QFontMetrics(greeting_font).horizontalAdvance(greeting) > room &&
           greeting_font.pixelSize() > 12)
        greeting_font.setPixelSize(greeting_font.pixelSize() - 2);
    greeting_->setFont(greeting_font);
    greeting_->setText(greeting);
    greeting_->setGeometry(0, 24, panel_->width(), 62);

    QLabel* game_over = add_plain_label(panel_, "advanced_game_over_label", board_font, colours::yellow);
    game_over->setAlignment(Qt::AlignCenter);
    set_auto_caption(game_over, "Game Over ");
    QLabel* face = add_picture(panel_, "happy_face", "happy_face", {0, 0, 32, 32});
    const int gap = 6;
    // The text and the face are centred as one row. For example, a 200-pixel caption gives a row
    // of 238 and a left edge of (599 - 238) / 2 = 180.
    const int row_width = game_over->width() + gap + face->width();
    const int row_left = (panel_->width() - row_width) / 2;
    const int row_top = 102;
    game_over->move(row_left, row_top);
    // The face is centred on the caption's height.
    face->move(row_left + game_over->width() + gap,
               row_top + (game_over->height() - face->height()) / 2);
}

void GameOverBoard::come_up()
{
    panel_->show();
    show();
    // raise puts the board above siblings made after it, such as the plates and labels.
    raise();
    up_ = true;
}

void GameOverBoard::take_down()
{
    hide();
    up_ = false;
}

bool GameOverBoard::tick()
{
    if (!up_)
        return false;
    ++ticks_;
    // Once the board is down, up_ is false, so later ticks return false without counting.
    if (ticks_ >= hide_tick)
        take_down();
    // The check is for equality, so the cheer comes on one tick only.
    return ticks_ == cheer_tick;
}

void GameOverBoard::greet(const std::string& greeting)
{
    // This replaces the caption but keeps the font that was fitted to the player's greeting.
    set_caption(greeting_, greeting);
}
