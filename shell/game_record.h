#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/game_record_view.h"

// A game record: the line that the game-history file holds for each finished
// Ten Problem or Time Trial game, such as
//
//   "Player One","03-14-2001",4,#FALSE#,985,30<CR><LF>
//
// Six fields separated by single commas, ended by CR LF: the player's name in
// double quotes (a double quote in it doubled); the date "MM-DD-YYYY" in
// double quotes; the level, 1 to 11; #TRUE# for a Time Trial Game, else
// #FALSE#; the score within 16 bits, "-" before a negative one; the hint
// delay, 5 to 60 in fives or 1000 for no hint. Numbers read with one to five
// digits, leading zeros allowed. A line of any other form is not a record.
//
// Read this first: format_game_record writes the line, and parse_game_record
// reads it as every reading of the file does. The rest of the history file
// is listed in shell/game_history.h.

struct GameRecord {
    std::string name;
    std::string date; // "MM-DD-YYYY"
    std::int16_t level = 0;
    bool time_trial = false;
    std::int16_t score = 0;
    std::int16_t hint_delay = 0;
};

// The record's line, CR LF included. A double quote in the name is doubled so
// the name reads back whole; a CR or LF in it is written as a blank, because
// a record must stay on one line.
std::string format_game_record(const GameRecord& record);

// Reads one line (without its line end) as a record; false when it is not one.
// The view may point into scratch, which holds a name whose quotes were doubled.
bool parse_game_record(std::string_view line, GameRecordView& record, std::string& scratch);
