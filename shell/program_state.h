#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The ways to play. The numbers are the ones the game has always used.
enum class GameKind : std::int16_t { ten_problem = 1, time_trial = 2, combat = 3 };

// The one record of state that every screen shares for the whole run. The
// splash's start-up gives it its defaults; nothing in it is saved at the end:
// a player's level, way to play and hint delay live on only in the history.
// Integers are 16-bit because the history file and the captions were designed
// around 16-bit values.
struct ProgramState {
    static constexpr std::int16_t no_hint_delay = 1000;

    std::string history_file_name;
    std::int16_t current_level = 0;
    bool time_trial_game = false;
    GameKind game_kind = GameKind{0};
    bool combat_game = false;
    std::int16_t hint_delay_seconds = 0;
    bool sound_on = false;
    std::int16_t time_trial_seconds = 0;
    bool new_player = false;
    std::string player_name;
    std::string player_first_name;
    // Names of the history file in order of first appearance.
    std::vector<std::string> known_player_names;
    std::int16_t last_game_score = 0;
    std::int16_t help_topic = 0;
    std::array<std::string, 22> help_topic_titles{};

    std::size_t known_player_count() const { return known_player_names.size(); }

    // The start-up's defaults.
    void set_defaults();
    // Sets game_kind and keeps time_trial_game and combat_game in step with it.
    void set_game_kind(GameKind kind);
};
