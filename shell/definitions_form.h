#pragma once

#include <QWidget>

#include <map>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class ScreenHost;

// The help viewer: the title of the topic in help_topic, its text in a
// read-only scrolling box, "Print" and "OK". It is a window of its own beside
// the current screen, whose game goes on behind it. The shell keeps at most
// one open and opens it afresh for every topic, so this constructor is the
// viewer's whole load.
class definitions_form : public QWidget {
    Q_OBJECT
public:
    explicit definitions_form(ScreenHost& host, QWidget* parent = nullptr);

    // "Print": the title, an empty line and the shown text, broken into
    // printed lines, on the platform printer. When nothing was printed the
    // player is told why; the viewer stays open either way.
    void print_help_topic();

private:
    void ok_clicked();
    QPlainTextEdit* shown_explanation() const;
    std::string shown_title() const;

    ScreenHost& host_;
    QLabel* definition_label_;
    // The topics' text boxes by topic number; only the shown topic's is visible.
    std::map<int, QPlainTextEdit*> explanation_;
    QPushButton* print_button_;
    QPushButton* ok_button_;
};
