#pragma once

#include "games/match_test.h"

class RandomSource;

// The hint line of a problem made to have no solution (four-plate and
// rearrange screens).
inline constexpr const char* no_solution_hint = "Hint: There is no solution.";

// A plate number from 10 to 99: CInt(89 x Rnd + 10), so 10 and 99 come half
// as often as the others.
int draw_plate_number(RandomSource& random);

// The level-1 problem: one plate that matches or, as often, does not.
struct OnePlateProblem {
    int first = 0;
    int second = 0;
    bool plate_has_match = false;
    MatchResult matches;
};

OnePlateProblem make_one_plate_problem(RandomSource& random);
