/*
 * Builds and drives the menu bar that each menu screen carries, from a per-screen table of object
 * names and captions. build creates the Level, Options, Settings, Help and Exit entries once and
 * keeps the checkable items in arrays, so that mark_menus can later set their checks and enabled
 * states from the shared ProgramState. Choosing a level, a way to play or a hint delay writes
 * ProgramState and then hands over through the Carrier to the screen for the level. Sound only
 * updates the state and its own two marks, and the Help items call the ScreenHost directly.
 */
#include "shell/screen_menu_bar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstdint>

#include "shell/program_state.h"
#include "shell/screen_host.h"

namespace {

// The level items, the same on every screen; the stored level is the index
// plus 1. Four captions quote a button's name.
const char* const level_captions[] = {
    "Level 1 - One plate game with \"Match\" or \"No Match\" button.",
    "Level 2 - Four plate game with hints supplied.",
    "Level 3 - Four plate game with hint after delay.",
    "Level 4 - Four plate game with varying first numbers.",
    "Level 5 - Four plate game with varying first numbers / \"No Solution\" button.",
    "Level 6 - Four plate game, you must find two or more matches.",
    "Level 7 - Four plate game, find two or more matches / \"No Solution\" button.",
    "Level 8 - One plate game, must re-arrange numbers to form a match.",
    "Level 9 - One plate game, must re-arrange numbers to form a match / \"No Solution\" button.",
    "Level 10 - One plate game, must re-arrange numbers to form two or more matches.",
    "Level 11 - One plate game, must re-arrange numbers to form two or more matches / \"No solution\" button.",
};

// Twelve timed delays sit at indices 0 to 11, running from 5 to 60 seconds in steps of 5, followed
// by the No Hint item at index 12.
constexpr int hint_item_count = 13;
constexpr int no_hint_item = 12;

// A help item: the topic it opens and its caption.
struct HelpItem {
    // This is the object name given to the help action, used as it stands.
    const char* name;
    const char* caption;
    // The topic number passed to ScreenHost::show_help_topic when the item is chosen.
    int topic;
};

// How one screen's copy of the menu bar differs from the others.
struct MenuVariant {
    // When false, the Options menu gets no Combat item and way_items_[2] stays null.
    bool has_combat;
    const char* hint_menu_name;    // null: no hint-delay submenu
    const char* hint_menu_caption;
    // "Seconds" or "seconds", the blanks after 5, and item 5's own spelling.
    const char* seconds_word;
    const char* five_gap;
    // Index 5 uses this whole caption instead of a computed one, so its capitalisation can differ
    // from seconds_word.
    const char* thirty_caption;
    // These are the object names of the Help menu and the Exit action; the score summary
    // capitalises them.
    const char* help_menu_name;
    const char* exit_menu_name;
    // Help items 2 to 8, in their order on this screen.
    std::array<HelpItem, 7> help_items;
};

// Returns a reference to a function-local static, so each MenuVariant and its string pointers
// outlive every menu bar built from it.
const MenuVariant& variant_of(MenuScreen screen)
{
    static const MenuVariant four_plates{
        true, "hint_delay_list", "Hint Delay", "Seconds", "  ", "30 seconds", "help_menu", "exit_menu",
        {{{"genereal_des_menu", "General Description", 16},
          {"scoring_menu", "Scoring", 17},
          {"browsing_menu", "Browsing (recommended)", 7},
          {"combat_game_instructions_menu", "Combat! Game Instructions", 21},
          {"two_menu", "Two or more matches explanation", 2},
          {"why_play_menu", "Why Play?", 18},
          {"suggestions_menu", "Game Tips and Strategies", 20}}}};
    // The level-1 and rearrange screens list the Combat instructions before
    // Browsing, and the general description with a leading blank.
    static const std::array<HelpItem, 7> game_help{{
        {"instructions_menu", " General Description", 16},
        {"scoring_menu", "Scoring", 17},
        {"combat_game_instructions_menu", "Combat! Game Instructions", 21},
        {"browsing_menu", "Browsing (recommended)", 7},
        {"two_menu", "Two or more matches explanation", 2},
        {"why_play_menu", "Why Play?", 18},
        {"suggestions_menu", "Game Tips and Strategies", 20},
    }};
    // This variant has no hint submenu: every hint field is null, and build tests that through
    // hint_menu_name.
    static const MenuVariant level_one{false,      nullptr,     nullptr,     nullptr,   nullptr,
                                       nullptr,    "help_menu", "exit_menu", game_help};
    static const MenuVariant rearrange{false,       "hint_menu", "Hint",     "seconds", " ",
                                       "30 seconds", "help_menu", "exit_menu", game_help};
    static const MenuVariant score_summary{
        true, "hint_delay_list", "Hint Delay", "Seconds", "  ", "30 Seconds", "Help_menu", "Exit_menu",
        {{{"instructions_menu", "General Description", 16},
          {"Scoring_menu", "Scoring", 17},
          {"combat_game_instructions_menu", "Combat! Game Instructions", 21},
          {"browse_menu", "Browsing (recommended)", 7},
          {"two_menu", "Two or more matches explanation", 2},
          {"why_play_menu", "Why Play?", 18},
          {"Suggestions_menu", "Game Tips and Strategies", 20}}}};
    switch (screen) {
    case MenuScreen::level_one: return level_one;
    case MenuScreen::four_plates: return four_plates;
    case MenuScreen::rearrange: return rearrange;
    case MenuScreen::score_summary: return score_summary;
    }
    // Reached only for a value outside the four enumerators.
    return level_one;
}

// Example: index 3 gives 20, then " ", then seconds_word, which is "20 Seconds" on the four-plate
// screen. Index 0 uses five_gap, giving "5  Seconds" there and "5 seconds" on the rearrange
// screen. Index 12 gives "No Hint".
QString hint_caption(const MenuVariant& v, int index)
{
    if (index == no_hint_item)
        return QStringLiteral("No Hint");
    // The formula would give 30 here, but the variant supplies the whole caption instead.
    if (index == 5)
        return QString::fromLatin1(v.thirty_caption);
    const int seconds = (index + 1) * 5;
    const char* gap = index == 0 ? v.five_gap : " ";
    return QString::number(seconds) + QLatin1String(gap) + QLatin1String(v.seconds_word);
}

// The stored delay for an item: index 0 gives 5, index 11 gives 60, and index 12 gives
// ProgramState::no_hint_delay. mark_menus compares this value with the state to find the item to
// check.
std::int16_t hint_delay_of(int index)
{
    return index == no_hint_item ? ProgramState::no_hint_delay : static_cast<std::int16_t>((index + 1) * 5);
}

// Menus show captions as they are: an ampersand is a character, never the
// mark of an access key.
QString shown_as_is(const QString& caption)
{
    // replace works in place, so the const argument is copied first.
    QString text = caption;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// Parenting to the window ties this object's lifetime to it. Building in the constructor means
// every item pointer is set before mark_menus is first called.
ScreenMenuBar::ScreenMenuBar(QMainWindow* window, MenuScreen screen, ScreenHost& host,
                             Carrier carrier)
    : QObject(window), screen_(screen), host_(host), carrier_(std::move(carrier))
{
    build(window);
}

QMenu* ScreenMenuBar::add_menu(QMenu* parent, QMainWindow* window, const char* name,
                               const char* caption)
{
    // A null parent makes a top-level menu on the window's bar; otherwise the menu becomes a
    // submenu of the parent.
    QMenu* menu = parent ? parent->addMenu(shown_as_is(QString::fromLatin1(caption)))
                         : window->menuBar()->addMenu(shown_as_is(QString::fromLatin1(caption)));
    menu->setObjectName(QString::fromLatin1(name));
    // The menu and the action that shows it in its parent carry the same name, so a lookup by name
    // finds either one.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* ScreenMenuBar::add_item(QMenu* menu, const QString& name, const QString& caption,
                                 std::function<void()> command)
{
    QAction* item = menu->addAction(shown_as_is(caption));
    item->setObjectName(name);
    // Every item starts checkable, and the Help items switch this off after creation. Qt toggles a
    // checkable item's mark on each click, and mark_menus and choose_sound then overwrite that
    // mark.
    item->setCheckable(true);
    // The command is moved into the lambda, which lives as long as the connection to this object.
    connect(item, &QAction::triggered, this, [command = std::move(command)] { command(); });
    return item;
}

void ScreenMenuBar::build(QMainWindow* window)
{
    const MenuVariant& v = variant_of(screen_);
    // Keeps the bar inside the window rather than in a platform-wide menu bar.
    window->menuBar()->setNativeMenuBar(false);

    QMenu* level_menu = add_menu(nullptr, window, "level_menu", "Level");
    // Item i stores level i+1 through choose_level, and the object names run from
    // level_menu_selection(0) to level_menu_selection(10).
    for (int i = 0; i < int(level_items_.size()); ++i)
        level_items_[i] = add_item(level_menu, QStringLiteral("level_menu_selection(%1)").arg(i),
                                   QString::fromLatin1(level_captions[i]), [this, i] { choose_level(i); });

    QMenu* options = add_menu(nullptr, window, "Options_menu", "Options");
    way_items_[0] = add_item(options, "Ten_Problem_Game_Menu", "Ten Problem Game",
                             [this] { choose_way_to_play(int(GameKind::ten_problem)); });
    way_items_[1] = add_item(options, "Time_Trial_Menu", "Time Trial Game",
                             [this] { choose_way_to_play(int(GameKind::time_trial)); });
    // Without Combat, way_items_[2] stays null and mark_menus skips it.
    if (v.has_combat)
        way_items_[2] = add_item(options, "combat_menu", "Combat! Vorsus Game",
                                 [this] { choose_way_to_play(int(GameKind::combat)); });

    QMenu* settings = add_menu(nullptr, window, "settings_menu", "Settings");
    QMenu* sound = add_menu(settings, window, "sound_menu", "Sound");
    const char* const sound_captions[] = {"On", "Off"};
    for (int i = 0; i < 2; ++i)
        sound_items_[i] = add_item(sound, QStringLiteral("sound_control_menu(%1)").arg(i),
                                   QString::fromLatin1(sound_captions[i]), [this, i] { choose_sound(i); });
    // The level-one screen has no hint submenu, so hint_menu_ stays null there.
    if (v.hint_menu_name) {
        hint_menu_ = add_menu(settings, window, v.hint_menu_name, v.hint_menu_caption);
        for (int i = 0; i < hint_item_count; ++i)
            hint_items_[i] = add_item(hint_menu_, QStringLiteral("hint_delay_menu(%1)").arg(i),
                                      hint_caption(v, i), [this, i] { choose_hint_delay(i); });
    }

    QMenu* help = add_menu(nullptr, window, v.help_menu_name, "Help");
    // The Help menu runs Tutorial, then the variant's seven topics, then About, and none of these
    // items shows a mark.
    add_item(help, "beginners_menu", "Tutorial", [this] { open_tutorial(); })->setCheckable(false);
    for (const HelpItem& topic : v.help_items) {
        const int number = topic.topic;
        add_item(help, QString::fromLatin1(topic.name), QString::fromLatin1(topic.caption),
                 [this, number] { host_.show_help_topic(number); })
            ->setCheckable(false);
    }
    add_item(help, "about_menu", "About Digitroad", [this] { host_.show_about_screen(); })
        ->setCheckable(false);

    // Exit is an action on the bar itself rather than a menu, so it runs on a single click.
    QAction* exit = window->menuBar()->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QString::fromLatin1(v.exit_menu_name));
    connect(exit, &QAction::triggered, this, [this] { carrier_.exit(); });
}

void ScreenMenuBar::mark_menus()
{
    // The shared state is read on each call, so calling this again after any change resets every
    // mark. A level item is checked only when current_level is between 1 and 11.
    ProgramState& state = host_.state();

    // 1. The game screens mark the level being played; the summary none.
    for (int i = 0; i < int(level_items_.size()); ++i)
        level_items_[i]->setChecked(screen_ != MenuScreen::score_summary && i == state.current_level - 1);

    // 2. The hint-delay submenu.
    if (hint_menu_) {
        // This is cleared when the submenu is disabled, so no delay shows a mark while none can be
        // chosen.
        bool marked = true;
        // Everything is re-enabled first, because an earlier call may have left single items or
        // the whole submenu disabled.
        hint_menu_->menuAction()->setEnabled(true);
        for (QAction* item : hint_items_)
            item->setEnabled(true);
        // This test also catches current_level 1 and any lower value, not only level 2.
        if (screen_ == MenuScreen::four_plates && state.current_level <= 2) {
            // Level 2 shows its hint at once: there is no delay to choose.
            hint_menu_->menuAction()->setEnabled(false);
            marked = false;
        }
        if (screen_ == MenuScreen::score_summary && state.game_kind == GameKind::time_trial) {
            // After a Time Trial the shorter delays are not offered.
            for (int i = 0; i <= 4; ++i)
                hint_items_[i]->setEnabled(false);
        }
        // 3. The delay's mark.
        for (int i = 0; i < hint_item_count; ++i)
            hint_items_[i]->setChecked(marked && i < no_hint_item && hint_delay_of(i) == state.hint_delay_seconds);
        // The loop leaves index 12 unchecked, so No Hint is matched here on no_hint_delay rather
        // than on a number of seconds. Example: a hint_delay_seconds of 20 checks index 3 alone.
        hint_items_[no_hint_item]->setChecked(marked && state.hint_delay_seconds == ProgramState::no_hint_delay);
    }

    // 4. The sound marks.
    sound_items_[0]->setChecked(state.sound_on);
    // The two sound items mirror sound_on, and exactly one of them is checked.
    sound_items_[1]->setChecked(!state.sound_on);

    // 5. The way to play.
    const bool combat_marked = way_items_[2] && state.combat_game;
    // Combat takes precedence over the time-trial flag, but only where its item exists. Otherwise
    // exactly one of Time Trial and Ten Problem is checked.
    if (way_items_[2])
        way_items_[2]->setChecked(combat_marked);
    way_items_[1]->setChecked(!combat_marked && state.time_trial_game);
    way_items_[0]->setChecked(!combat_marked && !state.time_trial_game);
}

int ScreenMenuBar::combat_level_for(int level)
{
    // Examples: level 1 gives 2, level 5 stays 5, and level 9 gives 7.
    return std::clamp(level, 2, 7);
}

void ScreenMenuBar::choose_level(int index)
{
    // Index 0 stores level 1, and the hand-over then opens the screen for that level.
    host_.state().current_level = static_cast<std::int16_t>(index + 1);
    carrier_.hand_over(NextScreen::screen_for_level);
}

void ScreenMenuBar::choose_way_to_play(int kind)
{
    // The int is cast back to GameKind, since the lambdas in build pass GameKind values converted
    // to int.
    host_.state().set_game_kind(static_cast<GameKind>(kind));
    // Only the Combat choice asks reopen_screen to move the level.
    reopen_screen(static_cast<GameKind>(kind) == GameKind::combat);
}

void ScreenMenuBar::choose_hint_delay(int index)
{
    // Index 12 stores no_hint_delay and the other indices store 5 to 60 seconds; the screen then
    // reopens with the new delay.
    host_.state().hint_delay_seconds = hint_delay_of(index);
    reopen_screen(false);
}

void ScreenMenuBar::reopen_screen(bool combat_chosen)
{
    // The summary's Combat item leads to the four-plate screen, the only one
    // that plays Combat, at the nearest level it plays.
    if (screen_ == MenuScreen::score_summary && combat_chosen) {
        ProgramState& state = host_.state();
        // The level is set before the hand-over, so the next screen is picked from the adjusted
        // level: a summary after level 9 reopens at level 7 on the four-plate screen.
        state.current_level = static_cast<std::int16_t>(combat_level_for(state.current_level));
    }
    // Every other choice, and every other screen, reopens at the unchanged level.
    carrier_.hand_over(NextScreen::screen_for_level);
}

void ScreenMenuBar::choose_sound(int index)
{
    // There is no hand-over here, so the setting takes effect on the screen that is already open.
    host_.state().sound_on = index == 0;
    // Both marks are set, because Qt toggled only the item that was clicked.
    sound_items_[0]->setChecked(index == 0);
    sound_items_[1]->setChecked(index != 0);
}

void ScreenMenuBar::open_tutorial()
{
    carrier_.hand_over(NextScreen::tutorial);
}
