#pragma once

#include "games/plate_problems.h"

#include <array>
#include <string>

class RandomSource;

// Everything the four-plate screen shows of one problem (levels 2 to 7).
struct FourPlateProblem {
    int level = 2;
    // Cell 2k is plate k's first number, cell 2k + 1 its second number.
    std::array<int, 8> plate_numbers{};
    // The plate made to have the match the level asks for. It is drawn on
    // every problem, also on one without solution, where no plate has it.
    int correct_plate = 0;
    bool no_solution_problem = false;
    // find_matches of the correct plate; empty on a problem without solution.
    MatchResult correct_matches;
    // "Hint: " and the correct plate's hint, or "Hint: There is no solution.".
    std::string hint_line;
    // The correct plate's first three formulas; a line the plate has no
    // formula for is empty, and a fourth formula is never shown.
    std::array<std::string, 3> explanation_lines;

    int first_number(int plate) const { return plate_numbers[2 * plate]; }
    int second_number(int plate) const { return plate_numbers[2 * plate + 1]; }
};

// Levels 5 and 7 offer "No Solution"; 6 and 7 ask for two or more matches.
bool level_has_no_solution_button(int level);
bool level_wants_two_matches(int level);

// The instruction shown over the four plates at the given level.
std::string four_plate_instruction(int level);

// Draws a problem for the level (2 to 7). Seeding the source is the caller's step.
FourPlateProblem make_four_plate_problem(RandomSource& random, int level);
