#pragma once

#include "games/combat_keys.h"
#include "games/combat_round.h"
#include "games/game_screen.h"

#include <array>
#include <memory>
#include <string>

class CombatPlayerLabels;
class FourPlates;
class QPushButton;

// The four-plate screen, levels 2 to 7 and Combat.
//
// Four plates, exactly one of which holds the match the level asks for,
// unless the problem has none (levels 5 and 7 offer "No Solution"). A click
// on a plate or on one of its numbers answers that plate. A wrong answer
// costs its penalty at once (25, or 20 on levels 5 and 7), and 21 Timer2
// ticks later the correct plate is revealed.
//
// Combat is played here too: its rules live in CombatRound, which the screen
// hands the players' keys, the answers and the clock's readings; the screen
// shows what the round says happened.
class license : public GameScreen {
    Q_OBJECT
public:
    explicit license(ScreenHost& host);
    ~license() override;

    using Player = CombatRound::Player;

    // The Combat state a test may look at.
    int player_score(Player player) const { return combat_round_.player_score(player); }
    bool holds_turn(Player player) const { return combat_round_.turn(player); }
    bool may_buzz_in(Player player) const { return combat_round_.eligible(player); }
    bool steal_running() const { return combat_round_.steal_running(); }
    bool plate_answerable(int plate) const;
    int correct_plate() const { return correct_plate_; }
    bool no_solution_problem() const { return no_solution_problem_; }

protected:
    void hide_answer_displays() override;
    void make_problem() override;
    void show_problem() override;
    void wrong_banner_tick() override;
    void wrong_banner_ended() override;
    bool timer2_screen_steps() override;
    bool combat_game_won() const override;
    void game_end_extras() override;
    bool preview_key(QKeyEvent* event) override;
    void key_released(QKeyEvent* event) override;
    void timers_paused_for(double seconds) override;
    void changeEvent(QEvent* event) override;

private:
    void build_plates();
    void build_answer_texts();
    void build_combat_controls();

    // Answering.
    void stop_answering();
    void answer_plate(int plate);
    void show_right_answer();
    void answer_no_solution();
    // plate: the wrongly chosen plate, or -1 for a wrong "No Solution".
    void charge_wrong_answer(int plate);
    void show_no_solution_line();
    void show_reveal_display();
    void reveal_correct_plate();
    void skip_problem();

    // Combat: what the round's steps show.
    // plate: the plate just answered wrongly, or -1.
    void show_combat_step(const CombatRound::Step& step, int plate = -1);
    void show_buzz_in(Player player);
    void show_failure(Player player);
    void offer_steal(Player player, CombatRound::Failure cause);
    void keep_correct_plate(int clicked_plate);
    void settle_at_once();
    void restore_steal_view();
    void show_clock(const CombatRound::ClockReading& reading);
    void show_lapsed_steal();
    // Black labels for a player who may buzz in, light grey for one who may not.
    void show_eligibility();
    void show_player_score(Player player);

    // Controls.
    std::unique_ptr<FourPlates> plates_;
    QPushButton* no_solution_command_ = nullptr;
    QPushButton* skip_problem_command_ = nullptr;
    QLabel* instruction_label_ = nullptr;
    QLabel* formula_label_ = nullptr;
    std::array<QLabel*, 3> correct_answer_explanation_{};
    QLabel* correct_plate_label_ = nullptr;
    std::unique_ptr<CombatPlayerLabels> player_labels_;

    // The problem.
    std::array<int, 8> plate_numbers_{};
    int correct_plate_ = 0;
    bool no_solution_problem_ = false;
    std::array<std::string, 3> formula_lines_;

    CombatRound combat_round_;
    CombatKeys keys_;
};
