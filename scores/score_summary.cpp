/*
 * Takes in scores one at a time and keeps a count, the best score, a sorted top ten and a ring of
 * the last eleven scores. The averages are read back from that ring. It has one slot more than an
 * average needs, so the ten games before the latest one are still there for the previous average.
 */
#include "scores/score_summary.h"
#include "shell/number_forms.h"

#include <algorithm>

void ScoreSummary::add(std::int16_t score)
{
    // The first score sets the best outright, so a history of only negative scores keeps its true
    // best instead of 0.
    best_ = count_ == 0 ? score : std::max(best_, score);
    ++count_;

    recent_[next_recent_] = score;
    next_recent_ = (next_recent_ + 1) % recent_kept;

    if (highest_size_ < highest_shown) {
        highest_[highest_size_++] = score;
    } else if (score > highest_[highest_size_ - 1]) {
        highest_[highest_size_ - 1] = score;
    } else {
        return;
    }
    // One insertion step keeps the ten in order, highest first.
    for (int i = highest_size_ - 1; i > 0 && highest_[i] > highest_[i - 1]; --i)
        std::swap(highest_[i], highest_[i - 1]);
}

int ScoreSummary::games_averaged() const
{
    // With three games added this gives 3; from the tenth game on it stays 10.
    return static_cast<int>(std::min<std::int64_t>(count_, averaged_games));
}

std::int32_t ScoreSummary::sum_of_recent(int k, int skip) const
{
    // Eleven 16-bit scores sum well inside 32 bits.
    std::int32_t sum = 0;
    for (int i = 1; i <= k; ++i) {
        const int back = skip + i; // 1 is the latest score
        // Adding recent_kept before the modulus keeps the index non-negative: with next_recent_ at
        // 0, back 1 gives slot 10, which holds the latest score.
        sum += recent_[(next_recent_ - back + recent_kept) % recent_kept];
    }
    return sum;
}

double ScoreSummary::last_ten_average() const
{
    const int m = games_averaged();
    if (m == 0)
        return 0.0;
    return static_cast<double>(sum_of_recent(m, 0)) / m;
}

std::int16_t ScoreSummary::previous_average() const
{
    if (count_ <= averaged_games)
        return 0;
    // Skipping the latest score means that, on the twelfth game, this averages games 2 to 11.
    const double mean = static_cast<double>(sum_of_recent(averaged_games, 1)) / averaged_games;
    return saturate16(cint(mean));
}

std::vector<std::int16_t> ScoreSummary::highest_scores() const
{
    return {highest_.begin(), highest_.begin() + highest_size_};
}
