#pragma once

#include <cstdint>
#include <string>

class RankTable;

// The verdict of the promotion test: the average of the last ten games has
// climbed into another rank than the average of the ten before.
struct Promotion {
    bool earned = false;
    int old_rank = 0;
    int new_rank = 0;
};

// The earlier average must be above 0, so nobody is promoted before the
// eleventh game (it is 0 until then) nor out of a negative average. Ranks are
// compared by their words, as the panel shows them.
Promotion promotion_test(const RankTable& table, std::int16_t previous_average,
                         double last_ten_average);

// The panel's lines. The design greeting had three "!", the promotion four.
std::string congratulations_text(const std::string& first_name);
std::string old_rank_text(const RankTable& table, int rank);
std::string new_rank_text(const RankTable& table, int rank);
