/*
 * Drives the desktop platform's real Qt message boxes. answer_message_box must be armed before
 * ask_yes_no or show_message is called, because those calls block until the box closes. It starts
 * a timer that runs inside the dialog's own event loop, waits for the modal box to appear, records
 * its properties through the inspect callback and then clicks the chosen button. Each test then
 * compares what was recorded with the MessageIcon, text and default flag it passed in.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "shell/desktop_platform.h"

namespace {

// Runs inspect on the message box once it is up, then presses answer.
void answer_message_box(QMessageBox::StandardButton answer, std::function<void(QMessageBox&)> inspect)
{
    // The timer has no parent and lives on the heap because it must keep firing after this
    // function returns, while the blocking dialog runs; deleteLater frees it once the box is
    // found.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // Using the timer as the context object ties the connection's life to the timer.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, inspect] {
        // Until the box is shown this is null, and qobject_cast also yields null for a modal
        // widget that is not a QMessageBox, so the tick just waits for the next one.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopping before inspect and the click keeps a later tick from reaching the same box
        // again while it closes.
        poll->stop();
        poll->deleteLater();
        inspect(*box);
        // If the box has no such button, reject still closes it, so the blocking call in the test
        // cannot wait forever.
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();
    });
    poll->start();
}

TEST(DesktopDialogs, QuestionHasItsIconButtonsDefaultAndLines)
{
    DesktopPlatform desktop;
    Platform platform = desktop.platform();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Default-constructed flags are empty, so a box that was never inspected fails the buttons
    // check.
    QMessageBox::StandardButtons buttons;
    QAbstractButton* default_button = nullptr;
    QAbstractButton* yes_button = nullptr;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    answer_message_box(QMessageBox::No, [&](QMessageBox& box) {
        icon = box.icon();
        buttons = box.standardButtons();
        default_button = box.defaultButton();
        yes_button = box.button(QMessageBox::Yes);
        title = box.windowTitle();
        text = box.text();
        format = box.textFormat();
    });

    // Two bare carriage returns here are expected as two newlines in the box text, and the markup
    // is expected to show as typed.
    const bool yes = platform.dialogs.ask_yes_no("Please Change Screen Resolution", "First <b>line</b>\r\rLast line",
                                                 MessageIcon::exclamation, true);

    EXPECT_FALSE(yes);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    // Comparing pointers checks that the default is the very Yes button of this box.
    EXPECT_EQ(default_button, yes_button);
    EXPECT_EQ(title, "Please Change Screen Resolution");
    // The game separates lines with a bare carriage return; the box shows them as lines.
    EXPECT_EQ(text, "First <b>line</b>\n\nLast line");
    EXPECT_EQ(format, Qt::PlainText) << "a name with markup in it must show as typed";
}

TEST(DesktopDialogs, MessageHasOnlyOkAndItsIcon)
{
    DesktopPlatform desktop;
    Platform platform = desktop.platform();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    answer_message_box(QMessageBox::Ok, [&](QMessageBox& box) {
        icon = box.icon();
        buttons = box.standardButtons();
    });

    platform.dialogs.show_message("Game History", "The file could not be written.", MessageIcon::exclamation);

    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

TEST(DesktopDialogs, QuestionWithNoAsDefault)
{
    DesktopPlatform desktop;
    Platform platform = desktop.platform();
    QAbstractButton* default_button = nullptr;
    QAbstractButton* no_button = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    answer_message_box(QMessageBox::Yes, [&](QMessageBox& box) {
        default_button = box.defaultButton();
        no_button = box.button(QMessageBox::No);
        icon = box.icon();
    });

    // Yes is clicked, so the call must return true even though No was the default.
    EXPECT_TRUE(platform.dialogs.ask_yes_no("Quit?", "Are You Sure You Want To Quit?", MessageIcon::question, false));
    EXPECT_EQ(default_button, no_button);
    EXPECT_EQ(icon, QMessageBox::Question);
}

} // namespace
