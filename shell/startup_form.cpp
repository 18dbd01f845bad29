#include "shell/startup_form.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <iterator>

#include "assets/pictures.h"
#include "shell/form_controls.h"
#include "shell/game_history.h"
#include "shell/platform.h"
#include "shell/program_state.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"

namespace {

const char* const font_test_text = "test font length";

} // namespace

QLabel* add_splash_label(QWidget* parent, const char* name, const QString& text, const QRect& place,
                         double point_size, bool bold)
{
    QLabel* label =
        add_plain_label(parent, name, form_font("Comic Sans MS", point_size, bold), Qt::white, text);
    label->setGeometry(place);
    return label;
}

const char* const startup_form::small_fonts_title = "Please Change Screen Resolution";

std::string startup_form::small_fonts_prompt()
{
    // Joined by a bare carriage return, as the question has always been written.
    static const char* const lines[] = {
        "Digitroad requires small fonts (the default windows setting) to display properly.",
        "",
        "To change your fonts:",
        "1.  Right click anywhere on your Desktop",
        "2.  Select Properties",
        "3.  Click on Settings",
        "4.  click on the advanced button",
        "5. Select small fonts",
        "",
        "Click on yes if you'd like to continue the game anyway",
        "Click on no if you'd like to exit the game and adjust your screen settings",
    };
    std::string prompt;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (i > 0)
            prompt += '\r';
        prompt += lines[i];
    }
    return prompt;
}

startup_form::startup_form(ScreenHost& host, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), host_(host)
{
    setObjectName("startup_form");
    setWindowTitle("Digitroad");
    setFixedSize(twips_size(8040, 4260));

    add_splash_label(this, "Label1", "Digitroad", twips_rect(360, 975, 7335, 975), 27.75, false)
        ->setAlignment(Qt::AlignCenter);
    add_splash_label(this, "Label4", "Quillbrook Software's", twips_rect(960, 600, 6735, 495), 15.75,
                 false);
    add_splash_label(this, "Label5", version_caption, twips_rect(1080, 2280, 3375, 255), 9.75, true)
        ->setWordWrap(true);

    // No font of its own: it measures the default font of the game's controls.
    font_test_label_ = new QLabel(font_test_text, this);
    font_test_label_->setObjectName("font_test_label");
    font_test_label_->move(twips(360), twips(360));
    font_test_label_->adjustSize();
    font_test_label_->hide();

    splash_timer_ = new QTimer(this);
    splash_timer_->setObjectName("Timer1");
    splash_timer_->setInterval(1000);
    connect(splash_timer_, &QTimer::timeout, this, &startup_form::timer1_tick);
}

bool startup_form::load()
{
    host_.state().set_defaults();
    centre_screen(this, Placement::lifted);
    if (!check_small_fonts())
        return false;
    prepare_game_history(host_.state(), host_.platform());
    // The ticks count from the end of the load, so the splash stays about
    // three seconds however long the large-font question was open.
    splash_ticks_ = 0;
    splash_timer_->start();
    return true;
}

void startup_form::timer1_tick()
{
    ++splash_ticks_;
    if (splash_ticks_ < 3)
        return;
    splash_timer_->stop();
    host_.hand_over(*this, NextScreen::sign_in);
}

bool startup_form::check_small_fonts()
{
    if (font_test_width(current_logical_dpi()) <= small_fonts_limit)
        return true;
    return host_.platform().dialogs.ask_yes_no(small_fonts_title, small_fonts_prompt(),
                                               MessageIcon::exclamation, true);
}

int startup_form::font_test_width(double logical_dpi) const
{
    // A one-pixel image at the wanted resolution lets the font be measured at
    // any dots per inch, not only the screen's.
    QImage device(1, 1, QImage::Format_RGB32);
    const int dots_per_metre = qRound(logical_dpi / 0.0254);
    device.setDotsPerMeterX(dots_per_metre);
    device.setDotsPerMeterY(dots_per_metre);
    const QFontMetrics metrics(font_test_label_->font(), &device);
    // The same measure an auto-sized label takes of its text.
    return metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::TextSingleLine, font_test_label_->text()).width();
}

double startup_form::current_logical_dpi() const
{
    // Qt's own variable for the font resolution; not every platform plugin
    // applies it to the screen, so it is honoured here as well.
    bool forced = false;
    const int forced_dpi = qEnvironmentVariableIntValue("QT_FONT_DPI", &forced);
    if (forced && forced_dpi > 0)
        return forced_dpi;
    const QScreen* where = screen();
    return where ? where->logicalDotsPerInchY() : 96.0;
}

void paint_splash_background(QPainter& painter, const QRect& area)
{
    const QPixmap background = picture("splash_background", area.size());
    if (!background.isNull()) {
        painter.drawPixmap(area, background);
        return;
    }
    // Should the picture be missing from the build, a night-road gradient
    // keeps the white captions readable.
    QLinearGradient sky(0, area.top(), 0, area.bottom());
    sky.setColorAt(0.0, QColor(12, 28, 74));
    sky.setColorAt(1.0, QColor(40, 86, 160));
    painter.fillRect(area, sky);
}

void startup_form::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint_splash_background(painter, rect());
}
