#pragma once

#include "games/game_screen.h"

#include <array>
#include <string>
#include <vector>

class QTextEdit;
class QPushButton;

// The level-1 screen.
//
// One plate, and the player says "Match" or " No Match". Plays a Ten Problem
// Game or a Time Trial of 60 seconds; a pending Combat becomes a Ten Problem
// Game here. A wrong answer costs 50 points, credited by the next tick like a
// right one, and its explanation shows at once.
class license_level_two : public GameScreen {
    Q_OBJECT
public:
    explicit license_level_two(ScreenHost& host);

protected:
    void hide_answer_displays() override;
    void make_problem() override;
    void show_problem() override;

private:
    void answer(int index);
    void show_explanations();

    QLabel* plate_picture_ = nullptr;
    std::array<QLabel*, 2> plate_number_label_{};
    std::array<QPushButton*, 2> match_command_{};
    QTextEdit* instructions_textbox_ = nullptr;
    QLabel* explain_incorrect_answer_label_ = nullptr;
    std::array<QLabel*, 3> correct_answer_explanation_{};

    std::array<int, 2> plate_numbers_{};
    bool plate_has_match_ = false;
    int match_count_ = 0;
    std::vector<std::string> match_formulas_;
    // The buttons take exactly one answer per problem.
    bool answerable_ = false;
};
