#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One rung of a rank ladder. The threshold is the lowest value that reaches
// it; the bottom rung has none and takes everything below the next one.
struct RankRow {
    std::int16_t threshold;
    std::string_view name;
    // What the promotion panel calls the rank. LEARNER's word is "player", so
    // the panel promotes to PLAYER while the ladders say LEARNER.
    std::string_view word;
    // The ladder's caption. Its blanks are deliberate: they line the numbers
    // up in the proportional font of the rank rows, so they differ between
    // the two tables.
    std::string_view caption;
};

// The ladder of eight ranks from NOVICE to ZENITHAR. The Ten Problem Game and
// the Time Trial Game each have their own thresholds; the same ladder serves
// every level.
class RankTable {
public:
    static constexpr int rank_count = 8;

    static const RankTable& ten_problem();
    static const RankTable& time_trial();
    static const RankTable& for_game(bool time_trial_game);

    // The highest rank whose threshold is at or below value. Scores and
    // averages follow the same rule, so 799.9 is still NOVICE.
    int rank_of(double value) const;

    const RankRow& row(int rank) const;
    std::string_view caption(int rank) const { return row(rank).caption; }
    std::string_view rank_word(int rank) const { return row(rank).word; }
    std::string rank_word_in_capitals(int rank) const;

    explicit constexpr RankTable(const std::array<RankRow, rank_count>& rows) : rows_(rows) {}

private:
    std::array<RankRow, rank_count> rows_;
};
