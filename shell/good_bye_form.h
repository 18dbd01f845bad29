#pragma once

#include <QWidget>

class ScreenHost;

// The goodbye screen, the last window of every run. Its "Exit" button and its
// close box end the program at once; the screens still open behind it are not
// asked again.
class Good_bye_form : public QWidget {
    Q_OBJECT
public:
    explicit Good_bye_form(ScreenHost& host, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ScreenHost& host_;
};
