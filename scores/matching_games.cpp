/*
 * Builds the score summary of one player, level and way to play in one scan of the history file.
 */
#include "scores/matching_games.h"

SummaryReading read_score_summary(const std::string& history_path, const MatchingGames& which)
{
    SummaryReading reading;
    reading.result = scan_game_history(history_path, [&](const GameRecordView& record) {
        if (which.matches(record))
            reading.summary.add(record.score);
    });
    return reading;
}
