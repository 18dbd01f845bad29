#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/game_record.h"
#include "shell/history_file.h"
#include "shell/history_reading.h"

struct ProgramState;
struct Platform;

// The game-history file: one line per finished Ten Problem or Time Trial game,
// appended when the game ends and never rewritten. The game includes only
// this header, which brings the others in. Read in this order:
//   shell/game_record.h      the record's line: format_game_record writes it,
//                            parse_game_record reads it (read this first);
//                            game_record_view.h, a record as a reading hands
//                            it over
//   shell/history_file.h     creating the file; appending a record under the
//                            file's lock, a failed write taken back;
//                            history_result.h, what went wrong in words
//   shell/history_reading.h  how a reading goes through the file
//   this header              the readings and the game's own steps
// Inside, in shell/history/ (included only by the history file's own files):
//   record_reader.h          read_record, the reading of one line
//   quick_record_reader.h    the quick reading of short records, which must
//                            agree with read_record
//   record_words.h           eight bytes looked at as one word
//   record_scan.h            a reading of the file from its opening on
//   block_reading.h          the file in blocks cut into lines; line_ends.h,
//                            block.h, blocks_in_turn.h, blocks_read_ahead.h
//   file_access.h            opening a regular file, the lock and how long it
//                            is waited for;
//                            file_descriptor.h
//   name_table.h             the known names, each kept once

inline constexpr const char* game_history_file = "droad.txt";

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
