#include "shell/about_form.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "shell/form_controls.h"
#include "shell/screen_geometry.h"
#include "shell/startup_form.h"

about_form::about_form(QWidget* parent)
    // A tool window stays out of the task bar.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("about_form");
    // Never seen, as the window has no title bar; window lists still show it.
    setWindowTitle(" About Digitroad");
    setFixedSize(twips_size(8040, 4260));

    add_splash_label(this, "Label4", "Quillbrook Software's", twips_rect(1200, 600, 6735, 495), 15.75,
                     false);
    add_splash_label(this, "Label1", " Digitroad", twips_rect(480, 1080, 7335, 975), 27.75, false)
        ->setAlignment(Qt::AlignCenter);
    version_label_ = add_splash_label(this, "Label5", version_caption, twips_rect(1320, 2280, 3255, 255), 9.75,
                               true);
    version_label_->setWordWrap(true);
    add_splash_label(this, "Label2", "Mental math for the road", twips_rect(1320, 2520, 3015, 255), 9.75,
                     true)
        ->setWordWrap(true);

    // The labels pass their clicks on to the window, which closes; the
    // version caption keeps its clicks to itself.
    version_label_->installEventFilter(this);

    centre_screen(this, Placement::lifted);
}

void about_form::close_about_screen()
{
    close();
}

void about_form::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint_splash_background(painter, rect());
}

void about_form::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        close_about_screen();
}

bool about_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == version_label_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
