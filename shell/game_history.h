#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The record's line, CR LF included. A double quote in the name is doubled so
// the name reads back whole; a CR or LF in it is written as a blank, because
// a record must stay on one line.
std::string format_game_record(const GameRecord& record);

// Creates the file empty when it is missing; an existing file keeps its
// content. Only a regular file will do: a named pipe or a device there is
// reported, never waited on or written into.
HistoryResult ensure_history_file(const std::string& path);

// The write an append goes through: the system's, or in tests one that stops
// part way as a full disk does. Answers as ::write does: the count of bytes
// taken, or -1 with errno set.
using HistoryWrite = std::function<long(int fd, const char* data, std::size_t size)>;
long write_to_file(int fd, const char* data, std::size_t size);

// How long a reading or an append waits for another copy of the game to let
// go of the file's lock before it goes on without it. Another copy holds the
// lock for one append, or for the moment a reading takes to see where the
// file ends: well under a millisecond each, and only a copy that is stopped
// or hung keeps it longer. Long enough for a copy slowed down by a busy
// machine or a slow disk; short enough that the player, whose window waits
// meanwhile, sees no more than a pause.
inline constexpr std::chrono::milliseconds history_lock_wait{1500};

// Appends one record with a single write, so two copies of the game finishing
// at once cannot mix their lines, under the file's lock, so no reading sees
// half of it. A last line left without its line end (a copy of the game
// killed while writing) is closed off first so that it reads as a damaged
// line: whatever part of a record it holds, it can never read as a game, and
// the new record stands on a line of its own. A write that fails part way is
// taken back: the file is left as it was.
HistoryResult append_record_to_file(const std::string& path, const GameRecord& record,
                                    const HistoryWrite& write = write_to_file);

// How the reader goes through the file: the bytes asked of each read, and the
// longest line it holds. A longer line cannot be a record the game wrote (a
// name typed at sign-in is far shorter), so it is skipped without being kept.
// A file of at least read_ahead_from bytes is read by a second thread a few
// blocks ahead of the reading, so the copying of its bytes from the system
// overlaps the reading of the records before them.
struct HistoryReading {
    std::size_t read_size = std::size_t{1} << 20;
    std::size_t longest_line = std::size_t{1} << 22;
    std::size_t read_ahead_from = std::size_t{8} << 20;
};

// Hands every well-formed record to visit, in file order. A line ends at LF,
// CR LF or a lone CR (a name never holds a CR: the writer replaces it). Lines
// that do not read as six fields of the right forms (level 1 to 11, hint delay
// 5 to 60 in fives or 1000, score within 16 bits) are skipped and left as
// they are, and so is a last line without its line end: it is a record still
// being written, or cut off by a crash, and "1000" cut to "10" would read as
// a game that was never played. The reading takes the file as it is when it
// starts, its end fixed under the file's lock (shared with other readings,
// held briefly), so an append by another copy of the game is seen whole or
// not at all. A UTF-8 byte-order mark at the start is passed over. A missing
// file reads as an empty one; a path that is not a regular file (a named
// pipe, a device) is refused rather than read. Names are compared byte for
// byte and need not be valid UTF-8.
HistoryResult scan_game_history(const std::string& path,
                                const std::function<void(const GameRecordView&)>& visit,
                                const HistoryReading& reading = {});

// Reads one line (without its line end) as a record; false when it is not one.
// The view may point into scratch, which holds a name whose quotes were doubled.
bool parse_game_record(std::string_view line, GameRecordView& record, std::string& scratch);

// The distinct names of the file in order of first appearance, compared byte
// for byte (Max and max are two players). A missing file has no names.
HistoryResult collect_known_player_names(const std::string& path, std::vector<std::string>& names,
                                         const HistoryReading& reading = {});

// The start-up's part in the history: points the program state at "droad.txt",
// creates the file when it is missing and collects the known player names.
// A problem with the file is reported to the player and the start-up goes on.
void prepare_game_history(ProgramState& state, Platform& platform);

// The end of a Ten Problem or Time Trial game: sets last_game_score and appends
// the player's record (name, today's date, level, way to play, score, hint
// delay) to the history file named by the program state. When the file cannot
// be written the player is told in a message box and the game goes on.
void append_game_record(ProgramState& state, Platform& platform, std::int16_t final_score);

// Tells the player, in a message box with the exclamation icon, what went
// wrong with the history file. Does nothing when all went well.
void report_history_problem(Platform& platform, const HistoryResult& result);
