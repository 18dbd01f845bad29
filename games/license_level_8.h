#pragma once

#include "games/game_screen.h"
#include "games/rearrange_problem.h"

#include <array>

class QLineEdit;
class QPushButton;

// The rearrange screen, levels 8 to 11.
//
// One plate made of the digits 1 to 9 that does not match (8, 9) or matches
// once (10, 11). The player rearranges its four digits into two new numbers
// that match (8, 9) or match in two or more ways (10, 11), types them into
// the two boxes of the answer plate and presses "OK"; levels 9 and 11 also
// offer "No Solution", the answer to one problem in five.
//
// A right answer is credited by the next Timer1 tick. A wrong one costs 20 at
// once, and on the 21st Timer2 tick after it the last working rearrangement
// (or "There is no solution.") is revealed and the problem closes.
//
// Plays a Ten Problem Game or a Time Trial of 120 seconds; a pending Combat
// becomes a Ten Problem Game here.
class license_level_8 : public GameScreen {
    Q_OBJECT
public:
    explicit license_level_8(ScreenHost& host);

    // The problem on show, for a test to look at.
    const RearrangeProblem& problem() const { return problem_; }

protected:
    void hide_answer_displays() override;
    void draw_before_reseed() override;
    void make_problem() override;
    void show_problem() override;
    void wrong_banner_ended() override;

private:
    void build_plates();
    void build_answer_controls();
    void build_texts();

    // Typing aids.
    void box_one_changed();
    void box_two_changed();
    void reset_boxes();

    // Answering.
    void answer_ok();
    void answer_no_solution();
    void stop_answering();
    void charge_wrong_answer();

    // plate_picture(0) is the shown plate, plate_picture(1) the reveal's.
    std::array<QLabel*, 2> plate_picture_{};
    // 0 and 1 on the shown plate, 2 and 3 on the reveal's.
    std::array<QLabel*, 4> plate_number_label_{};
    QLabel* input_plate_picture_ = nullptr;
    QLineEdit* input_text_one_ = nullptr;
    QLineEdit* input_text_two_ = nullptr;
    QPushButton* ok_command_ = nullptr;
    QPushButton* reset_command_ = nullptr;
    QPushButton* no_solution_command_ = nullptr;
    QLabel* correct_plate_label_ = nullptr;
    QLabel* correct_answer_explanation_one_ = nullptr;
    QLabel* correct_answer_explanation_two_ = nullptr;
    QLabel* formula_label_ = nullptr;
    QLabel* instruction_label_ = nullptr;

    bool no_solution_problem_ = false;
    RearrangeProblem problem_;
    // "OK" and "No Solution" take one answer per problem.
    bool answerable_ = false;
};
