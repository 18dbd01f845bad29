#include "shell/form_controls.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include "assets/pictures.h"
#include "shell/screen_geometry.h"

namespace {

// Our stand-ins for the designer's fonts set some texts a few pixels wider, so
// a text that just fitted its box would now lose its last line. Such a label
// first gets up to a tenth more width, which keeps the lines as designed;
// only when that is not enough does it grow downwards.
void fit_wrapped_text(QLabel* label)
{
    const QSize designed = label->size();
    if (label->heightForWidth(designed.width()) <= designed.height())
        return;
    for (int width = designed.width() + 1; width <= designed.width() * 11 / 10; ++width) {
        if (label->heightForWidth(width) <= designed.height()) {
            label->resize(width, designed.height());
            return;
        }
    }
    label->resize(designed.width(), label->heightForWidth(designed.width()));
}

class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* control, std::function<void()> handler)
        : QObject(control), control_(control), handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != control_)
            return false;
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                pressed_ = true;
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !pressed_)
                return false;
            pressed_ = false;
            if (control_->rect().contains(mouse->position().toPoint()))
                handler_();
            return true;
        }
        return false;
    }

private:
    QWidget* control_;
    std::function<void()> handler_;
    bool pressed_ = false;
};

class KeyWatch : public QObject {
public:
    KeyWatch(QObject* owner, std::function<bool(QObject*, QKeyEvent*)> handler)
        : QObject(owner), handler_(std::move(handler))
    {
        qApp->installEventFilter(this);
    }
    ~KeyWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        return handler_(watched, static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QObject*, QKeyEvent*)> handler_;
};

} // namespace

void watch_keys(QObject* owner, std::function<bool(QObject* receiver, QKeyEvent* key)> handler)
{
    new KeyWatch(owner, std::move(handler));
}

void on_click(QWidget* control, std::function<void()> handler)
{
    new ClickFilter(control, std::move(handler));
}

QRect twips_rect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

QFont form_font(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void paint_background(QWidget* window, const QColor& colour)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

QLabel* add_plain_label(QWidget* parent, const QString& name, const QFont& font,
                        const QColor& colour, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* add_label(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                  const QColor& colour, const QRect& place, Qt::Alignment alignment)
{
    QLabel* label = add_plain_label(parent, name, font, colour, text);
    label->setAlignment(alignment);
    if (place.size().isEmpty()) {
        label->move(place.topLeft());
        label->adjustSize();
    } else {
        label->setWordWrap(true);
        label->setGeometry(place);
        fit_wrapped_text(label);
    }
    return label;
}

QPushButton* add_button(QWidget* parent, const QString& name, const QString& text,
                        const QFont& font, const QRect& place)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(font);
    button->setGeometry(place);
    button->setCursor(hand_pointer());
    return button;
}

QLabel* add_picture(QWidget* parent, const QString& name, const QString& picture_name,
                    const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setScaledContents(true);
    label->setPixmap(picture(picture_name, place.size()));
    return label;
}

QLabel* add_hand_icon_image(QWidget* parent, const QRect& place)
{
    QLabel* image = add_picture(parent, "hand_icon_image", "hand_pointer", place);
    image->hide();
    return image;
}

void set_rules_text(QTextEdit* box, const char* text)
{
    box->setReadOnly(true);
    // The box is read, never typed into: Tab moves on to the next control.
    // Qt passes Tab on from a read-only box only by the way it is built;
    // tabChangesFocus is what it promises.
    box->setTabChangesFocus(true);
    // A narrow margin, as the rules were laid out for, keeps the whole text in view.
    box->document()->setDocumentMargin(2);
    // The box shows lines, not line ends: the final one would only add an
    // empty line below the text and push a scroll bar into the box.
    QString shown = QString::fromLatin1(text).replace("\r\n", "\n");
    if (shown.endsWith('\n'))
        shown.chop(1);
    box->setPlainText(shown);
    // Lines as close as the font's own spacing, as the box was designed for;
    // the text layout would otherwise add a pixel a line and need a scroll bar.
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(box->fontMetrics().lineSpacing(), QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(spacing);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
