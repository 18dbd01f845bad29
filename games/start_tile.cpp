#include "games/start_tile.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include "assets/pictures.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"

namespace {

const QRect backdrop_place(0, 0, 110, 89);
constexpr int image_top = 40;
constexpr int image_size = 42;
// The caption starts a little left of the backdrop, as the screens were drawn.
const QRect caption_place(-3, 3, 110, 38);
// The pressed look goes only when the pointer leaves the tile leftwards or
// upwards: the limit was set far beyond the tile on purpose.
constexpr int pressed_look_limit = 600;

} // namespace

StartTile::StartTile(QWidget* parent, int image_left) : QWidget(parent)
{
    setObjectName("start_tile");
    setGeometry(backdrop_place);

    // The parts keep their own names: the player presses them, not the tile.
    backdrop_ = add_picture(this, "start_background_panel", "start_backdrop", backdrop_place);
    backdrop_->setCursor(hand_pointer());
    image_ = add_picture(this, "start_image", "start_button", {image_left, image_top, image_size, image_size});
    image_->setCursor(hand_pointer());

    pressed_look_ = new QWidget(this);
    pressed_look_->setObjectName("start_dark");
    pressed_look_->setGeometry(image_->geometry().adjusted(4, 4, -4, -4));
    pressed_look_->setAutoFillBackground(true);
    QPalette dark = pressed_look_->palette();
    dark.setColor(QPalette::Window, colours::purple);
    pressed_look_->setPalette(dark);
    pressed_look_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pressed_look_->hide();

    caption_ = add_plain_label(this, "start_label", QFont(), colours::yellow);
    caption_->setGeometry(caption_place);
    caption_->setAlignment(Qt::AlignCenter);
    // Presses on the caption reach the tile beneath it.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StartTile::show_caption(const QString& text, const QFont& font)
{
    caption_->setFont(font);
    caption_->setText(text);
    show();
}

void StartTile::take_down()
{
    hide();
    pressed_look_->hide();
    pressed_ = false;
}

// The parts take no presses of their own, so every press on the tile ends here.
void StartTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    pressed_look_->show();
}

void StartTile::mouseMoveEvent(QMouseEvent* event)
{
    // Measured from the tile, as the press may have been anywhere on it.
    const QPoint at = event->position().toPoint();
    if (at.x() < 0 || at.y() < 0 || at.x() > pressed_look_limit || at.y() > pressed_look_limit)
        pressed_look_->hide();
}

void StartTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// A double click is no second press: the button answers each click once.
void StartTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}
