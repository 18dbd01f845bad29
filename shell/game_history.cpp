/*
 * Connects the start-up and end-of-game steps to the history file. Readings go through
 * for_each_record and writes through append_record_to_file. Every failing result is shown to the
 * player through report_history_problem. The program state's history_file_name is set to the fixed
 * file name before each use.
 */
#include "shell/game_history.h"

#include <string>
#include <vector>

#include "shell/history/name_table.h"
#include "shell/history/record_scan.h"
#include "shell/platform.h"
#include "shell/program_state.h"

using history::for_each_record;
using history::NameTable;

HistoryResult scan_game_history(const std::string& path,
                                const std::function<void(const GameRecordView&)>& visit,
                                const HistoryReading& reading)
{
    return for_each_record(path, reading, visit);
}

HistoryResult collect_known_player_names(const std::string& path, std::vector<std::string>& names,
                                         const HistoryReading& reading)
{
    // Cleared first so that names from an earlier call do not remain; NameTable then adds each
    // name only on its first appearance.
    names.clear();
    NameTable known(names);
    return for_each_record(path, reading, [&](const GameRecordView& record) { known.add(record.name); });
}

void prepare_game_history(ProgramState& state, Platform& platform)
{
    state.history_file_name = game_history_file;
    const HistoryResult created = ensure_history_file(state.history_file_name);
    report_history_problem(platform, created);

    state.history_file_name = game_history_file;
    const HistoryResult read = collect_known_player_names(state.history_file_name, state.known_player_names);
    // One message is enough when the file could not even be opened for writing.
    if (created.ok())
        report_history_problem(platform, read);
}

void append_game_record(ProgramState& state, Platform& platform, std::int16_t final_score)
{
    state.last_game_score = final_score;
    state.history_file_name = game_history_file;
    // The fields in the record's order: name, today's date, level, way to play, score and hint
    // delay.
    const GameRecord record{state.player_name,    platform.clock.today(), state.current_level,
                            state.time_trial_game, final_score,            state.hint_delay_seconds};
    report_history_problem(platform, append_record_to_file(state.history_file_name, record));
}

void report_history_problem(Platform& platform, const HistoryResult& result)
{
    // A successful result shows nothing, so callers can report every result without checking it
    // first.
    if (result.ok())
        return;
    platform.dialogs.show_message("Game History", result.error, MessageIcon::exclamation);
}
