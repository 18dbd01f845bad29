#pragma once

// The set-up every screen test shares: the screens read and write the history
// file in the current folder, so each test gets a fresh one of its own; the
// platform is made of doubles the test scripts and inspects.

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <ios>
#include <memory>
#include <string>

#include "doubles/platform_doubles.h"
#include "shell/game_history.h"
#include "shell/program_state.h"
#include "app/shell.h"

namespace test_support {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previous_folder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }

    void TearDown() override
    {
        shell_.reset();
        // Screens closed during the test are deleted later; they must go while
        // the doubles they point at still live, and before the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(previous_folder);
    }

    // Windows closed with WA_DeleteOnClose go at the next turn of the event
    // loop; this lets them go now.
    static void flush_deletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Made on first use, so a test can still arrange the state (or put in a
    // shell of its own in shell_) before the shell sees it.
    Shell& shell()
    {
        if (!shell_)
            shell_ = std::make_unique<Shell>(platform, state);
        return *shell_;
    }

    // One record as the game writes it; written by hand here rather than by the
    // game's own formatter, so a fault in that formatter cannot hide itself.
    static std::string history_line(const std::string& name, int level, bool time_trial, int score,
                                     const std::string& date = "03-14-2001", int hint_delay = 30)
    {
        return "\"" + name + "\",\"" + date + "\"," + std::to_string(level) + "," +
               (time_trial ? "#TRUE#" : "#FALSE#") + "," + std::to_string(score) + "," +
               std::to_string(hint_delay) + "\r\n";
    }

    // Binary, so the CR LF line ends reach the file as they are.
    static void write_history(const std::string& bytes) { put_history(bytes, std::ios::trunc); }
    static void append_history(const std::string& bytes) { put_history(bytes, std::ios::app); }

    QTemporaryDir folder;
    QString previous_folder;
    PlatformDoubles doubles;
    Platform platform = doubles.platform();
    ProgramState state;
    std::unique_ptr<Shell> shell_;

private:
    static void put_history(const std::string& bytes, std::ios::openmode mode)
    {
        std::ofstream out(game_history_file, std::ios::binary | std::ios::out | mode);
        ASSERT_TRUE(out.is_open()) << game_history_file;
        out << bytes;
    }
};

} // namespace test_support
