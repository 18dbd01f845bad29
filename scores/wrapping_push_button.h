#pragma once

#include <QPushButton>

// A push button whose caption wraps onto more lines when it is wider than the
// button, as the summary's "Play the same game again." must. text() stays the
// caption exactly as given; only the painting breaks it.
class WrappingPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit WrappingPushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
