#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The numbers of the score summary, gathered from a player's games at one
// level and way to play, handed over in file order. Only what the summary
// shows is kept (the count, the best, the ten highest and the last eleven),
// so a history of any length takes the same small memory and one pass.
class ScoreSummary {
public:
    static constexpr int highest_shown = 10;
    static constexpr int averaged_games = 10;

    void add(std::int16_t score);

    // n: how many games were added.
    std::int64_t game_count() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The highest score; 0 before the first game.
    std::int16_t best_score() const { return best_; }

    // m = min(n, 10): how many of the latest games the average covers.
    int games_averaged() const;

    // The exact mean of the last m scores; 0 before the first game.
    double last_ten_average() const;

    // The mean of the ten games before the latest one, rounded halves to
    // even (799.5 -> 800), as the promotion test has always compared it.
    // 0 until there are more than ten games.
    std::int16_t previous_average() const;

    // Up to ten scores, highest first.
    std::vector<std::int16_t> highest_scores() const;

private:
    // The latest score sits at recent_[(next_recent_ + kept - 1) % size].
    static constexpr int recent_kept = averaged_games + 1;

    // Sum of the k scores that came before the latest `skip` ones.
    std::int32_t sum_of_recent(int k, int skip) const;

    std::int64_t count_ = 0;
    std::int16_t best_ = 0;
    std::array<std::int16_t, highest_shown> highest_{};
    int highest_size_ = 0;
    std::array<std::int16_t, recent_kept> recent_{};
    int next_recent_ = 0;
};
