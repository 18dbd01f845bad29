#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/game_history.h"
#include "shell/startup_form.h"
#include "support/screen_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace test_support;

const char* const large_fonts_text =
    "Digitroad requires small fonts (the default windows setting) to display properly.\r"
    "\r"
    "To change your fonts:\r"
    "1.  Right click anywhere on your Desktop\r"
    "2.  Select Properties\r"
    "3.  Click on Settings\r"
    "4.  click on the advanced button\r"
    "5. Select small fonts\r"
    "\r"
    "Click on yes if you'd like to continue the game anyway\r"
    "Click on no if you'd like to exit the game and adjust your screen settings";

// Every test starts on a standard-font desktop; the font resolution is read
// when the splash loads, so a test sets another before the shell starts.
class StartUp : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        set_font_dpi(96);
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        qunsetenv("QT_FONT_DPI");
    }

    static void set_font_dpi(int dpi) { qputenv("QT_FONT_DPI", QByteArray::number(dpi)); }

    startup_form* splash() { return qobject_cast<startup_form*>(shell().current_screen()); }
};

QLabel* label(QWidget* form, const char* name)
{
    auto* found = form->findChild<QLabel*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST_F(StartUp, SplashHasItsLabelsInTheirPlacesAndFonts)
{
    startup_form form(shell());

    EXPECT_EQ(form.size(), QSize(536, 284));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.windowType(), Qt::SplashScreen) << "kept out of the task bar";

    struct Expected {
        const char* name;
        QString text;
        QRect place;
        double points;
        bool bold;
    };
    for (const Expected& e : {Expected{"Label1", "Digitroad", {24, 65, 489, 65}, 27.75, false},
                              Expected{"Label4", "Quillbrook Software's", {64, 40, 449, 33}, 15.75, false},
                              Expected{"Label5", label(&form, "Label5")->text(), {72, 152, 225, 17}, 9.75, true}}) {
        SCOPED_TRACE(e.name);
        QLabel* l = label(&form, e.name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), e.text);
        EXPECT_EQ(l->geometry(), e.place);
        EXPECT_EQ(l->font().family(), "Comic Sans MS");
        EXPECT_EQ(QFontInfo(l->font()).family(), "Comic Neue") << "the substitution must resolve";
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), e.points);
        EXPECT_EQ(l->font().bold(), e.bold);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_FALSE(l->autoFillBackground()) << "transparent over the picture";
    }
    EXPECT_TRUE(label(&form, "Label1")->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(label(&form, "Label5")->wordWrap());
    EXPECT_FALSE(label(&form, "Label5")->text().isEmpty());

    QLabel* test_label = label(&form, "font_test_label");
    EXPECT_EQ(test_label->text(), "test font length");
    EXPECT_TRUE(test_label->isHidden());
    EXPECT_EQ(test_label->pos(), QPoint(24, 24));

    auto* timer = form.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
}

// Catches captions that vanish: a missing font or a picture painted over them.
TEST_F(StartUp, SplashShowsItsCaptionsInWhiteOverThePicture)
{
    startup_form form(shell());
    const QImage shot = form.grab().toImage();
    const QRect title = label(&form, "Label1")->geometry();
    int white = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            white += shot.pixelColor(x, y).lightness() > 235;
    EXPECT_GT(white, 300) << "the title is drawn";
    EXPECT_LT(shot.pixelColor(2, 280).lightness(), 235) << "the background is not blank white";
}

TEST_F(StartUp, TestTextMeasuresSmallAtStandardAndLargeAtLargeFonts)
{
    startup_form form(shell());
    // At the screen's own resolution the measure is the label's own auto-size.
    qunsetenv("QT_FONT_DPI");
    label(&form, "font_test_label")->adjustSize();
    EXPECT_EQ(form.font_test_width(form.current_logical_dpi()), label(&form, "font_test_label")->width());

    EXPECT_LE(form.font_test_width(96), startup_form::small_fonts_limit);
    EXPECT_GE(form.font_test_width(96), 60) << "about the 67 pixels the check was designed around";
    EXPECT_GT(form.font_test_width(120), startup_form::small_fonts_limit);
}

TEST_F(StartUp, StandardDesktopStartsWithoutAQuestion)
{
    ASSERT_TRUE(shell().start());

    EXPECT_TRUE(doubles.dialogs.shown.empty());
    ASSERT_NE(splash(), nullptr);
    EXPECT_TRUE(splash()->isVisible());
    EXPECT_TRUE(fs::exists(game_history_file));
    EXPECT_EQ(state.history_file_name, "droad.txt");
    EXPECT_EQ(state.current_level, 1);
    EXPECT_TRUE(state.sound_on);
    EXPECT_EQ(state.hint_delay_seconds, 30);
    EXPECT_EQ(state.game_kind, GameKind::ten_problem);
    EXPECT_FALSE(state.time_trial_game);
    EXPECT_FALSE(state.combat_game);
    EXPECT_TRUE(state.new_player);
}

TEST_F(StartUp, LargeFontsAskTheQuestionAndYesGoesOn)
{
    set_font_dpi(120);
    doubles.dialogs.answers = {true};

    ASSERT_TRUE(shell().start());

    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    const auto& question = doubles.dialogs.shown[0];
    EXPECT_TRUE(question.question);
    EXPECT_EQ(question.title, "Please Change Screen Resolution");
    EXPECT_EQ(question.text, large_fonts_text);
    EXPECT_EQ(question.icon, MessageIcon::exclamation);
    EXPECT_TRUE(question.yes_is_default);
    EXPECT_TRUE(fs::exists(game_history_file));
    ASSERT_NE(splash(), nullptr);
}

// Catches a start-up that touches the history file or shows a window after No.
TEST_F(StartUp, LargeFontsAnsweredNoEndsBeforeAnything)
{
    set_font_dpi(120);
    doubles.dialogs.answers = {false};

    EXPECT_FALSE(shell().start());

    EXPECT_FALSE(fs::exists(game_history_file));
    EXPECT_EQ(shell().current_screen(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

TEST_F(StartUp, KnownPlayersAreCollectedFromTheHistory)
{
    write_history(history_line("Max", 4, false, 985) + history_line("max", 2, true, 5) +
                  history_line("Max", 4, false, -5, "03-15-2001"));

    ASSERT_TRUE(shell().start());

    EXPECT_EQ(state.known_player_names, (std::vector<std::string>{"Max", "max"}));
}

struct UnusableHistory {
    const char* label;
    void (*make)(); // puts something other than a file of records in place of droad.txt
    const char* reason;
};

void PrintTo(const UnusableHistory& c, std::ostream* out) { *out << c.label; }

class StartUpWithUnusableHistory : public StartUp, public ::testing::WithParamInterface<UnusableHistory> {};

// Catches a start-up that stops, or that waits on a named pipe with no window up.
TEST_P(StartUpWithUnusableHistory, HistoryThatCannotBeOpenedIsReportedAndTheSplashStillShows)
{
    GetParam().make();

    ::alarm(10); // a start-up that waits on the pipe ends the test rather than hanging it
    const bool started = shell().start();
    ::alarm(0);
    ASSERT_TRUE(started);

    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_FALSE(doubles.dialogs.shown[0].question);
    EXPECT_EQ(doubles.dialogs.shown[0].icon, MessageIcon::exclamation);
    EXPECT_NE(doubles.dialogs.shown[0].text.find("droad.txt"), std::string::npos);
    EXPECT_NE(doubles.dialogs.shown[0].text.find(GetParam().reason), std::string::npos)
        << doubles.dialogs.shown[0].text;
    ASSERT_NE(splash(), nullptr);
    EXPECT_TRUE(splash()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StartUpWithUnusableHistory,
    ::testing::Values(UnusableHistory{"Directory", [] { fs::create_directory(game_history_file); }, "Is a directory"},
                      UnusableHistory{"NamedPipe", [] { ::mkfifo(game_history_file, 0666); }, "Is a named pipe"}),
    [](const auto& info) { return std::string(info.param.label); });

// Catches a hand-over on the second tick, to another screen than the
// sign-in, or a splash that stays behind.
TEST_F(StartUp, ThirdTickHandsOverToTheSignIn)
{
    ASSERT_TRUE(shell().start());
    QPointer<startup_form> form = splash();
    ASSERT_NE(form, nullptr);

    form->timer1_tick();
    form->timer1_tick();
    EXPECT_EQ(shell().current_screen(), form.data());
    EXPECT_TRUE(form->isVisible());

    form->timer1_tick();
    ASSERT_NE(shell().current_screen(), nullptr);
    EXPECT_EQ(shell().current_screen()->objectName(), "name_form");
    EXPECT_TRUE(shell().current_screen()->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "the splash never reappears";
}

// The real timer, counted rather than timed: a busy machine may hold its ticks
// up for any time, so of time only a lower bound holds, read on the monotonic
// clock that Qt's timers run by. Catches a splash that hands over on another
// tick than the third, or sooner than three ticks of a second.
TEST_F(StartUp, Timer1HandsOverOnItsThirdTickNoSoonerThanThreeSeconds)
{
    QElapsedTimer since_start;
    since_start.start();
    ASSERT_TRUE(shell().start());
    auto* timer = shell().current_screen()->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    QSignalSpy ticks(timer, &QTimer::timeout);

    // Only so that a timer that never fires cannot hang the run.
    const bool handed_over = QTest::qWaitFor(
        [&] { return shell().current_screen() && shell().current_screen()->objectName() == "name_form"; },
        120'000);
    const qint64 waited_ms = since_start.elapsed();

    ASSERT_TRUE(handed_over);
    EXPECT_EQ(ticks.count(), 3);
    // A coarse timer, as this one is, may fire up to 5 % of its interval early.
    EXPECT_GE(waited_ms, 3 * 950);
}

} // namespace
