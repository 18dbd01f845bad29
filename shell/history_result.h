#pragma once

#include <string>

// What went wrong with the history file, in words for the player; empty when
// all went well.
struct HistoryResult {
    std::string error;
    bool ok() const { return error.empty(); }
};
