#include "games/rearrange_problem.h"

#include "games/guarded_random.h"
#include "games/match_test.h"
#include "games/plate_problems.h"
#include "shell/number_forms.h"
#include "shell/platform.h"

namespace {

constexpr int max_tries = 1000;

int random_digit(RandomSource& random)
{
    return static_cast<int>(int_floor(9.0 * random.next())) + 1;
}

bool shown_plate_fits(const MatchCount& m, int level)
{
    return rearrange_level_wants_two_matches(level) ? m.match_count == 1 : !m.any_match;
}

bool ordering_qualifies(const MatchCount& m, int level)
{
    return rearrange_level_wants_two_matches(level) ? m.match_count >= 2 : m.any_match;
}

// Draws the shown plate: a first number, then second numbers until one fits
// the level. False when the tries ran out.
bool draw_shown_plate(RandomSource& random, int level, NumberPair& shown)
{
    const int a = random_digit(random);
    const int b = random_digit(random);
    shown.first = 10 * a + b;
    for (int tries = 0; tries < max_tries; ++tries) {
        do {
            const int c = random_digit(random);
            const int d = random_digit(random);
            shown.second = 10 * c + d;
        } while (shown.second == shown.first);
        if (shown_plate_fits(count_matches(shown.first, shown.second), level))
            return true;
    }
    return false;
}

} // namespace

std::array<NumberPair, 24> digit_orderings(int first, int second)
{
    // The digit list is (b, a, d, c) for the plate ab / cd; an ordering of
    // positions (p1, p2, p3, p4) makes the numbers digit(p2)digit(p1) and
    // digit(p4)digit(p3), with p1 running outermost.
    const std::array<int, 4> digit{first % 10, first / 10, second % 10, second / 10};
    std::array<NumberPair, 24> orderings{};
    std::size_t n = 0;
    for (int p1 = 0; p1 < 4; ++p1)
        for (int p2 = 0; p2 < 4; ++p2)
            for (int p3 = 0; p3 < 4; ++p3)
                for (int p4 = 0; p4 < 4; ++p4) {
                    if (p1 == p2 || p1 == p3 || p1 == p4 || p2 == p3 || p2 == p4 || p3 == p4)
                        continue;
                    orderings[n++] = {10 * digit[p2] + digit[p1], 10 * digit[p4] + digit[p3]};
                }
    return orderings;
}

bool rearrange_level_has_no_solution_button(int level)
{
    return level == 9 || level == 11;
}

bool rearrange_level_wants_two_matches(int level)
{
    return level == 10 || level == 11;
}

bool draw_rearrange_no_solution(RandomSource& random, int level)
{
    if (!rearrange_level_has_no_solution_button(level))
        return false;
    return int_floor(5.0 * random.next()) == 2;
}

std::string rearrange_instruction(int level)
{
    switch (level) {
    case 9:
        return "Rearrange the license plate numbers to form a match or select NO SOLUTION.";
    case 10:
        return "Rearrange the license plate numbers to form two or more matches.";
    case 11:
        return "Rearrange the license plate numbers to form two or more matches or select NO SOLUTION.";
    default:
        // Two blanks after the full stop, as the instruction has always read.
        return "Rearrange the license plate numbers to form a match.  Type in your numbers.";
    }
}

RearrangeProblem make_rearrange_problem(RandomSource& source, int level, bool no_solution_problem)
{
    GuardedRandom random(source);
    for (;;) {
        RearrangeProblem p;
        p.level = level;
        p.no_solution_problem = no_solution_problem;
        // Running out of tries (which does not happen in practice) draws the
        // plate again like any other plate that does not fit.
        if (!draw_shown_plate(random, level, p.shown))
            continue;

        bool some_ordering_qualifies = false;
        for (const NumberPair& o : digit_orderings(p.shown.first, p.shown.second)) {
            if (!ordering_qualifies(count_matches(o.first, o.second), level))
                continue;
            some_ordering_qualifies = true;
            if (no_solution_problem)
                break; // one working ordering is enough to reject the plate
            p.solution_codes.push_back(o.first * 100 + o.second);
            p.revealed = o;
        }
        if (some_ordering_qualifies == no_solution_problem)
            continue;

        // The reveal shows the formulas of the last recorded ordering only.
        if (!p.solution_codes.empty()) {
            const MatchResult m = find_matches(p.revealed.first, p.revealed.second);
            p.solution_formula_one = m.match_formulas.at(0);
            if (rearrange_level_wants_two_matches(level))
                p.solution_formula_two = m.match_formulas.at(1);
        }

        // "Hint: Try  " ends in two blanks and the number brings its sign blank.
        p.hint_line = p.solution_codes.empty()
                          ? std::string(no_solution_hint)
                          : "Hint: Try  " + sign_padded_number(p.solution_codes.front() / 100) +
                                " as your first number.";
        return p;
    }
}
