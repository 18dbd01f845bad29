#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scores/score_summary.h"
#include "shell/game_history.h"

// Which games of the history the summary is about: the signed-in player's
// (the name byte for byte, so "Max" is not "max"), at the current level and
// the current way to play.
struct MatchingGames {
    std::string_view player_name;
    std::int16_t level = 0;
    bool time_trial = false;

    bool matches(const GameRecordView& record) const
    {
        return record.level == level && record.time_trial == time_trial &&
               record.name == player_name;
    }
};

struct SummaryReading {
    ScoreSummary summary;
    HistoryResult result;
};

// One pass over the history file, keeping only what the summary shows.
SummaryReading read_score_summary(const std::string& history_path, const MatchingGames& which);
