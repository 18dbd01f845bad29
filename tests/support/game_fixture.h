#pragma once

// The set-up the game screens' tests share: a signed-in player, the screen for
// the current level opened through the shell, its real timers stopped so that
// only the test's own ticks move the game, and ways to find and read its
// controls by name.

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "games/game_screen.h"
#include "shell/game_fonts.h"
#include "support/screen_fixture.h"

namespace test_support {

// The Rnd value that makes CInt(89 x Rnd + 10) draw this plate number.
inline double rnd_for(int plate_number)
{
    return (plate_number - 10) / 89.0;
}

// The Rnd value that makes Int(n x Rnd) come out as k.
inline double rnd_for_index(int k, int n)
{
    return (k + 0.5) / n;
}

class GameTest : public ScreenTest {
protected:
    void SetUp() override
    {
        static const bool fonts = (install_game_fonts(), true);
        (void)fonts;
        ScreenTest::SetUp();
        state.set_defaults();
        state.player_name = "Ann Lee";
        state.player_first_name = "Ann";
        state.new_player = false;
    }

    // Opens the screen of the current level as ScreenType.
    template <typename ScreenType>
    ScreenType* open_game(bool keep_real_timers = false)
    {
        shell().open_screen_for_level();
        auto* opened = qobject_cast<ScreenType*>(shell().current_screen());
        EXPECT_NE(opened, nullptr);
        game = opened;
        if (opened && !keep_real_timers) {
            timer("Timer1")->stop();
            timer("Timer2")->stop();
        }
        return opened;
    }

    // Opens the screen of this level as ScreenType.
    template <typename ScreenType>
    ScreenType* open_level(int level, bool keep_real_timers = false)
    {
        state.current_level = static_cast<std::int16_t>(level);
        return open_game<ScreenType>(keep_real_timers);
    }

    QTimer* timer(const char* name) const { return game->findChild<QTimer*>(name); }
    QWidget* widget(const QString& name) const
    {
        auto* found = game->findChild<QWidget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLabel* label(const QString& name) const
    {
        auto* found = game->findChild<QLabel*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& name) const
    {
        QLabel* found = label(name);
        return found ? found->text() : QString();
    }
    bool shown(const QString& name) const
    {
        QWidget* found = widget(name);
        return found && found->isVisible();
    }

    // A click on the start button's image.
    void click_start()
    {
        QLabel* image = label("start_image");
        ASSERT_TRUE(image && image->isVisible());
        QTest::mouseClick(image, Qt::LeftButton);
    }

    // A mouse click on a control that must be in view.
    void click(const QString& name)
    {
        QWidget* target = widget(name);
        ASSERT_TRUE(target && target->isVisible()) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // Timer1 after the clock has moved on by seconds_later.
    void tick(double seconds_later = 0.0)
    {
        doubles.clock.advance(seconds_later);
        game->timer1_tick();
    }
    // Both timers, every 100 ms, for a number of ticks.
    void run_ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            doubles.clock.advance(0.1);
            game->timer1_tick();
            game->timer2_tick();
        }
    }

    // Timer2 only (the banners and the reveal), every 100 ms, for a number of ticks.
    void ticks2(int count)
    {
        for (int i = 0; i < count; ++i) {
            doubles.clock.advance(0.1);
            game->timer2_tick();
        }
    }

    std::string history() const
    {
        QFile file(game_history_file);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    GameScreen* game = nullptr;
};

} // namespace test_support
