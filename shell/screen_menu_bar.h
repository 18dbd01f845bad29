#pragma once

// The menu bar of the four menu screens (level-1, four plates, rearrange and
// the score summary): Level, Options, Settings, Help and Exit. Each screen
// builds its own copy at its load; the copies differ a little in which items
// they have, in a few captions and names and in the order of two Help items,
// all of it held as data in one place. The menus keep no state of their own:
// mark_menus sets their check marks and enabled states from the program state.

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class ScreenHost;
enum class NextScreen;

enum class MenuScreen { level_one, four_plates, rearrange, score_summary };

class ScreenMenuBar : public QObject {
    Q_OBJECT
public:
    // What the screen that carries the menu does for it: hand over from
    // itself to the next screen (so no question is asked and its game is
    // dropped), and its own Exit.
    struct Carrier {
        std::function<void(NextScreen)> hand_over;
        std::function<void()> exit;
    };

    ScreenMenuBar(QMainWindow* window, MenuScreen screen, ScreenHost& host, Carrier carrier);

    // The check marks and enabled states from the program state.
    void mark_menus();

    // Combat is played on the four-plate screen only; the level it is played
    // at when the summary's Combat item is chosen after a game at level
    // `level`: the level itself when it has four plates, else the nearest
    // level that has.
    static int combat_level_for(int level);

private:
    void build(QMainWindow* window);
    QMenu* add_menu(QMenu* parent_or_null, QMainWindow* window, const char* name,
                    const char* caption);
    QAction* add_item(QMenu* menu, const QString& name, const QString& caption,
                      std::function<void()> command);

    void choose_level(int index);
    void choose_way_to_play(int kind);
    void choose_hint_delay(int index);
    void reopen_screen(bool combat_chosen);
    void choose_sound(int index);
    void open_tutorial();

    MenuScreen screen_;
    ScreenHost& host_;
    Carrier carrier_;

    std::array<QAction*, 11> level_items_{};
    std::array<QAction*, 3> way_items_{}; // Ten Problem, Time Trial, Combat (or null)
    std::array<QAction*, 2> sound_items_{};
    QMenu* hint_menu_ = nullptr;
    std::array<QAction*, 13> hint_items_{};
};
