// The help viewer and the about screen, opened through the shell's entry
// points as the Help menu opens them, over a level-1 game that keeps running.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "games/license_level_two.h"
#include "shell/help_text.h"
#include "shell/help_topics.h"
#include "shell/startup_form.h"
#include "shell/system_printer.h"
#include "support/pdf_text.h"
#include "support/screen_fixture.h"

namespace {

using namespace test_support;

constexpr int topic_numbers[] = {2, 7, 16, 17, 18, 20, 21};

std::string letters(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>('a' + i % 26));
    return s;
}

class HelpScreens : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        state.set_defaults();
    }

    // Goes through the shell's own entry point and then asks the shell for its viewer, so each
    // test works on the window the shell keeps track of rather than on one the test built.
    QWidget* open_help(int topic)
    {
        shell().show_help_topic(topic);
        return shell().help_viewer();
    }

    // Uses EXPECT rather than ASSERT, so a missing control records a failure naming it and the
    // test goes on. A null window is never searched and also yields null.
    template <class T>
    static T* control(QWidget* window, const QString& name)
    {
        T* found = window ? window->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
        return found;
    }

    static QPlainTextEdit* explanation(QWidget* viewer, int topic)
    {
        // The explanation boxes carry their topic in the object name, for example
        // "explanation(17)" for Scoring.
        return control<QPlainTextEdit>(viewer, QStringLiteral("explanation(%1)").arg(topic));
    }

    static void click(QWidget* viewer, const char* button)
    {
        // QTest::mouseClick with no position clicks the middle of the button, as a player would.
        QTest::mouseClick(control<QPushButton>(viewer, button), Qt::LeftButton);
    }

    // Windows of this kind that are up.
    static int shown_windows(const char* name)
    {
        // A bool added to an int counts 0 or 1, so this counts the top-level widgets that are
        // visible and carry the name. A window that has been hidden but not yet deleted is not
        // counted.
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += window->isVisible() && window->objectName() == name;
        return count;
    }

    // A level-1 game with its real timers and a plate that does not match
    // (23 and 18), waiting for its answer.
    license_level_two* open_running_game()
    {
        shell().open_screen_for_level();
        auto* game = qobject_cast<license_level_two*>(shell().current_screen());
        EXPECT_NE(game, nullptr);
        if (!game)
            return nullptr;
        // Each plate number n is scripted as the draw (n - 10) / 89; for example, 23 gives 13/89.
        // The three values go in the order the game draws them, with 0.25 between the two plates.
        const auto rnd_for = [](int n) { return (n - 10) / 89.0; };
        doubles.random.script({rnd_for(23), 0.25, rnd_for(18)});
        // Clicking the start image is what starts the problem, so problem_active() should be true
        // once it returns.
        QTest::mouseClick(game->findChild<QLabel*>("start_image"), Qt::LeftButton);
        EXPECT_TRUE(game->problem_active());
        return game;
    }
};

// ---- The viewer as each topic opens it

class HelpTopicViewer : public HelpScreens, public ::testing::WithParamInterface<int> {};

// The viewer is fixed in size, because minimum and maximum are equal, and has only a close box.
// Exactly one of the explanation boxes it holds is visible: the one for the chosen topic.
TEST_P(HelpTopicViewer, ShowsTheTopicsTitleAndOnlyItsText)
{
    const int topic = GetParam();
    QWidget* viewer = open_help(topic);
    ASSERT_NE(viewer, nullptr);
    const HelpTopic* help = find_help_topic(topic);
    ASSERT_NE(help, nullptr);

    EXPECT_EQ(state.help_topic, topic);
    EXPECT_EQ(state.help_topic_titles[topic], help->title);
    EXPECT_EQ(viewer->objectName(), "definitions_form");
    EXPECT_EQ(viewer->windowTitle(), " Digitroad Help");
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->size(), QSize(395, 343));
    EXPECT_EQ(viewer->minimumSize(), viewer->maximumSize());
    EXPECT_FALSE(viewer->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(viewer->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(viewer->windowFlags() & Qt::WindowCloseButtonHint);

    auto* title = control<QLabel>(viewer, "definition_label");
    EXPECT_EQ(title->text().toStdString(), help->title);
    EXPECT_EQ(title->pos(), QPoint(28, 15));
    EXPECT_EQ(title->font().family(), "Times New Roman");
    EXPECT_EQ(title->font().pointSizeF(), 18);
    EXPECT_TRUE(title->font().bold());
    // A title label narrower than its size hint would clip the topic's title.
    EXPECT_GE(title->width(), title->sizeHint().width()) << "sized to its text";

    // The viewer holds a box for every topic in topic_numbers, whichever topic it opened with.
    for (int other : topic_numbers) {
        QPlainTextEdit* box = explanation(viewer, other);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isVisible(), other == topic) << "explanation(" << other << ")";
    }
    QPlainTextEdit* box = explanation(viewer, topic);
    // The box keeps its lines joined by \n, so the topic's CRLF line ends are turned into LF
    // before the texts are compared.
    EXPECT_EQ(box->toPlainText(), QString::fromUtf8(help->text.data(), help->text.size()).replace("\r\n", "\n"));
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->geometry(), QRect(32, 47, 337, 251));
    EXPECT_EQ(box->font().pointSizeF(), 12);

    auto* print = control<QPushButton>(viewer, "Command2");
    auto* ok = control<QPushButton>(viewer, "ok_button");
    EXPECT_EQ(print->text(), "Print");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(print->geometry(), QRect(104, 312, 45, 25));
    EXPECT_EQ(ok->geometry(), QRect(240, 312, 51, 26));
    // Qt sets WA_SetCursor only when a widget is given its own cursor. A button without it uses
    // the cursor of its parent.
    EXPECT_FALSE(print->testAttribute(Qt::WA_SetCursor)) << "Print keeps the standard pointer";
    EXPECT_TRUE(ok->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(ok->cursor().shape(), Qt::BitmapCursor) << "OK shows the hand";
}

INSTANTIATE_TEST_SUITE_P(Topics, HelpTopicViewer, ::testing::ValuesIn(topic_numbers),
                         [](const auto& info) { return "topic_" + std::to_string(info.param); });

TEST_F(HelpScreens, AnotherTopicClosesTheViewerAndOpensItAfreshCentred)
{
    // A QPointer turns null if the shell deletes the first viewer, so the test can check it
    // afterwards without touching freed memory.
    QPointer<QWidget> first = open_help(16);
    const QPoint centred = first->pos();
    // The first viewer is moved off the centre so that reusing it would show as a second viewer at
    // the moved place, not at the centred one.
    first->move(centred + QPoint(-120, 90));

    QWidget* second = open_help(17);
    flush_deletes();
    // The first viewer passes the check if it was either deleted or only hidden.
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_NE(second, first.data());
    EXPECT_EQ(shown_windows("definitions_form"), 1);
    EXPECT_EQ(control<QLabel>(second, "definition_label")->text(), "Scoring");
    EXPECT_TRUE(explanation(second, 17)->isVisible());
    EXPECT_FALSE(explanation(second, 16)->isVisible());
    EXPECT_EQ(second->pos(), centred);
}

// 200 twips are 13 pixels; the sign-in screen is the only window centred exactly.
TEST_F(HelpScreens, ViewerOpensTwoHundredTwipsAboveTheCentreOfTheScreen)
{
    // Take a 1920 x 1080 screen and the 395 x 343 viewer: x is (1920 - 395) / 2 = 762 and y is
    // (1080 - 343) / 2 - 13 = 368 - 13 = 355. The divisions are integer divisions.
    QWidget* viewer = open_help(21);
    ASSERT_NE(viewer, nullptr);
    // Lets pending events run before the position and screen are read.
    QApplication::processEvents();
    const QRect area = viewer->screen()->geometry();
    const QSize size = viewer->size();
    EXPECT_EQ(viewer->pos(), QPoint(area.left() + (area.width() - size.width()) / 2,
                                    area.top() + (area.height() - size.height()) / 2 - 13));
}

TEST_F(HelpScreens, SameTopicAgainStillOpensOneViewer)
{
    open_help(20);
    open_help(20);
    flush_deletes();
    EXPECT_EQ(shown_windows("definitions_form"), 1);
}

// The click cue plays even though sound_on is false, and only that one cue plays. Afterwards both
// the window and the shell's pointer to it are gone.
TEST_F(HelpScreens, OkClicksEvenWithTheSoundOffAndCloses)
{
    state.sound_on = false;
    QPointer<QWidget> viewer = open_help(18);
    click(viewer, "ok_button");
    flush_deletes();
    EXPECT_EQ(doubles.sound.played, std::vector<SoundCue>{SoundCue::click});
    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(shell().help_viewer(), nullptr);
}

TEST_F(HelpScreens, CloseBoxClosesWithoutACue)
{
    QPointer<QWidget> viewer = open_help(18);
    // close() is what the window's close box does. Unlike OK, it plays no cue.
    viewer->close();
    flush_deletes();
    EXPECT_TRUE(viewer.isNull());
    EXPECT_TRUE(doubles.sound.played.empty());
}

// ---- Printing

TEST_F(HelpScreens, PrintingTwicePrintsTwiceAndKeepsTheViewerOpen)
{
    // Each click of Print records one document, titled with the topic and holding
    // printed_help_lines of its text. Printing neither closes the viewer nor shows a message.
    QWidget* viewer = open_help(17);
    click(viewer, "Command2");
    click(viewer, "Command2");

    const std::vector<std::string> expected = printed_help_lines(find_help_topic(17)->text);
    ASSERT_EQ(doubles.printer.printed.size(), 2u);
    for (const RecordingPrinter::Document& document : doubles.printer.printed) {
        EXPECT_EQ(document.title, "Scoring");
        EXPECT_EQ(document.lines, expected);
    }
    // Topic 17 begins with CRLF, which printed_help_lines turns into an empty first line.
    EXPECT_EQ(expected.front(), "") << "the topic opens with a line end";
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(shell().help_viewer(), viewer);
    EXPECT_TRUE(doubles.dialogs.shown.empty());
    EXPECT_TRUE(doubles.sound.played.empty()) << "printing makes no sound";
}

// outcome and detail are scripted into the recording printer; told is the message the player
// should see. A detail on its own is shown as it is, an empty detail gets a fallback sentence, and
// a failed job is prefixed with the topic's title.
struct PrintFailureCase {
    const char* name;
    PrintOutcome outcome;
    std::string detail;
    std::string told;
};

void PrintTo(const PrintFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintFailure : public HelpScreens, public ::testing::WithParamInterface<PrintFailureCase> {};

TEST_P(PrintFailure, TellsThePlayerAndLeavesViewerAndGameUsable)
{
    const PrintFailureCase& c = GetParam();
    doubles.printer.result = {c.outcome, c.detail};
    // The failing result is set before anything opens, so the very first Print meets it while a
    // problem is running.
    license_level_two* game = open_running_game();
    ASSERT_NE(game, nullptr);
    // Topic 2 is used because its title is the one named in the job_failed message.
    QWidget* viewer = open_help(2);
    click(viewer, "Command2");

    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    const ScriptedDialogs::Shown& message = doubles.dialogs.shown[0];
    EXPECT_FALSE(message.question);
    EXPECT_EQ(message.icon, MessageIcon::exclamation);
    EXPECT_EQ(message.text, c.told);
    EXPECT_TRUE(doubles.printer.printed.empty());

    EXPECT_TRUE(viewer->isVisible());
    // The message must not stop the game behind it: its timer still runs and its problem is still
    // open.
    EXPECT_TRUE(game->findChild<QTimer*>("Timer1")->isActive());
    EXPECT_TRUE(game->problem_active());
    // Both stay usable: printing can be tried again and OK still closes.
    doubles.printer.result = {};
    click(viewer, "Command2");
    EXPECT_EQ(doubles.printer.printed.size(), 1u);
    click(viewer, "ok_button");
    flush_deletes();
    EXPECT_EQ(shell().help_viewer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PrintFailure,
    ::testing::Values(
        PrintFailureCase{"no_printer", PrintOutcome::no_printer,
                         "No printer is installed. Add a printer to your system to print help topics.",
                         "No printer is installed. Add a printer to your system to print help topics."},
        PrintFailureCase{"no_printer_unexplained", PrintOutcome::no_printer, "",
                         "No printer is installed, so the help topic could not be printed."},
        PrintFailureCase{"job_failed", PrintOutcome::failed, "The printer \"Office\" could not start printing.",
                         "The help topic \"Two or more matches explained\" was not printed. The printer "
                         "\"Office\" could not start printing."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The real printout, read back from a PDF

class PdfPrintout : public HelpScreens {
protected:
    // Builds a second platform that shares every double except the printer, which writes a real
    // PDF into a temporary directory. The fixture's shell is then replaced by one built on that
    // platform.
    void SetUp() override
    {
        HelpScreens::SetUp();
        pdf_ = output_.filePath("help.pdf");
        pdf_printer_ = std::make_unique<SystemPrinter>(pdf_);
        printing_platform_ = std::make_unique<Platform>(Platform{doubles.clock, doubles.random, doubles.sound,
                                                                 doubles.beeper, doubles.dialogs, *pdf_printer_});
        shell_ = std::make_unique<Shell>(*printing_platform_, state);
    }

    void TearDown() override
    {
        // The shell and its windows go before the platform they were built on.
        HelpScreens::TearDown();
        printing_platform_.reset();
    }

    // Prints the viewer's shown text and reads the lines back.
    std::vector<std::string> printout(QWidget* viewer)
    {
        click(viewer, "Command2");
        // gtest evaluates the streamed message only when the expectation fails, so shown[0] is
        // read only when a dialog was shown.
        EXPECT_TRUE(doubles.dialogs.shown.empty()) << doubles.dialogs.shown[0].text;
        std::vector<std::string> lines = text_lines(pdf_pages(pdf_));
        // Empty lines at the end of the read-back text are dropped, so the comparison covers only
        // the printed lines.
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        return lines;
    }

    // Members are destroyed in reverse order, so the printer goes after the platform that refers
    // to it, and the temporary directory holding the PDF goes last.
    QTemporaryDir output_;
    QString pdf_;
    std::unique_ptr<SystemPrinter> pdf_printer_;
    std::unique_ptr<Platform> printing_platform_;
};

struct WrapCase {
    const char* name;
    // The print comes from what the box shows, not from the stored topic, so each case sets its
    // own text.
    QString shown; // the text box's text, its lines joined by \n as the box keeps them
    std::vector<std::string> printed;
};

void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class PdfWrap : public PdfPrintout, public ::testing::WithParamInterface<WrapCase> {};

// The break rule is the same as wrap_help_text's. Each \n in the box counts as the two characters
// CR and LF, so "Tip:\n" plus 69 letters reaches 2 + 69 = 71 and breaks at the blank, while 68
// letters reach 70 and stay on one line.
TEST_P(PdfWrap, BreaksTheShownTextWhereTheRuleSays)
{
    QWidget* viewer = open_help(7);
    explanation(viewer, 7)->setPlainText(GetParam().shown);
    // "Browsing" is topic 7's title. The printout puts the title first, then an empty line, then
    // the wrapped text.
    std::vector<std::string> expected{"Browsing", ""};
    expected.insert(expected.end(), GetParam().printed.begin(), GetParam().printed.end());
    EXPECT_EQ(printout(viewer), expected);
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Printed lines are compared without the blank that begins a line after an
// inserted break: pdftotext does not keep leading blanks.
INSTANTIATE_TEST_SUITE_P(
    Texts, PdfWrap,
    ::testing::Values(
        WrapCase{"blank_after_71_characters_breaks", q(letters(71) + " end"), {letters(71), "end"}},
        WrapCase{"blank_after_70_characters_stays", q(letters(70) + " end"), {letters(70) + " end"}},
        WrapCase{"line_end_counts_so_69_characters_break", q("Tip:\n" + letters(69) + " end"),
                 {"Tip:", letters(69), "end"}},
        WrapCase{"after_a_line_end_68_characters_stay", q("Tip:\n" + letters(68) + " end"),
                 {"Tip:", letters(68) + " end"}},
        WrapCase{"leading_blank_counts_towards_the_next_break",
                 q(letters(71) + " " + letters(70) + " " + letters(5)),
                 {letters(71), letters(70), letters(5)}},
        // Seventy characters but seventy-one bytes: counted as characters, no break.
        WrapCase{"accented_letter_counts_as_one_character", q("\u00e9" + letters(69) + " end"),
                 {"\u00e9" + letters(69) + " end"}},
        WrapCase{"accented_letter_breaks_at_71_characters", q("\u00e9" + letters(70) + " end"),
                 {"\u00e9" + letters(70), "end"}}),
    [](const auto& info) { return std::string(info.param.name); });

class PdfTopicOpening : public PdfPrintout, public ::testing::WithParamInterface<int> {};

// For a topic that opens with CRLF, the printout is the title, the empty line after the title, the
// empty line from the leading line end, and then the topic's first real line. That line is index 1
// of printed_help_lines, because index 0 is the empty line.
TEST_P(PdfTopicOpening, TopicThatOpensWithALineEndPrintsASecondEmptyLine)
{
    const int topic = GetParam();
    const std::vector<std::string> lines = printout(open_help(topic));
    const HelpTopic* help = find_help_topic(topic);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], help->title);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    const std::string first_line = printed_help_lines(help->text)[1];
    EXPECT_EQ(lines[3], first_line);
    EXPECT_TRUE(first_line.starts_with(topic == 17 ? "Each problem solved" : "Keep challenging yourself!"));
}

INSTANTIATE_TEST_SUITE_P(Topics, PdfTopicOpening, ::testing::Values(17, 20),
                         [](const auto& info) { return "topic_" + std::to_string(info.param); });

// ---- The about screen

TEST_F(HelpScreens, AboutScreenComesUpAsDesigned)
{
    // The about screen is a frameless tool window of fixed size. Its captions are checked one by
    // one for text, place, font and white text colour.
    shell().show_about_screen();
    QWidget* about = shell().about_screen();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->objectName(), "about_form");
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->size(), QSize(536, 284));
    EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about->windowType(), Qt::Tool) << "kept out of the task bar";
    EXPECT_EQ(about->windowTitle(), " About Digitroad");

    struct Caption {
        const char* name;
        QString text;
        QRect place;
        double points;
        bool bold;
    };
    // The splash screen is built only to read its version caption, which the about screen must
    // show the same. It is destroyed when the test ends.
    startup_form splash(shell());
    const QString version = control<QLabel>(&splash, "Label5")->text();
    for (const Caption& c : {Caption{"Label4", "Quillbrook Software's", {80, 40, 449, 33}, 15.75, false},
                             Caption{"Label1", " Digitroad", {32, 72, 489, 65}, 27.75, false},
                             Caption{"Label5", version, {88, 152, 217, 17}, 9.75, true},
                             Caption{"Label2", QString(), {88, 168, 201, 17}, 9.75, true}}) {
        auto* label = control<QLabel>(about, c.name);
        ASSERT_NE(label, nullptr);
        // A null QString marks a caption whose text is not pinned; an empty but non-null text
        // would still be compared. Either way the caption must not be blank.
        if (!c.text.isNull()) {
            EXPECT_EQ(label->text(), c.text) << c.name;
        }
        EXPECT_FALSE(label->text().trimmed().isEmpty()) << c.name;
        EXPECT_EQ(label->geometry(), c.place) << c.name;
        EXPECT_EQ(label->font().family(), "Comic Sans MS") << c.name;
        EXPECT_EQ(label->font().pointSizeF(), c.points) << c.name;
        EXPECT_EQ(label->font().bold(), c.bold) << c.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white)) << c.name;
    }
    EXPECT_EQ(control<QLabel>(about, "Label1")->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(control<QLabel>(about, "Label5")->wordWrap());
}

// target is the object name to click, and closes says whether that click should dismiss the about
// screen.
struct ClickCase {
    const char* target;
    bool closes;
};

void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << c.target;
}

class AboutClick : public HelpScreens, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(AboutClick, ClosesExceptOnTheVersionCaption)
{
    shell().show_about_screen();
    QPointer<QWidget> about = shell().about_screen();
    const ClickCase& c = GetParam();
    // "about_form" stands for the form itself, clicked at a point that no caption covers.
    if (std::string(c.target) == "about_form")
        QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(12, 270)); // clear of every caption
    else
        QTest::mouseClick(control<QLabel>(about, c.target), Qt::LeftButton);
    flush_deletes();
    // Closed means deleted or hidden. The shell's pointer must agree with the window's state.
    EXPECT_EQ(!about.isNull() && about->isVisible(), !c.closes);
    EXPECT_EQ(shell().about_screen() != nullptr, !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Targets, AboutClick,
                         ::testing::Values(ClickCase{"about_form", true}, ClickCase{"Label1", true},
                                           ClickCase{"Label2", true}, ClickCase{"Label4", true},
                                           ClickCase{"Label5", false}),
                         [](const auto& info) { return std::string(info.param.target); });

TEST_F(HelpScreens, AboutAskedTwiceIsOneScreen)
{
    shell().show_about_screen();
    QWidget* first = shell().about_screen();
    // The marker text shows whether the second request rebuilt the window; if it had, the version
    // caption would be back.
    control<QLabel>(first, "Label5")->setText("still the first one");
    shell().show_about_screen();
    EXPECT_EQ(shell().about_screen(), first);
    EXPECT_EQ(shown_windows("about_form"), 1);
    EXPECT_EQ(control<QLabel>(first, "Label5")->text(), "still the first one") << "no second load";

    // Once closed, it comes up afresh.
    first->close();
    flush_deletes();
    shell().show_about_screen();
    // After closing, the screen is built afresh, so Label5 again shows version_caption.
    EXPECT_EQ(control<QLabel>(shell().about_screen(), "Label5")->text(), version_caption);
}

// ---- The game behind them

TEST_F(HelpScreens, GameKeepsTickingAndCreditingBehindBothWindows)
{
    // The game keeps running with both windows up: both timers stay active and real ticks lower
    // the bonus until the label shows 27. The wait is up to 30 seconds.
    license_level_two* game = open_running_game();
    ASSERT_NE(game, nullptr);
    shell().show_help_topic(16);
    shell().show_about_screen();
    EXPECT_TRUE(game->findChild<QTimer*>("Timer1")->isActive());
    EXPECT_TRUE(game->findChild<QTimer*>("Timer2")->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return game->findChild<QLabel*>("time_bonus")->text() == "Time Bonus  27"; }, 30000))
        << "the running problem's bonus goes on";

    QTest::mouseClick(game->findChild<QPushButton*>("match_command(1)"), Qt::LeftButton);
    // The score changes only once a tick credits the answer, so the test waits for it. 127 is the
    // bonus of 27 plus 100 points.
    EXPECT_TRUE(QTest::qWaitFor([&] { return game->total_score() != 0; }, 30000)) << "credited by a real tick";
    EXPECT_EQ(game->total_score(), 127);
    EXPECT_EQ(shell().current_screen(), game);
    EXPECT_TRUE(shell().help_viewer()->isVisible());
    EXPECT_TRUE(shell().about_screen()->isVisible());
    EXPECT_EQ(state.help_topic, 16);
}

// Replacing the screen behind them through open_tutorial leaves both windows open and visible.
TEST_F(HelpScreens, BothWindowsStayWhenTheScreenBehindIsReplaced)
{
    ASSERT_NE(open_running_game(), nullptr);
    shell().show_help_topic(21);
    shell().show_about_screen();
    // open_tutorial replaces the running game, so the current screen becomes the tutorial form.
    shell().open_tutorial();
    flush_deletes();
    EXPECT_EQ(shell().current_screen()->objectName(), "license_explanation_form_2");
    ASSERT_NE(shell().help_viewer(), nullptr);
    ASSERT_NE(shell().about_screen(), nullptr);
    EXPECT_TRUE(shell().help_viewer()->isVisible());
    EXPECT_TRUE(shell().about_screen()->isVisible());
}

} // namespace
