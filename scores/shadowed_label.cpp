/*
 * Keeps a coloured label and a black copy of it one pixel down and to the right, so the text shows
 * with a drop shadow. Text, position and visibility always change on both together. Both labels
 * belong to the parent widget. Each method first checks that both labels are still there and does
 * nothing otherwise.
 */
#include "scores/shadowed_label.h"
#include "shell/form_controls.h"

#include <QLabel>
#include <QWidget>

ShadowedLabel::ShadowedLabel(QWidget* parent, const QString& name, const QString& twin_name,
                             const QString& text, const Look& look, QPoint place)
    : auto_size_(look.fixed_size.isEmpty())
{
    // The twin is created first so that the coloured label stands in front.
    const QRect rect(place, auto_size_ ? QSize() : look.fixed_size);
    twin_ = add_label(parent, twin_name, text, look.font, Qt::black, rect, look.alignment);
    label_ = add_label(parent, name, text, look.font, look.colour, rect, look.alignment);
    // Going through move() gives the twin its one-pixel offset; until then both labels stand at
    // place.
    move(place);
}

void ShadowedLabel::set_text(const QString& text)
{
    if (!label_ || !twin_)
        return;
    for (QLabel* label : {label_.data(), twin_.data()}) {
        label->setText(text);
        if (auto_size_)
            label->adjustSize();
    }
}

void ShadowedLabel::move(QPoint place)
{
    if (!label_ || !twin_)
        return;
    label_->move(place);
    twin_->move(place + QPoint(1, 1));
}

void ShadowedLabel::set_visible(bool visible)
{
    if (!label_ || !twin_)
        return;
    label_->setVisible(visible);
    twin_->setVisible(visible);
}
