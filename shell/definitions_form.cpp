/*
 * Builds the help viewer for the topic that the program state's help_topic names. One hidden
 * read-only box is made for each help topic and kept by topic number. The state's topic then picks
 * the box that is shown and the title on the label. shown_explanation and shown_title read
 * help_topic again on each call, so Print uses whatever topic the state names when it is clicked.
 * Printing sends the title and the box's text, with CR LF line ends, to the platform printer, and
 * any failure is explained in a message box.
 */
#include "shell/definitions_form.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>

#include "assets/pictures.h"
#include "shell/form_controls.h"
#include "shell/help_text.h"
#include "shell/help_topics.h"
#include "shell/platform.h"
#include "shell/program_state.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"
#include "shell/sound_cues.h"

namespace {

const char* const print_failed_title = "Print";

// The boxes hold their lines as Qt paragraphs; the printout counts the CR and
// LF of every line end, so the text is read back with them.
std::string text_with_crlf(const QPlainTextEdit* box)
{
    // Each LF becomes CR LF, so a box holding "a\nb" reads back as "a\r\nb".
    return box->toPlainText().replace('\n', QStringLiteral("\r\n")).toStdString();
}

QString text_for_box(std::string_view text)
{
    // The reverse of text_with_crlf: CR LF in the topic text becomes LF, so the box shows no stray
    // CR at line ends.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).replace("\r\n", "\n");
}

std::string print_failure_message(const PrintResult& result, const std::string& title)
{
    // With no printer, the printer's own detail is used when it gives one; other failures name the
    // topic and append the detail.
    if (result.outcome == PrintOutcome::no_printer)
        return result.detail.empty() ? "No printer is installed, so the help topic could not be printed."
                                     : result.detail;
    std::string message = "The help topic \"" + title + "\" was not printed.";
    if (!result.detail.empty())
        message += " " + result.detail;
    return message;
}

} // namespace

definitions_form::definitions_form(ScreenHost& host, QWidget* parent)
    : QWidget(parent, fixed_window_flags), host_(host)
{
    setObjectName("definitions_form");
    setWindowTitle(" Digitroad Help");
    setWindowIcon(app_icon());
    setFixedSize(twips_size(5925, 5145));

    definition_label_ = add_label(this, "definition_label", "Term",
                                  form_font("Times New Roman", 18, true), Qt::black,
                                  twips_rect(420, 225, 0, 0));

    // If two topics share a number, the later box replaces the earlier one in the map, and the
    // earlier one stays a hidden child that is never shown.
    for (const HelpTopic& topic : help_topics()) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QStringLiteral("explanation(%1)").arg(topic.number));
        box->setReadOnly(true);
        // Tab moves on to "Print", as from the tutorial's rules box.
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setPlainText(text_for_box(topic.text));
        box->hide();
        explanation_[topic.number] = box;
    }

    // The "Print" button keeps the standard pointer; "OK" shows the hand.
    print_button_ = add_button(this, "Command2", "Print", QApplication::font(), twips_rect(1560, 4680, 675, 375));
    print_button_->unsetCursor();
    ok_button_ = add_button(this, "ok_button", "OK", QApplication::font(), twips_rect(3600, 4680, 765, 390));
    add_hand_icon_image(this, twips_rect(120, 4620, 480, 480));
    connect(print_button_, &QPushButton::clicked, this, &definitions_form::print_help_topic);
    connect(ok_button_, &QPushButton::clicked, this, &definitions_form::ok_clicked);

    // The load.
    centre_screen(this, Placement::lifted);
    ProgramState& state = host_.state();
    // Must run before shown_title, which reads the titles filled here; without it the label would
    // be empty.
    fill_help_topic_titles(state);
    definition_label_->setText(QString::fromStdString(shown_title()));
    definition_label_->adjustSize();
    // A help_topic with no box of its own shows only the title.
    if (QPlainTextEdit* box = shown_explanation()) {
        QFont font = box->font();
        font.setPointSizeF(12);
        box->setFont(font);
        // Set in pixels, not through twips_rect like the other controls.
        box->setGeometry(32, 47, 337, 251);
        box->show();
    }
}

QPlainTextEdit* definitions_form::shown_explanation() const
{
    // Null when help_topic matches no topic number.
    const auto found = explanation_.find(host_.state().help_topic);
    return found == explanation_.end() ? nullptr : found->second;
}

std::string definitions_form::shown_title() const
{
    const ProgramState& state = host_.state();
    // A negative topic such as -1 converts to a huge size_t and fails the bound check, giving an
    // empty title.
    const auto topic = static_cast<std::size_t>(state.help_topic);
    return topic < state.help_topic_titles.size() ? state.help_topic_titles[topic] : std::string();
}

void definitions_form::ok_clicked()
{
    // The one click of the game that sounds even with the sound off.
    play_click_sound(host_.platform().sound);
    close();
}

void definitions_form::print_help_topic()
{
    const QPlainTextEdit* box = shown_explanation();
    // With no shown box, nothing is printed and no message appears.
    if (!box)
        return;
    const std::string title = shown_title();
    const PrintResult result =
        host_.platform().printer.print_document(title, printed_help_lines(text_with_crlf(box)));
    // A successful print ends quietly; every other outcome is reported.
    if (result.outcome == PrintOutcome::printed)
        return;
    host_.platform().dialogs.show_message(print_failed_title, print_failure_message(result, title),
                                          MessageIcon::exclamation);
}
