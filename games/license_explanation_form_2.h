#pragma once

#include <QWidget>

class QLabel;
class ScreenHost;

// The tutorial screen.
//
// The matching rules as text, a matching and a non-matching example plate
// that the player can redraw as often as he likes, and "Play!", the only way
// out, to the game screen of the current level. It keeps no score and leaves
// the program state alone.
class license_explanation_form_2 : public QWidget {
    Q_OBJECT
public:
    explicit license_explanation_form_2(ScreenHost& host, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void show_matching_example();
    void show_non_matching_example();
    void play();
    QLabel* add_plate(int index, const QRect& place);
    QLabel* add_plate_number(QLabel* plate, int index, const QString& text, const QRect& place);

    ScreenHost& host_;
    // The window has no close box; only "Play!" may close it.
    bool playing_ = false;

    QLabel* plate_number_label_[4] = {};
    QLabel* correct_answer_explanation_one_ = nullptr;
};
