#pragma once

#include "games/game_screen.h"
#include "games/held_key.h"

#include <array>
#include <cstdint>
#include <string>

class QPushButton;
class ShapeWidget;

// Levels 2 to 7: four plates, exactly one of which holds the match the level
// asks for, unless the problem has none (levels 5 and 7 offer "No Solution").
// A click on a plate or on one of its numbers answers that plate. A wrong
// answer costs its penalty at once (25, or 20 on levels 5 and 7), and 21
// Timer2 ticks later the correct plate is revealed.
//
// Combat is played here too: two players share the keyboard, buzz in with Q
// and P, answer within 7 seconds, may steal within 15, and the first to 5
// points wins. A Combat problem moves through these states:
//
//   open -> turn of X -> settled (X right)
//                     -> steal offered to Y (X wrong or too slow)
//                          -> steal turn of Y -> settled
//                          -> settled (the steal lapses, or Skip Problem)
//   open -> settled (Skip Problem)
class license : public GameScreen {
    Q_OBJECT
public:
    explicit license(Shell& shell);

    enum class Player { q = 0, p = 1 };

    // The Combat state a test may look at.
    int player_score(Player player) const { return player_score_[index(player)]; }
    bool holds_turn(Player player) const { return turn_[index(player)]; }
    bool may_buzz_in(Player player) const { return eligible_[index(player)]; }
    bool steal_running() const { return steal_running_; }
    bool plate_answerable(int plate) const { return answerable_[plate]; }
    int correct_plate() const { return correct_plate_; }
    bool no_solution_problem() const { return no_solution_problem_; }

protected:
    void hide_answer_displays() override;
    void make_problem() override;
    void show_problem() override;
    void hint_check(double elapsed) override;
    bool hint_holds_bonus_at_zero() const override;
    bool timer2_screen_steps() override;
    bool combat_game_won() const override;
    void game_end_extras() override;
    bool preview_key(QKeyEvent* event) override;
    void key_released(QKeyEvent* event) override;
    void timers_paused_for(double seconds) override;
    void changeEvent(QEvent* event) override;

private:
    // What ended a Combat turn badly.
    enum class Failure { wrong_plate, wrong_no_solution, timeout };

    static int index(Player player) { return static_cast<int>(player); }
    static Player other(Player player) { return player == Player::q ? Player::p : Player::q; }

    void build_plates();
    void build_answer_texts();
    void build_combat_controls();
    void place_controls();

    // Answering.
    void answer_plate(int plate);
    void show_right_answer();
    void answer_no_solution();
    // plate: the wrongly chosen plate, or -1 for a wrong "No Solution".
    void charge_wrong_answer(int plate);
    void show_no_solution_line();
    void show_reveal_display();
    void reveal_correct_plate();
    void skip_problem();
    void set_plates_answerable(bool answerable);
    void show_plate_at_reveal_place(int plate);
    void hide_plates();

    // Combat.
    void buzz_in(Player player);
    void player_buzzes_in(Player player);
    void combat_credit();
    void combat_failure(Failure cause, int plate);
    void offer_steal(Player player, Failure cause);
    void keep_correct_plate(int clicked_plate);
    void settle_at_once();
    void restore_steal_view();
    void steal_clock();
    void turn_clocks();
    bool someone_holds_turn() const { return turn_[0] || turn_[1]; }
    void set_eligible(Player player, bool eligible);
    void show_player_labels(Player player, bool shown);
    void hide_combat_labels();
    void show_player_score(Player player);
    QLabel* combat_instructions_label(Player player) const;

    // Controls.
    std::array<QLabel*, 4> plate_picture_{};
    std::array<QLabel*, 8> plate_number_label_{};
    std::array<ShapeWidget*, 4> Line1_{};
    std::array<ShapeWidget*, 4> Line2_{};
    QPushButton* no_solution_command_ = nullptr;
    QPushButton* skip_problem_command_ = nullptr;
    QLabel* instruction_label_ = nullptr;
    QLabel* formula_label_ = nullptr;
    std::array<QLabel*, 3> correct_answer_explanation_{};
    QLabel* correct_plate_label_ = nullptr;
    // Indexed by Player: Q first, then P.
    std::array<QLabel*, 2> player_label_{};
    std::array<QLabel*, 2> player_score_label_{};
    std::array<QLabel*, 2> combat_instructions_label_{};
    std::array<ShapeWidget*, 2> player_border_shape_{};

    // The problem.
    int level_ = 2;
    std::array<int, 8> plate_numbers_{};
    int correct_plate_ = 0;
    bool no_solution_problem_ = false;
    std::array<std::string, 3> formula_lines_;
    std::array<bool, 4> answerable_{};

    // Combat.
    std::array<std::int16_t, 2> player_score_{};
    std::array<bool, 2> turn_{};
    std::array<bool, 2> eligible_{true, true};
    int buzz_in_count_ = 0;
    double buzz_in_time_ = 0.0;
    bool steal_running_ = false;
    double steal_start_time_ = 0.0;
    bool key_preview_ = false;
    // Indexed by Player: the Q and P keys.
    std::array<HeldKey, 2> keys_{};
};
