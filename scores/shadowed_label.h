#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

class QWidget;

// A coloured caption with its black twin one pixel right and down, which
// shows as its shadow. Both are real labels with names of their own, so they
// can be found and inspected like every other control; this keeps them in
// step: the same text, the same font, the twin always at the offset and
// always behind.
class ShadowedLabel {
public:
    struct Look {
        QFont font;
        QColor colour;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
        // Empty: the label sizes itself to its text. Otherwise fixed, wrapping.
        QSize fixed_size;
    };

    ShadowedLabel() = default;
    ShadowedLabel(QWidget* parent, const QString& name, const QString& twin_name,
                  const QString& text, const Look& look, QPoint place);

    QLabel* label() const { return label_; }
    QLabel* twin() const { return twin_; }

    void set_text(const QString& text);
    // Places the label; the twin follows one pixel right and down.
    void move(QPoint place);
    void set_visible(bool visible);

private:
    QPointer<QLabel> label_;
    QPointer<QLabel> twin_;
    bool auto_size_ = true;
};
