#pragma once

#include <QWidget>

class QFont;
class QLabel;
class QMouseEvent;
class QString;

// The start button of a game screen, drawn as one tile: a backdrop, the round
// image on it, the caption over both and the dark square of its pressed look.
// A press anywhere on the tile counts as a press on the image; the click is
// the release of a press over the tile. What a click does is the screen's.
class StartTile : public QWidget {
    Q_OBJECT
public:
    // image_left: where the round image stands on the backdrop.
    StartTile(QWidget* parent, int image_left);

    // Shows the tile with this caption.
    void show_caption(const QString& text, const QFont& font);
    // Hides the tile; its pressed look goes with it.
    void take_down();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* backdrop_ = nullptr;
    QLabel* image_ = nullptr;
    QWidget* pressed_look_ = nullptr;
    QLabel* caption_ = nullptr;
    bool pressed_ = false;
};
