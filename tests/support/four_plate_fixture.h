#pragma once

// Games on the four-plate screen, played through the shell with the platform
// doubles: the test chooses the plates through the scripted random values,
// moves the clock and calls the timers' ticks itself.

#include <QLabel>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>

#include "games/four_plate_problem.h"
#include "games/license.h"
#include "games/match_test.h"
#include "support/game_fixture.h"

// Places and sizes read as numbers in a failure message. Beside the Qt types,
// outside the tests' namespace: GoogleTest finds a PrintTo only there.
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }

namespace test_support {

// A problem as the test wants the generator to draw it.
struct Plates {
    std::array<int, 4> firsts;
    std::array<int, 4> seconds;
    int correct = 0;
    bool no_solution = false;
};

class FourPlateGame : public GameTest {
protected:
    license* open(int level, bool keep_real_timers = false)
    {
        screen = open_level<license>(level, keep_real_timers);
        return screen;
    }

    // Scripts the random values that make the generator draw exactly these
    // plates, each second number accepted at its first try.
    void script(const Plates& p)
    {
        const int level = state.current_level;
        doubles.random.script({rnd_for(p.firsts[0])});
        if (level >= 4)
            doubles.random.script({rnd_for(p.firsts[1]), rnd_for(p.firsts[2]), rnd_for(p.firsts[3])});
        else
            ASSERT_TRUE(p.firsts[1] == p.firsts[0] && p.firsts[2] == p.firsts[0] &&
                        p.firsts[3] == p.firsts[0]);
        doubles.random.script({rnd_for_index(p.correct, 4)});
        if (level_has_no_solution_button(level))
            doubles.random.script({p.no_solution ? 0.5 : 0.1});
        for (int k = 0; k < 4; ++k) {
            const MatchResult m = find_matches(p.firsts[k], p.seconds[k]);
            const bool target = k == p.correct && !p.no_solution;
            const bool accepted = level_wants_two_matches(level)
                                      ? (target ? m.match_count >= 2 : m.match_count == 1)
                                      : (target ? m.any_match : !m.any_match);
            ASSERT_TRUE(accepted) << "plate " << k << ": " << p.firsts[k] << "/" << p.seconds[k]
                                  << " would make the generator draw on";
            doubles.random.script({rnd_for(p.seconds[k])});
        }
    }

    // Poses the problem and lets the first tick come.
    void pose(const Plates& p)
    {
        script(p);
        click_start();
        tick(0.1);
    }

    // Poses the problem and lets its hint come up, on a screen opened with a
    // hint delay of 5 seconds.
    void pose_until_hint(const Plates& p)
    {
        ASSERT_EQ(state.hint_delay_seconds, 5);
        pose(p);
        tick(5.5);
        ASSERT_TRUE(shown("formula_label"));
    }

    // A key typed by a player, delivered where the keyboard focus is.
    void press(char key)
    {
        QWidget* target = screen->focusWidget() ? screen->focusWidget() : screen;
        QTest::keyClick(target, key);
    }

    void click_plate(int k) { click(QStringLiteral("plate_picture(%1)").arg(k)); }
    void click_no_solution() { click("no_solution_command"); }

    license* screen = nullptr;
};

// Level 2 and 3 problems share one first number on all four plates.
inline const Plates level2_plates{{26, 26, 26, 26}, {10, 93, 16, 20}, 1};
// Four first numbers of their own (levels 4 to 7); plate 2 holds 45 / 90.
inline const Plates level4_plates{{26, 31, 45, 50}, {10, 16, 90, 12}, 2};
// Levels 5 and 7 without a solution.
inline const Plates level5_no_solution{{26, 31, 45, 50}, {10, 16, 13, 12}, 2, true};
inline const Plates level7_no_solution{{26, 31, 45, 50}, {15, 11, 10, 14}, 1, true};
// Level 6: 26 / 62 matches four ways, every decoy exactly one way.
inline const Plates level6_plates{{26, 26, 26, 26}, {62, 15, 17, 18}, 0};

} // namespace test_support
