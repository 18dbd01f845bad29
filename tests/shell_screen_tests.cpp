/*
 * GoogleTest tests that drive the shell's screens through real Qt widgets: sign-in, the quit
 * question and goodbye window, the tutorial, Tab in read-only text boxes, and the hand-over
 * between screens. The ScreenTest fixture supplies the state, the shell and test doubles for
 * dialogs, sound and random numbers. Each test opens a screen through shell(), finds controls by
 * object name, clicks or types with QTest, then checks the player state, the dialogs and sounds
 * the doubles recorded, and which screen is current. Parameterised suites run one check over
 * several names, keys or ways of choosing. After an action that closes a screen, flush_deletes
 * runs before a QPointer is checked for null, so the deleted screen is really gone.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <string>
#include <vector>

#include "games/match_test.h"
#include "support/screen_fixture.h"

namespace {

using namespace test_support;

// The text of the quit question. Both the exit tests and the Enter-on-focused-button test compare
// against it.
const char* const quit_text = "Are You Sure You Want To Quit?";
// The exact refusal text shown when a typed name matches a known player ignoring case. The two
// blanks after each full stop are part of the expected string.
const char* const name_error_text =
    "Sorry, your first name is already being used by another player.  Please enter your first "
    "and last name.";

// The generator value that a plate number draw turns into n.
double value_for(int n) { return (n - 10) / 89.0; }

// Each test starts from default player state, with history read from and written to the fixture's
// game_history_file. The helpers open a screen and return the widget the shell then holds as
// current.
class ShellScreens : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Defaults come first and the history file name after, so the assignment is what stays in
        // effect.
        state.set_defaults();
        state.history_file_name = game_history_file;
    }

    QWidget* open_sign_in(std::vector<std::string> known = {})
    {
        // The known names fill the sign-in list. They are moved into state before the screen
        // opens, because the list is built when the screen comes up.
        state.known_player_names = std::move(known);
        shell().open_sign_in();
        return shell().current_screen();
    }

    QWidget* open_tutorial()
    {
        shell().open_tutorial();
        return shell().current_screen();
    }

    // findChild searches all descendants by object name. EXPECT rather than ASSERT is used because
    // ASSERT_* can only be used in functions returning void. A missing control is therefore
    // reported as a failure and comes back as nullptr.
    template <class T>
    static T* control(QWidget* window, const char* name)
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << "no control " << name;
        return found;
    }

    static QString text_of(QWidget* window, const char* name)
    {
        QLabel* label = control<QLabel>(window, name);
        // A missing label gives an empty string, so the comparison fails with a message instead of
        // dereferencing null.
        return label ? label->text() : QString();
    }

    void choose_in_list(QWidget* sign_in, const QString& name)
    {
        // The click goes to the list's viewport, which is where an item view takes its mouse
        // events. It lands on the centre of the item's rectangle.
        auto* list = control<QListWidget>(sign_in, "player_name_list");
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        // Exactly one exact match is required, so a missing or duplicated name stops the test
        // before anything is clicked.
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
        ASSERT_TRUE(items[0]->isSelected());
    }

    std::string screen_name()
    {
        QWidget* screen = shell().current_screen();
        // The object name identifies which screen is up. "(none)" keeps a failed comparison
        // readable when no screen is current.
        return screen ? screen->objectName().toStdString() : std::string("(none)");
    }

    // Windows that are up, apart from the goodbye screen, which comes on top.
    int open_screens()
    {
        int count = 0;
        // Each visible top-level widget adds the bool's 0 or 1. The goodbye screen is left out
        // because it shows over the sign-in rather than replacing it.
        for (QWidget* window : QApplication::topLevelWidgets())
            count += window->isVisible() && window != shell().goodbye_screen();
        return count;
    }
};

// ---- Sign-in: how the screen comes up

TEST_F(ShellScreens, SignInComesUpAsDesigned)
{
    // The names are given unsorted and in mixed case. A plain byte order would give Ann, Carla,
    // bob, max, so the expected Ann, bob, Carla, max shows the sort ignores case.
    QWidget* sign_in = open_sign_in({"max", "Carla", "Ann", "bob"});

    EXPECT_EQ(sign_in->objectName(), "name_form");
    EXPECT_EQ(sign_in->windowTitle(), " Digitroad");
    EXPECT_TRUE(sign_in->isVisible());
    // OK starts disabled; only typing in the name box turns it on.
    EXPECT_FALSE(control<QPushButton>(sign_in, "ok_button")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(sign_in, "exit_command")->isEnabled());
    EXPECT_EQ(text_of(sign_in, "Label1(1)"), "Welcome to Digitroad");
    EXPECT_EQ(text_of(sign_in, "Label1(0)"), "Please Sign In");

    auto* list = control<QListWidget>(sign_in, "player_name_list");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    EXPECT_EQ(shown, QStringList({"Ann", "bob", "Carla", "max"})) << "sorted alphabetically";
    EXPECT_EQ(list->selectedItems().size(), 0);
}

// Any keystroke turns OK on, even one that leaves the box empty. The empty name is then caught
// when OK is pressed, as EmptyNameIsRefusedWithTheNameMessage checks.
TEST_F(ShellScreens, TypingEnablesOkEvenWhenTheBoxEndsUpEmpty)
{
    QWidget* sign_in = open_sign_in();
    auto* box = control<QLineEdit>(sign_in, "player_name_textbox");
    auto* ok = control<QPushButton>(sign_in, "ok_button");

    QTest::keyClicks(box, "A");
    EXPECT_TRUE(ok->isEnabled());
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "");
    EXPECT_TRUE(ok->isEnabled());
}

// ---- Sign-in: a new player

struct NewPlayerCase {
    // Each case gives the known names the list starts with, the text typed, whether sign-in goes
    // through, and the expected first name.
    const char* test_name;
    std::vector<std::string> known;
    QString typed;
    bool accepted;
    std::string first_name;
};

class NewPlayerSignIn : public ShellScreens, public ::testing::WithParamInterface<NewPlayerCase> {};

TEST_P(NewPlayerSignIn, AcceptsANewNameAndRefusesAKnownOne)
{
    const NewPlayerCase& c = GetParam();
    QPointer<QWidget> sign_in = open_sign_in(c.known);
    QTest::keyClicks(control<QLineEdit>(sign_in, "player_name_textbox"), c.typed);
    QTest::mouseClick(control<QPushButton>(sign_in, "ok_button"), Qt::LeftButton);
    // Deletes the closed sign-in now, so the QPointer below is null when the name was accepted.
    flush_deletes();

    // On acceptance the name is stored exactly as typed, blanks included. One click sounds, the
    // sign-in is deleted, and the tutorial ("license_explanation_form_2") is the only window up.
    if (c.accepted) {
        EXPECT_TRUE(doubles.dialogs.shown.empty());
        EXPECT_EQ(state.player_name, c.typed.toStdString());
        EXPECT_EQ(state.player_first_name, c.first_name);
        EXPECT_TRUE(state.new_player);
        EXPECT_EQ(doubles.sound.count(SoundCue::click), 1);
        EXPECT_TRUE(sign_in.isNull());
        EXPECT_EQ(screen_name(), "license_explanation_form_2");
        EXPECT_EQ(open_screens(), 1);
    } else {
        ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
        EXPECT_EQ(doubles.dialogs.shown[0].title, "Name Error");
        EXPECT_EQ(doubles.dialogs.shown[0].text, name_error_text);
        EXPECT_EQ(doubles.dialogs.shown[0].icon, MessageIcon::exclamation);
        EXPECT_FALSE(doubles.dialogs.shown[0].question);
        EXPECT_EQ(state.player_name, "");
        EXPECT_EQ(doubles.sound.count(SoundCue::click), 0);
        EXPECT_EQ(shell().current_screen(), sign_in.data());
        EXPECT_EQ(control<QLineEdit>(sign_in, "player_name_textbox")->text(), c.typed)
            << "the name stays as typed";
    }
}

// Reading the cases: "Max " differs from "Max" by its blank, so it is accepted, with first name
// "Max", the text before the first blank. " Ann Lee " begins with a blank, so its first name is
// empty. "ÉLISE" against "élise" is refused, so the case-blind comparison also covers accented
// letters.
INSTANTIATE_TEST_SUITE_P(
    Names, NewPlayerSignIn,
    ::testing::Values(
        NewPlayerCase{"KnownNameInOtherCaseIsRefused", {"Ann", "Max"}, "MAX", false, ""},
        NewPlayerCase{"KnownNameExactlyIsRefused", {"Max"}, "Max", false, ""},
        NewPlayerCase{"LongerNameIsAccepted", {"Max"}, "Max2", true, "Max2"},
        NewPlayerCase{"TrailingBlankMakesAnotherName", {"Max"}, "Max ", true, "Max"},
        NewPlayerCase{"BlanksAroundAreKept", {}, " Ann Lee ", true, ""},
        NewPlayerCase{"FirstNameIsBeforeTheBlank", {"Player"}, "Player One", true, "Player"},
        NewPlayerCase{"AccentedNameInOtherCaseIsRefused", {"élise"}, "ÉLISE", false, ""}),
    [](const auto& info) { return std::string(info.param.test_name); });

// Return and keypad Enter arrive as different key codes: the keypad sends Qt::Key_Enter with
// KeypadModifier. Both are listed so each is tested.
struct EnterKey {
    const char* test_name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class EnterInNameBox : public ShellScreens, public ::testing::WithParamInterface<EnterKey> {};

TEST_P(EnterInNameBox, SignsInLikeOk)
{
    QWidget* sign_in = open_sign_in();
    auto* box = control<QLineEdit>(sign_in, "player_name_textbox");
    QTest::keyClicks(box, "Zed");
    QTest::keyClick(box, GetParam().key, GetParam().modifiers);

    EXPECT_EQ(state.player_name, "Zed");
    EXPECT_EQ(screen_name(), "license_explanation_form_2");
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterInNameBox,
                         ::testing::Values(EnterKey{"Return", Qt::Key_Return, Qt::NoModifier},
                                           EnterKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const auto& info) { return std::string(info.param.test_name); });

// An empty name has its own message, titled "Name" rather than "Name Error", and the sign-in stays
// as it is.
TEST_F(ShellScreens, EmptyNameIsRefusedWithTheNameMessage)
{
    QWidget* sign_in = open_sign_in();
    QTest::keyClick(control<QLineEdit>(sign_in, "player_name_textbox"), Qt::Key_Return);

    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_EQ(doubles.dialogs.shown[0].title, "Name");
    EXPECT_EQ(doubles.dialogs.shown[0].text, "You must enter your name to play!");
    EXPECT_EQ(doubles.dialogs.shown[0].icon, MessageIcon::exclamation);
    EXPECT_EQ(shell().current_screen(), sign_in);
    EXPECT_TRUE(sign_in->isVisible());
}

TEST_F(ShellScreens, RefusedNameKeepsOkDisabledUntilTheNameChanges)
{
    QWidget* sign_in = open_sign_in({"Max"});
    auto* box = control<QLineEdit>(sign_in, "player_name_textbox");
    auto* ok = control<QPushButton>(sign_in, "ok_button");
    // Focus is first put on the window itself, so the later check shows the refusal moved focus to
    // the name box.
    sign_in->setFocus();
    QTest::keyClicks(box, "max");
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    // After a refusal OK stays off until the text changes, so clicking it again cannot repeat the
    // same name.
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(sign_in->focusWidget(), box) << "the name box is where the player corrects the name";

    // Enter still tries the name while OK is off.
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(doubles.dialogs.shown.size(), 2u);
    EXPECT_EQ(doubles.dialogs.shown[1].title, "Name Error");
    EXPECT_FALSE(ok->isEnabled());

    // Appending "2" makes "max2", which no longer matches "Max" even ignoring case. OK comes back
    // on and the sign-in goes through.
    QTest::keyClicks(box, "2");
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(state.player_name, "max2");
    EXPECT_EQ(screen_name(), "license_explanation_form_2");
}

// Regression: the refusal itself puts the name box first, whatever order the
// window had before it, and gives it the focus.
TEST_F(ShellScreens, RefusedNameMakesTheNameBoxFirstInTheTabOrder)
{
    QWidget* sign_in = open_sign_in({"Max"});
    auto* box = control<QLineEdit>(sign_in, "player_name_textbox");
    auto* list = control<QListWidget>(sign_in, "player_name_list");
    auto* ok = control<QPushButton>(sign_in, "ok_button");
    QTest::keyClicks(box, "MAX");
    // These calls put the list before the name box in the tab chain, with focus on the list. The
    // box is first afterwards only if handling the refusal moved it there.
    QWidget::setTabOrder(list, box);
    QWidget::setTabOrder(box, ok);
    list->setFocus();
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u) << "the name was refused";

    QWidget* first = nullptr;
    // Walks the focus chain from the window, taking the first widget Tab can reach, one that
    // accepts tab focus and is enabled and visible within the window. That is where the first Tab
    // press lands.
    for (QWidget* w = sign_in->nextInFocusChain(); w != sign_in; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(sign_in)) {
            first = w;
            break;
        }
    }
    EXPECT_EQ(first, box);
    EXPECT_EQ(sign_in->focusWidget(), box);
}

// ---- Sign-in: a returning player

TEST_F(ShellScreens, EnterInTheEmptyListSignsInAnEmptyNameAsNewPlayer)
{
    // Unlike Return in the empty text box, Return in an empty list brings no message. It signs in
    // an empty name as a new player and opens the tutorial.
    QWidget* sign_in = open_sign_in();
    QTest::keyClick(control<QListWidget>(sign_in, "player_name_list"), Qt::Key_Return);
    flush_deletes();

    EXPECT_TRUE(doubles.dialogs.shown.empty());
    EXPECT_EQ(state.player_name, "");
    EXPECT_EQ(state.player_first_name, "");
    EXPECT_TRUE(state.new_player);
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 1);
    EXPECT_EQ(screen_name(), "license_explanation_form_2");
    EXPECT_EQ(open_screens(), 1);
}

enum class Choice { enter, keypad_enter, double_click };

// The same checks run for each way a returning player can pick a name from the list: Return,
// keypad Enter or a double click.
class ReturningPlayer : public ShellScreens, public ::testing::WithParamInterface<Choice> {
protected:
    void choose(const QString& name)
    {
        QWidget* sign_in = shell().current_screen();
        auto* list = control<QListWidget>(sign_in, "player_name_list");
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // The item's centre is taken once, before any click, because both clicks of the
        // double-click case use it.
        const QPoint where = list->visualItemRect(items[0]).center();
        switch (GetParam()) {
        case Choice::enter:
            choose_in_list(sign_in, name);
            QTest::keyClick(list, Qt::Key_Return);
            break;
        case Choice::keypad_enter:
            choose_in_list(sign_in, name);
            QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Choice::double_click:
            // A real double click: the first click selects, the second signs in.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
            break;
        }
        // Removes the closed sign-in before the tests check QPointer and open_screens.
        flush_deletes();
    }
};

TEST_P(ReturningPlayer, ResumesTheLevelWayToPlayAndHintDelayOfTheLastGame)
{
    // The last record for Max is level 9, time trial, hint delay 15. Ann's later record belongs to
    // another name and is ignored.
    write_history(history_line("Max", 2, false, 700, "03-10-2001", 30) +
                  history_line("Max", 9, true, 400, "03-11-2001", 15) +
                  history_line("Ann", 4, false, 985, "03-12-2001", 45));
    QPointer<QWidget> sign_in = open_sign_in({"Max", "Ann"});
    choose("Max");

    EXPECT_EQ(state.player_name, "Max");
    EXPECT_EQ(state.player_first_name, "Max");
    EXPECT_FALSE(state.new_player);
    EXPECT_EQ(state.current_level, 9);
    EXPECT_TRUE(state.time_trial_game);
    EXPECT_EQ(state.game_kind, GameKind::time_trial);
    EXPECT_FALSE(state.combat_game);
    EXPECT_EQ(state.hint_delay_seconds, 15);
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 1);
    EXPECT_TRUE(sign_in.isNull()) << "the sign-in screen closed";
    EXPECT_NE(shell().current_screen(), nullptr);
    // A returning player goes straight to a game screen, not to the tutorial.
    EXPECT_NE(screen_name(), "license_explanation_form_2");
    EXPECT_EQ(open_screens(), 1);
    EXPECT_TRUE(doubles.dialogs.shown.empty()) << "no quit question when signing in";
}

TEST_P(ReturningPlayer, LastRecordWinsOverEarlierTimeTrials)
{
    // The newest record is level 1, not a time trial, hint delay 35. It is what counts, even
    // though both earlier records were time trials. Level 1 opens "license_level_two".
    write_history(history_line("Max", 9, true, 700, "03-10-2001", 15) +
                  history_line("Max", 6, true, 400, "03-11-2001", 20) +
                  history_line("Max", 1, false, 985, "03-12-2001", 35));
    open_sign_in({"Max"});
    choose("Max");

    EXPECT_EQ(state.current_level, 1);
    EXPECT_FALSE(state.time_trial_game);
    EXPECT_EQ(state.game_kind, GameKind::ten_problem);
    EXPECT_EQ(state.hint_delay_seconds, 35);
    EXPECT_EQ(screen_name(), "license_level_two");
}

TEST_P(ReturningPlayer, RecordsOfANameInAnotherCaseAreNotThePlayers)
{
    // Neither "max" nor "Max " equals "Max", so matching records needs exact case and blanks. Max
    // signs in as a new player with the defaults: level 1, ten problems, hint delay 30.
    write_history(history_line("max", 9, true, 700, "03-10-2001", 15) +
                  history_line("Max ", 8, true, 700, "03-10-2001", 15));
    open_sign_in({"Max"});
    choose("Max");

    EXPECT_TRUE(state.new_player);
    EXPECT_EQ(state.current_level, 1);
    EXPECT_EQ(state.game_kind, GameKind::ten_problem);
    EXPECT_EQ(state.hint_delay_seconds, 30);
    EXPECT_EQ(screen_name(), "license_explanation_form_2");
}

// Catches a sign-in with the name as the list shows it: bytes that are not
// UTF-8 show as replacement characters, and that text is another player.
TEST_P(ReturningPlayer, NameThatIsNotUtf8SignsInWithItsOwnBytes)
{
    // The last byte is not valid UTF-8, so the list shows it as a replacement character. The test
    // must choose the shown text.
    const std::string name = "Zo\xEB";
    write_history(history_line(name, 1, true, 400, "03-11-2001", 15));
    QWidget* sign_in = open_sign_in({name, "Ann"});
    const QString shown = QStringLiteral("Zo") + QChar(QChar::ReplacementCharacter);
    ASSERT_EQ(control<QListWidget>(sign_in, "player_name_list")->findItems(shown, Qt::MatchExactly).size(), 1);

    choose(shown);

    // State gets the original bytes, not the replacement-character text the list displayed. That
    // is why the history record is found.
    EXPECT_EQ(state.player_name, name);
    EXPECT_FALSE(state.new_player);
    EXPECT_TRUE(state.time_trial_game);
    EXPECT_EQ(state.hint_delay_seconds, 15);
    EXPECT_EQ(screen_name(), "license_level_two");
}

INSTANTIATE_TEST_SUITE_P(Ways, ReturningPlayer,
                         ::testing::Values(Choice::enter, Choice::keypad_enter, Choice::double_click),
                         [](const auto& info) {
                             switch (info.param) {
                             case Choice::enter: return std::string("Enter");
                             case Choice::keypad_enter: return std::string("KeypadEnter");
                             case Choice::double_click: return std::string("DoubleClick");
                             }
                             // Every enumerator returns above; this line only keeps each path of
                             // the lambda returning a value.
                             return std::string();
                         });

TEST_F(ShellScreens, UnreadableHistoryIsReportedAndTheSignInGoesOn)
{
    // A folder named like the history file makes reading it fail. One exclamation message, not a
    // question, is shown, and sign-in continues with the tutorial.
    ASSERT_TRUE(QDir().mkdir("droad.txt")); // a folder where the file should be
    QWidget* sign_in = open_sign_in({"Max"});
    choose_in_list(sign_in, "Max");
    QTest::keyClick(control<QListWidget>(sign_in, "player_name_list"), Qt::Key_Return);

    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_EQ(doubles.dialogs.shown[0].icon, MessageIcon::exclamation);
    EXPECT_FALSE(doubles.dialogs.shown[0].question);
    EXPECT_EQ(state.player_name, "Max");
    EXPECT_EQ(screen_name(), "license_explanation_form_2");
}

// Regression: Enter and keypad Enter click the focused button, as Space does.
class EnterOnFocusedButton : public ShellScreens, public ::testing::WithParamInterface<EnterKey> {};

TEST_P(EnterOnFocusedButton, ClicksOkAndExit)
{
    QWidget* sign_in = open_sign_in({"Max"});
    QTest::keyClicks(control<QLineEdit>(sign_in, "player_name_textbox"), "Zed");
    auto* exit = control<QPushButton>(sign_in, "exit_command");
    exit->setFocus();
    ASSERT_EQ(sign_in->focusWidget(), exit);
    // The recorded answer is No, so the sign-in survives the quit question and its OK can be tried
    // next.
    doubles.dialogs.answers = {false};
    // The key goes to the focused Exit button and asks the quit question, just as a click would.
    QTest::keyClick(exit, GetParam().key, GetParam().modifiers);
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_EQ(doubles.dialogs.shown[0].text, quit_text);

    auto* ok = control<QPushButton>(sign_in, "ok_button");
    ok->setFocus();
    QTest::keyClick(ok, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(state.player_name, "Zed");
    EXPECT_EQ(screen_name(), "license_explanation_form_2");
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterOnFocusedButton,
                         ::testing::Values(EnterKey{"Return", Qt::Key_Return, Qt::NoModifier},
                                           EnterKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const auto& info) { return std::string(info.param.test_name); });

// ---- Quit question and goodbye screen

struct ExitCase {
    // sound_on sets whether the click plays; answer is what the dialog double returns to the quit
    // question.
    const char* test_name;
    bool sound_on;
    bool answer;
};

class SignInExit : public ShellScreens, public ::testing::WithParamInterface<ExitCase> {};

// The Exit button asks "Quit?", with No as the default. The click sounds only when sound is on.
// Either way the sign-in stays visible behind; Yes only brings up the goodbye window, and the
// program has not ended yet.
TEST_P(SignInExit, AsksAndOnYesShowsGoodbyeOverTheSignIn)
{
    state.sound_on = GetParam().sound_on;
    QWidget* sign_in = open_sign_in({"Max"});
    doubles.dialogs.answers = {GetParam().answer};
    QTest::mouseClick(control<QPushButton>(sign_in, "exit_command"), Qt::LeftButton);

    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    const auto& question = doubles.dialogs.shown[0];
    EXPECT_TRUE(question.question);
    EXPECT_EQ(question.title, "Quit?");
    EXPECT_EQ(question.text, quit_text);
    EXPECT_EQ(question.icon, MessageIcon::question);
    EXPECT_FALSE(question.yes_is_default) << "No is the default";
    EXPECT_EQ(doubles.sound.count(SoundCue::click), GetParam().sound_on ? 1 : 0);

    EXPECT_EQ(shell().current_screen(), sign_in);
    EXPECT_TRUE(sign_in->isVisible()) << "the sign-in stays open behind";
    EXPECT_FALSE(shell().program_has_ended());
    if (GetParam().answer) {
        ASSERT_NE(shell().goodbye_screen(), nullptr);
        EXPECT_TRUE(shell().goodbye_screen()->isVisible());
    } else {
        EXPECT_EQ(shell().goodbye_screen(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SignInExit,
                         ::testing::Values(ExitCase{"YesWithSound", true, true},
                                           ExitCase{"NoWithSound", true, false},
                                           ExitCase{"YesSilent", false, true},
                                           ExitCase{"NoSilent", false, false}),
                         [](const auto& info) { return std::string(info.param.test_name); });

TEST_F(ShellScreens, ClosingTheSignInAnsweredNoKeepsIt)
{
    QWidget* sign_in = open_sign_in();
    QTest::keyClicks(control<QLineEdit>(sign_in, "player_name_textbox"), "Half typed");
    doubles.dialogs.answers = {false};

    // The close box asks the same question. On No the close event is refused, so close() returns
    // false and the typed text stays. No click sounds, since no button was pressed.
    EXPECT_FALSE(sign_in->close());
    EXPECT_TRUE(sign_in->isVisible());
    EXPECT_EQ(control<QLineEdit>(sign_in, "player_name_textbox")->text(), "Half typed");
    EXPECT_EQ(shell().goodbye_screen(), nullptr);
    EXPECT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 0);
}

TEST_F(ShellScreens, ClosingTheSignInAnsweredYesClosesItAndSaysGoodbye)
{
    QPointer<QWidget> sign_in = open_sign_in();
    doubles.dialogs.answers = {true};

    // On Yes the close is accepted, the sign-in is deleted once pending deletes run, and the
    // goodbye window is shown. Only the one question is asked.
    EXPECT_TRUE(sign_in->close());
    flush_deletes();
    EXPECT_TRUE(sign_in.isNull());
    ASSERT_NE(shell().goodbye_screen(), nullptr);
    EXPECT_TRUE(shell().goodbye_screen()->isVisible());
    EXPECT_EQ(doubles.dialogs.shown.size(), 1u);
}

TEST_F(ShellScreens, GoodbyeBeforeAnyoneSignedInGreetsAnEmptyFirstName)
{
    QWidget* sign_in = open_sign_in();
    doubles.dialogs.answers = {true};
    QTest::mouseClick(control<QPushButton>(sign_in, "exit_command"), Qt::LeftButton);

    QWidget* goodbye = shell().goodbye_screen();
    ASSERT_NE(goodbye, nullptr);
    // Before sign-in the first name is empty, so the greeting has nothing between the comma and
    // the exclamation marks.
    EXPECT_EQ(text_of(goodbye, "goodbye_label"), "Goodbye, !!!");
}

TEST_F(ShellScreens, GoodbyeGreetsThePlayerByFirstName)
{
    state.player_first_name = "Player";
    shell().show_goodbye_screen();

    QWidget* goodbye = shell().goodbye_screen();
    ASSERT_NE(goodbye, nullptr);
    EXPECT_EQ(goodbye->windowTitle(), "  Digitroad");
    EXPECT_EQ(text_of(goodbye, "goodbye_label"), "Goodbye, Player!!!");
    EXPECT_EQ(text_of(goodbye, "enjoy_label"), "Hope you enjoyed playing!");
    EXPECT_EQ(text_of(goodbye, "Label2"), "We also feature educational contests for cash prizes.");
    EXPECT_EQ(control<QPushButton>(goodbye, "CONTINUE_COMMAND")->text(), "Exit");
}

TEST_F(ShellScreens, SecondGoodbyeOnlyRaisesTheFirst)
{
    shell().show_goodbye_screen();
    QWidget* first = shell().goodbye_screen();
    // A second request reuses the first window: the shell returns the same widget, and one
    // top-level window carries the goodbye's object name.
    shell().show_goodbye_screen();

    EXPECT_EQ(shell().goodbye_screen(), first);
    int goodbyes = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        goodbyes += window->objectName() == "Good_bye_form";
    EXPECT_EQ(goodbyes, 1);
}

enum class GoodbyeWay { exit_button, close_box };

class EndingTheProgram : public ShellScreens, public ::testing::WithParamInterface<GoodbyeWay> {};

TEST_P(EndingTheProgram, EndsAtOnceWithoutAskingTheScreensBehind)
{
    QWidget* sign_in = open_sign_in();
    doubles.dialogs.answers = {true};
    QTest::mouseClick(control<QPushButton>(sign_in, "exit_command"), Qt::LeftButton);
    QWidget* goodbye = shell().goodbye_screen();
    ASSERT_NE(goodbye, nullptr);
    // The spy is made after the goodbye appears, so it counts only the end brought about by the
    // goodbye window.
    QSignalSpy ended(&shell(), &Shell::program_ended);

    if (GetParam() == GoodbyeWay::exit_button)
        QTest::mouseClick(control<QPushButton>(goodbye, "CONTINUE_COMMAND"), Qt::LeftButton);
    else
        goodbye->close();

    // Ending through the goodbye emits program_ended exactly once. It asks no second quit question
    // of the sign-in still open behind it, so the dialog count stays at the first question.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(shell().program_has_ended());
    EXPECT_EQ(doubles.dialogs.shown.size(), 1u) << "no second quit question";
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingTheProgram,
                         ::testing::Values(GoodbyeWay::exit_button, GoodbyeWay::close_box),
                         [](const auto& info) {
                             return std::string(info.param == GoodbyeWay::exit_button ? "ExitButton"
                                                                                      : "CloseBox");
                         });

// ---- Tutorial

TEST_F(ShellScreens, TutorialOpensWithItsDesignExamples)
{
    QWidget* tutorial = open_tutorial();

    EXPECT_EQ(tutorial->windowTitle(), " Digitroad - Explanation");
    // The tutorial has no close button in its title bar; Play is its way out.
    EXPECT_FALSE(tutorial->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(text_of(tutorial, "plate_number_label(0)"), "31");
    EXPECT_EQ(text_of(tutorial, "plate_number_label(1)"), "11");
    EXPECT_EQ(text_of(tutorial, "correct_answer_explanation_one"), "3 - 1 = 1 + 1");
    // The no-match plates are random. The test checks only that the two numbers differ and that
    // find_matches finds no match for them.
    const int first = text_of(tutorial, "plate_number_label(2)").toInt();
    const int second = text_of(tutorial, "plate_number_label(3)").toInt();
    EXPECT_NE(first, second);
    EXPECT_FALSE(find_matches(first, second).any_match);
    EXPECT_EQ(text_of(tutorial, "Label6"), "There is no match.");
    EXPECT_EQ(control<QTextEdit>(tutorial, "instructions_textbox")->toPlainText(),
              "The two numbers on the license plate match if adding, subtracting, multiplying, or "
              "dividing the digits of one of the numbers is equal to adding, subtracting, "
              "multiplying or dividing the digits of the other number.  \n\n"
              "Also they match if the product or sum of the digits of one number equals the other "
              "number. \n\n"
              " Finally they also match if the product of one of the numbers by an integer equals "
              "the other number.");
}

TEST_F(ShellScreens, TutorialExamplesShowTheirPairsAndTheFirstFormula)
{
    QWidget* tutorial = open_tutorial();
    ASSERT_TRUE(find_matches(24, 12).any_match);
    ASSERT_FALSE(find_matches(24, 98).any_match);
    // The first example button takes the first plate, then draws candidates for the second. Here
    // 24 equals the first and 98 gives no match, so 12 is the plate shown. value_for maps a plate
    // number n to (n - 10) / 89, e.g. 24 gives 14 / 89.
    for (int n : {24, 24, 98, 12})
        doubles.random.values.push_back(value_for(n));
    QTest::mouseClick(control<QPushButton>(tutorial, "example_command"), Qt::LeftButton);

    EXPECT_EQ(text_of(tutorial, "plate_number_label(0)"), "24");
    EXPECT_EQ(text_of(tutorial, "plate_number_label(1)"), "12");
    EXPECT_EQ(text_of(tutorial, "correct_answer_explanation_one").toStdString(),
              find_matches(24, 12).match_formulas.front());

    // The second button draws 53, then 11, which matches it and is passed over, then 82, which
    // does not match and is kept.
    for (int n : {53, 11, 82})
        doubles.random.values.push_back(value_for(n));
    ASSERT_TRUE(find_matches(53, 11).any_match);
    ASSERT_FALSE(find_matches(53, 82).any_match);
    QTest::mouseClick(control<QPushButton>(tutorial, "example_command_2"), Qt::LeftButton);

    EXPECT_EQ(text_of(tutorial, "plate_number_label(2)"), "53");
    EXPECT_EQ(text_of(tutorial, "plate_number_label(3)"), "82");
    EXPECT_EQ(text_of(tutorial, "plate_number_label(0)"), "24") << "the other plate stays";
    // One reseed and one click per button press.
    EXPECT_EQ(doubles.random.reseeds, 2);
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 2);
    EXPECT_EQ(state.current_level, 1);
}

TEST_F(ShellScreens, TutorialSearchThatFindsNothingKeepsThePlatesAndBlanksTheFormula)
{
    QWidget* tutorial = open_tutorial();
    // Every draw gives 44, so each second number equals the first. The match search then leaves
    // the first pair's plates as they were and blanks the formula.
    doubles.random.fallback = value_for(44); // every second number equals the first

    QTest::mouseClick(control<QPushButton>(tutorial, "example_command"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(tutorial, "example_command_2"), Qt::LeftButton);

    EXPECT_EQ(text_of(tutorial, "plate_number_label(0)"), "31");
    EXPECT_EQ(text_of(tutorial, "plate_number_label(1)"), "11");
    EXPECT_EQ(text_of(tutorial, "correct_answer_explanation_one"), "");
    EXPECT_EQ(text_of(tutorial, "plate_number_label(2)").toInt(), 47);
}

TEST_F(ShellScreens, TutorialButtonsAreSilentWithSoundOff)
{
    state.sound_on = false;
    QWidget* tutorial = open_tutorial();
    QTest::mouseClick(control<QPushButton>(tutorial, "example_command"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(tutorial, "example_command_2"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(tutorial, "play_command"), Qt::LeftButton);

    // Sound off silences the example buttons and Play alike.
    EXPECT_TRUE(doubles.sound.played.empty());
}

TEST_F(ShellScreens, TutorialCannotBeClosedExceptByPlay)
{
    QWidget* tutorial = open_tutorial();

    // The close is refused without asking anything; the tutorial stays current.
    EXPECT_FALSE(tutorial->close());
    EXPECT_TRUE(tutorial->isVisible());
    EXPECT_EQ(shell().current_screen(), tutorial);
    EXPECT_TRUE(doubles.dialogs.shown.empty());
}

class TutorialPlay : public ShellScreens, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(TutorialPlay, OpensTheGameScreenOfTheCurrentLevelAndCloses)
{
    state.current_level = GetParam();
    QPointer<QWidget> tutorial = open_tutorial();
    QTest::mouseClick(control<QPushButton>(tutorial, "play_command"), Qt::LeftButton);
    flush_deletes();

    EXPECT_TRUE(tutorial.isNull());
    EXPECT_NE(shell().current_screen(), nullptr);
    EXPECT_EQ(open_screens(), 1);
    EXPECT_EQ(doubles.sound.count(SoundCue::click), 1);
    EXPECT_EQ(state.current_level, GetParam());
    EXPECT_TRUE(doubles.dialogs.shown.empty());

    // The same screen the shell opens for the level anywhere else.
    const std::string after_play = screen_name();
    // A second Shell on the same platform and state shows which screen the level opens anywhere
    // else. This spares the test a hard-coded screen name per level.
    Shell other(platform, state);
    other.open_screen_for_level();
    ASSERT_NE(other.current_screen(), nullptr);
    EXPECT_EQ(after_play, other.current_screen()->objectName().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialPlay, ::testing::Values(1, 4, 9),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_F(ShellScreens, TutorialPlayAtLevelOneOpensTheLevelOneScreen)
{
    QWidget* tutorial = open_tutorial();
    QTest::mouseClick(control<QPushButton>(tutorial, "play_command"), Qt::LeftButton);

    EXPECT_EQ(screen_name(), "license_level_two");
}

// ---- Tab through the game's multi-line text boxes

enum class BoxWindow { tutorial, help_viewer, level_one_screen };

struct TabCase {
    const char* name;
    BoxWindow window;
    const char* box;
    const char* next;     // where Tab goes from the box
    const char* previous; // where Shift+Tab goes
};
// GoogleTest calls this to print the parameter in test output, giving the case name instead of raw
// bytes.
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabFromTextBox : public ShellScreens, public ::testing::WithParamInterface<TabCase> {
protected:
    QWidget* open_window()
    {
        // Returns the window holding the case's text box, already showing that box.
        switch (GetParam().window) {
        case BoxWindow::tutorial: return open_tutorial();
        case BoxWindow::help_viewer:
            // Opens help topic 16, whose text box is "explanation(16)".
            shell().show_help_topic(16);
            return shell().help_viewer();
        case BoxWindow::level_one_screen: {
            state.current_level = 1;
            shell().open_screen_for_level();
            QWidget* screen = shell().current_screen();
            // 23 and 18, a plate without a match: the rules box shows with the problem.
            doubles.random.script({value_for(23), 0.25, value_for(18)});
            // The start control is a QLabel; clicking it draws the scripted plate, and the rules
            // box then shows.
            QTest::mouseClick(control<QLabel>(screen, "start_image"), Qt::LeftButton);
            return screen;
        }
        }
        return nullptr;
    }
};

// A box the player only reads hands Tab on: it moves to the next control,
// as Shift+Tab moves back, and never goes into the text.
TEST_P(TabFromTextBox, MovesOnToTheNextControlAndShiftTabGoesBack)
{
    QWidget* window = open_window();
    ASSERT_NE(window, nullptr);
    auto* box = control<QAbstractScrollArea>(window, GetParam().box);
    ASSERT_TRUE(box && box->isVisible());
    // The text is read through the "plainText" property because the box is only known as a
    // QAbstractScrollArea.
    const QString text = box->property("plainText").toString();

    box->setFocus();
    ASSERT_EQ(window->focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), control<QWidget>(window, GetParam().next));

    // Tab moved the focus away, so it is put back before Shift+Tab is tried from the box.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->focusWidget(), control<QWidget>(window, GetParam().previous));
    // The text is unchanged, so neither key was typed into the box as a tab character.
    EXPECT_EQ(box->property("plainText").toString(), text) << "no tab went into the text";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TabFromTextBox,
    ::testing::Values(
        TabCase{"tutorial_rules", BoxWindow::tutorial, "instructions_textbox", "play_command", "example_command_2"},
        TabCase{"help_text", BoxWindow::help_viewer, "explanation(16)", "Command2", "ok_button"},
        TabCase{"level_one_rules", BoxWindow::level_one_screen, "instructions_textbox", "match_command(0)",
                "match_command(1)"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The hand-over every screen makes

// A screen of the test's own: its close handler notes what any screen's close
// handler sees of a hand-over.
class ProbeScreen : public QWidget {
public:
    // Keeps a reference to the shell, so it can read the shell's view at the moment it is closed;
    // the shell must outlive the probe.
    explicit ProbeScreen(Shell& shell) : shell_(shell) {}

    // hand_over gets this field by reference as the leaving flag it sets.
    bool leaving_screen = false;
    bool closed = false;
    bool flag_set_at_close = false;
    QWidget* screen_at_close = nullptr;
    QWidget* goodbye_at_close = nullptr;

protected:
    // Records the flag and the shell's current screen and goodbye window at close time, then
    // accepts, so the close goes ahead.
    void closeEvent(QCloseEvent* event) override
    {
        closed = true;
        flag_set_at_close = leaving_screen;
        screen_at_close = shell_.current_screen();
        goodbye_at_close = shell_.goodbye_screen();
        event->accept();
    }

private:
    Shell& shell_;
};

struct HandOverCase {
    const char* name;
    NextScreen next;
    bool with_flag; // the splash has no leaving flag
    const char* opened; // the screen that follows; nullptr for the goodbye window
};
void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class HandOver : public ShellScreens, public ::testing::WithParamInterface<HandOverCase> {};

// Catches a hand-over that opens the next screen before the closing one is
// gone (two screens up at once), or sets the flag after its close handler ran
// (the quit question asked of a screen the program itself closes).
TEST_P(HandOver, SetsTheFlagClosesThenOpensTheNext)
{
    const HandOverCase& c = GetParam();
    // Level 4 with a history record and a last score gives the screen for the level and the score
    // summary something to show.
    state.current_level = 4;
    write_history(history_line("Ann Lee", 4, false, 500));
    state.player_name = "Ann Lee";
    state.last_game_score = 500;

    ProbeScreen probe(shell());
    probe.show();
    // The splash case uses the hand_over overload that takes no leaving flag.
    if (c.with_flag)
        shell().hand_over(probe, probe.leaving_screen, c.next);
    else
        shell().hand_over(probe, c.next);

    ASSERT_TRUE(probe.closed);
    EXPECT_FALSE(probe.isVisible());
    // The flag already read true inside the close handler, so it was set before the close.
    EXPECT_EQ(probe.flag_set_at_close, c.with_flag);
    EXPECT_EQ(probe.screen_at_close, nullptr) << "the next screen opened before this one closed";
    EXPECT_EQ(probe.goodbye_at_close, nullptr) << "the goodbye opened before this screen closed";
    if (c.opened) {
        EXPECT_EQ(screen_name(), c.opened);
        EXPECT_EQ(shell().goodbye_screen(), nullptr);
    } else {
        ASSERT_NE(shell().goodbye_screen(), nullptr);
        EXPECT_TRUE(shell().goodbye_screen()->isVisible());
        EXPECT_EQ(shell().current_screen(), nullptr);
    }
    // A hand-over never asks the quit question.
    EXPECT_TRUE(doubles.dialogs.shown.empty()) << "a hand-over asks nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOver,
    ::testing::Values(HandOverCase{"splash_to_sign_in", NextScreen::sign_in, false, "name_form"},
                      HandOverCase{"to_tutorial", NextScreen::tutorial, true, "license_explanation_form_2"},
                      HandOverCase{"to_screen_for_level", NextScreen::screen_for_level, true, "license"},
                      HandOverCase{"to_score_summary", NextScreen::score_summary, true, "show_scores_form"},
                      HandOverCase{"to_goodbye", NextScreen::goodbye, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Regression: a screen that goes away without a successor, and without the
// goodbye window up, must not leave the program running with no window.
TEST_F(ShellScreens, ScreenGoneWithoutASuccessorEndsTheRun)
{
    // Opening the tutorial is a hand-over with a successor: the sign-in goes and the run
    // continues.
    QPointer<QWidget> sign_in = open_sign_in();
    QSignalSpy ended(&shell(), &Shell::program_ended);
    shell().open_tutorial(); // a successor: the run goes on
    flush_deletes();
    EXPECT_TRUE(sign_in.isNull());
    EXPECT_EQ(ended.count(), 0);

    QPointer<QWidget> tutorial = shell().current_screen();
    // Deleting the current screen with no next screen and no goodbye window up ends the run once.
    tutorial->deleteLater();
    flush_deletes();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(shell().program_has_ended());
}

TEST_F(ShellScreens, ScreenClosedBehindTheGoodbyeLeavesTheEndToIt)
{
    QWidget* sign_in = open_sign_in();
    doubles.dialogs.answers = {true};
    QSignalSpy ended(&shell(), &Shell::program_ended);
    // After Yes the goodbye window is up, so closing the sign-in leaves program_ended unsignalled;
    // the goodbye ends the run itself.
    sign_in->close();
    flush_deletes();
    ASSERT_NE(shell().goodbye_screen(), nullptr);
    EXPECT_EQ(ended.count(), 0) << "the goodbye window is up and ends the run itself";
}

} // namespace
