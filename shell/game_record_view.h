#pragma once

#include <cstdint>
#include <string_view>

// A game record (shell/game_record.h) as a reading of the file hands it over;
// the texts are only valid during the call.
struct GameRecordView {
    std::string_view name;
    std::string_view date;
    std::int16_t level = 0;
    bool time_trial = false;
    std::int16_t score = 0;
    std::int16_t hint_delay = 0;
};
