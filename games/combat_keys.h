#pragma once

#include <array>
#include <optional>

#include "games/combat_round.h"
#include "games/held_key.h"

class QKeyEvent;

// The Combat players' keys as the window sees them: "q" or "Q" for the Q
// player, "p" or "P" for the P player, each press of a key counted once
// however long it is held (HeldKey).
class CombatKeys {
public:
    using Player = CombatRound::Player;

    struct Press {
        // The player whose key it is; none for any other key.
        std::optional<Player> player;
        // A press that counts, not the key still held.
        bool counts = false;
    };

    Press press(const QKeyEvent& event);
    void release(const QKeyEvent& event);
    // Every key counts as let go (the window lost the focus).
    void let_go();

private:
    // Indexed by Player.
    std::array<HeldKey, 2> keys_{};
};
