#pragma once

#include <QColor>
#include <QWidget>

// The game's line and rectangle shapes: a line from one corner of its box to
// the opposite one (the red cross over a wrongly chosen plate), or a frame
// around its box (the green border around the player who holds the turn).
// Shapes are only drawn; clicks pass through them to what lies beneath.
class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { falling_line, rising_line, frame };

    ShapeWidget(QWidget* parent, const QString& name, Kind kind, const QColor& colour,
                int line_width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QColor colour_;
    int line_width_;
};
