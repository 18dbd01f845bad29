/*
 * Paints a widget that takes no clicks as either a diagonal line across its box or a frame inset
 * in it, in the colour and pen width fixed at construction.
 */
#include "games/shape_widget.h"

#include <QPainter>
#include <QPen>

ShapeWidget::ShapeWidget(QWidget* parent, const QString& name, Kind kind, const QColor& colour,
                         int line_width)
    : QWidget(parent), kind_(kind), colour_(colour), line_width_(line_width)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With no system background, only the painted line or frame covers the widgets beneath.
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (kind_ == Kind::frame) {
        // The frame lies wholly inside the box, so its full width shows.
        const double half = line_width_ / 2.0;
        painter.setPen(QPen(colour_, line_width_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // A pen is centred on its path, so the rectangle is inset by half the pen width: with
        // width 4 it moves in 2 pixels on each side, and the outer edge meets the box.
        painter.drawRect(box.adjusted(half, half, -half, -half));
        return;
    }
    painter.setPen(QPen(colour_, line_width_, Qt::SolidLine, Qt::RoundCap));
    // falling_line runs from top left to bottom right; rising_line runs from bottom left to top
    // right.
    if (kind_ == Kind::falling_line)
        painter.drawLine(box.topLeft(), box.bottomRight());
    else
        painter.drawLine(box.bottomLeft(), box.topRight());
}
