#pragma once

#include <array>
#include <string>
#include <vector>

class RandomSource;

// A rearrangement of a plate's four digits into two new numbers.
struct NumberPair {
    int first = 0;
    int second = 0;

    bool operator==(const NumberPair&) const = default;
};

// The 24 ways of placing the digits of the plate first / second into two new
// numbers, in the order they are tried; the first is the plate itself.
std::array<NumberPair, 24> digit_orderings(int first, int second);

// Whether "No Solution" is offered (levels 9 and 11), and whether the new
// numbers must match in two or more ways (levels 10 and 11).
bool rearrange_level_has_no_solution_button(int level);
bool rearrange_level_wants_two_matches(int level);

// The screen's draw of whether this problem has no solution: one in five on
// levels 9 and 11, never on 8 and 10. It comes before the generator is reseeded.
bool draw_rearrange_no_solution(RandomSource& random, int level);

// The instruction shown for the level (8 to 11).
std::string rearrange_instruction(int level);

struct RearrangeProblem {
    int level = 8;
    NumberPair shown;
    bool no_solution_problem = false;
    // Each qualifying ordering as new first x 100 + new second, in the order
    // tried, repeats included; empty on a problem without solution.
    std::vector<int> solution_codes;
    // The last recorded ordering, which the reveal shows, with its first
    // formula and, on levels 10 and 11, its second.
    NumberPair revealed;
    std::string solution_formula_one;
    std::string solution_formula_two;
    // "Hint: Try  " and the first recorded new first number, or the
    // no-solution hint.
    std::string hint_line;

    int solution_count() const { return static_cast<int>(solution_codes.size()); }
};

// Draws a problem for the level (8 to 11); no_solution_problem comes from
// draw_rearrange_no_solution. Seeding the source is the caller's step.
RearrangeProblem make_rearrange_problem(RandomSource& random, int level, bool no_solution_problem);
