/*
 * Turns point sizes of the 96-dpi layout into pixel-sized fonts and writes std::string captions
 * into labels.
 */
#include "games/screen_text.h"

#include <QLabel>
#include <QString>

QFont layout_font(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family);
    // At 96 dpi, 26.25 points gives 26.25 x 96 / 72 = 35 pixels.
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void set_caption(QLabel* label, const std::string& text)
{
    label->setText(QString::fromStdString(text));
}

void set_auto_caption(QLabel* label, const std::string& text)
{
    set_caption(label, text);
    label->adjustSize();
}
