#pragma once

#include <QWidget>

class QLabel;

// The about screen: a borderless panel that names the game over the splash's
// picture. A click on it or on its captions closes it, except on the version
// caption. It reads and changes nothing, so the game behind it goes on.
class about_form : public QWidget {
    Q_OBJECT
public:
    explicit about_form(QWidget* parent = nullptr);

    void close_about_screen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* version_label_;
};
