#pragma once

#include <array>
#include <functional>
#include <string>

#include "games/combat_round.h"

class QLabel;
class QWidget;
class ShapeWidget;

// The two Combat players' labels on the four-plate screen, Q on the left and
// P on the right: each player's name and score on a black ground (light grey
// while he may not buzz in), a green border round them while he holds the
// turn, and the line that tells him which key to press.
class CombatPlayerLabels {
public:
    using Player = CombatRound::Player;

    // Built hidden at their places on area; a click on any label calls clicked.
    CombatPlayerLabels(QWidget* area, const std::function<void()>& clicked);

    // "Player Q" or "Player P", as the screen's captions name the players.
    static std::string player_name(Player player);

    // The player's name and score.
    void show_name_and_score(Player player, bool shown);
    void hide_names_and_scores();
    void show_instructions(Player player);
    void hide_instructions(Player player);
    // The players who may still buzz in, their instructions showing: those
    // instructions go with the players' borders, and with names_too their
    // names and scores.
    void hide_waiting_players(bool names_too);
    void show_border(Player player);
    void hide_border(Player player);
    void hide_borders();
    // Every label and border of both players.
    void hide_all();
    void show_eligible(Player player, bool eligible);
    void show_score(Player player, int score);

private:
    static int index(Player player) { return static_cast<int>(player); }

    // Indexed by Player.
    std::array<QLabel*, 2> name_{};
    std::array<QLabel*, 2> score_{};
    std::array<QLabel*, 2> instructions_{};
    std::array<ShapeWidget*, 2> border_{};
};
