/*
 * Works out which rows of a rank column show at a given tick, from the tick count and the rank
 * reached.
 */
#include "scores/rank_ladder.h"

std::array<bool, ladder_rows> ladder_rows_visible(std::int64_t tick, int rank)
{
    std::array<bool, ladder_rows> visible;
    visible.fill(true);
    if (tick <= 0)
        return visible;
    // With rank 3, ticks 1 to 3 hide rows 0 to 2 in turn, tick 4 hides row 3 and tick 5 shows all
    // rows.
    if (tick <= rank)
        visible[tick - 1] = false; // the gap
    else if (tick % 2 == 0 && rank >= 0 && rank < ladder_rows)
        visible[rank] = false; // the blink's off half
    return visible;
}
