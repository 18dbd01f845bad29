#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ScreenHost;

// The sign-in screen. A new player types a name and goes on to the tutorial;
// a returning player picks a name from the list and goes straight back to the
// level, way to play and hint delay of that player's latest game.
class name_form : public QWidget {
    Q_OBJECT
public:
    explicit name_form(ScreenHost& host, QWidget* parent = nullptr);

    bool leaving_screen() const { return leaving_screen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void sign_in_new_player();
    void sign_in_returning_player();
    void refuse_name(const char* title, const char* message);
    // Tab order and focus start at the name box.
    void put_name_box_first();
    bool name_already_known(const QString& name) const;
    void exit_clicked();

    ScreenHost& host_;
    bool leaving_screen_ = false;

    QLineEdit* player_name_textbox_ = nullptr;
    QPushButton* ok_button_ = nullptr;
    QListWidget* player_name_list_ = nullptr;
    QPushButton* exit_command_ = nullptr;
};
