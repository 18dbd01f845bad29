#pragma once

#include <array>
#include <cstdint>

// The ladder animation of a rank column, one step every half second. First a
// gap walks down from NOVICE over the rows above the rank reached; then the
// rank reached blinks, on at odd ticks and off at even ones, for as long as
// the summary stays open. The rows are a function of the tick count alone, so
// the screen only shows them.
inline constexpr int ladder_rows = 8;

// Which rows of the column show after the given tick (1 is the first tick;
// 0 is the column before any tick, all rows showing).
std::array<bool, ladder_rows> ladder_rows_visible(std::int64_t tick, int rank);
