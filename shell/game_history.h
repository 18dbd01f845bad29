#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct ProgramState;
struct Platform;

// The game-history file: one line per finished Ten Problem or Time Trial game,
//   "Player One","03-14-2001",4,#FALSE#,985,30<CR><LF>
// appended when the game ends and never rewritten.

inline constexpr const char* game_history_file = "droad.txt";

struct GameRecord {
    std::string name;
    std::string date; // "MM-DD-YYYY"
    std::int16_t level = 0;
    bool time_trial = false;
    std::int16_t score = 0;
    std::int16_t hint_delay = 0;
};

// A record as the reader hands it over; the texts are only valid during the call.
struct GameRecordView {
    std::string_view name;
    std::string_view date;
    std::int16_t level = 0;
    bool time_trial = false;
    std::int16_t score = 0;
    std::int16_t hint_delay = 0;
};

// What went wrong with the file, in words for the player; empty when all went well.
struct HistoryResult {
    std::string error;
    bool ok() const { return error.empty(); }
};

// The record's line, CR LF included.
std::string format_game_record(const GameRecord& record);

// Creates the file empty when it is missing; an existing file keeps its content.
HistoryResult ensure_history_file(const std::string& path);

// Appends one record with a single write.
HistoryResult append_record_to_file(const std::string& path, const GameRecord& record);

// Hands every well-formed record to visit, in file order. Lines that do not
// read as a record are skipped. A missing file reads as an empty one.
HistoryResult scan_game_history(const std::string& path,
                                const std::function<void(const GameRecordView&)>& visit);

// The end of a Ten Problem or Time Trial game: sets last_game_score and appends
// the player's record (name, today's date, level, way to play, score, hint
// delay) to the history file named by the program state. When the file cannot
// be written the player is told in a message box and the game goes on.
void append_game_record(ProgramState& state, Platform& platform, std::int16_t final_score);

// Tells the player, in a message box with the exclamation icon, what went
// wrong with the history file. Does nothing when all went well.
void report_history_problem(Platform& platform, const HistoryResult& result);
