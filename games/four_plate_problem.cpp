#include "games/four_plate_problem.h"

#include "games/guarded_random.h"
#include "games/plate_problems.h"
#include "shell/number_forms.h"
#include "shell/platform.h"

namespace {

// One budget of tries serves all four plates of a problem together.
constexpr int max_tries = 1000;
constexpr int plate_count = 4;

bool each_plate_has_its_own_first_number(int level)
{
    return level >= 4;
}

bool accepted(const MatchCount& m, bool target, int level)
{
    if (level_wants_two_matches(level))
        return target ? m.match_count >= 2 : m.match_count == 1;
    return target ? m.any_match : !m.any_match;
}

// One attempt at the whole problem; false when the tries ran out before the
// fourth plate was placed.
bool try_to_draw(RandomSource& random, int level, FourPlateProblem& p)
{
    p = FourPlateProblem{};
    p.level = level;
    p.plate_numbers[0] = draw_plate_number(random);
    for (int k = 1; k < plate_count; ++k) {
        if (each_plate_has_its_own_first_number(level)) {
            p.plate_numbers[2 * k] = draw_plate_number(random);
        } else {
            p.plate_numbers[2 * k] = p.plate_numbers[0];
        }
    }
    p.correct_plate = static_cast<int>(int_floor(4.0 * random.next()));
    if (level_has_no_solution_button(level)) {
        p.no_solution_problem = int_floor(5.0 * random.next()) == 2;
    }

    int tries = 0;
    for (int k = 0; k < plate_count; ++k) {
        const int first = p.first_number(k);
        const bool target = k == p.correct_plate && !p.no_solution_problem;
        for (;;) {
            if (tries == max_tries)
                return false;
            int second = 0;
            bool taken = false;
            do {
                second = draw_plate_number(random);
                // A second number equal to the plate's first or to one already
                // placed is drawn again without costing a try.
                taken = second == first;
                for (int placed = 0; placed < k && !taken; ++placed)
                    taken = p.second_number(placed) == second;
            } while (taken);
            ++tries;
            // Only the target's formulas are ever shown.
            if (!accepted(count_matches(first, second), target, level))
                continue;
            p.plate_numbers[2 * k + 1] = second;
            if (target)
                p.correct_matches = find_matches(first, second);
            break;
        }
    }

    if (p.no_solution_problem) {
        p.hint_line = no_solution_hint;
    } else {
        const auto& formulas = p.correct_matches.match_formulas;
        p.hint_line = "Hint: " + p.correct_matches.match_hint;
        for (std::size_t line = 0; line < p.explanation_lines.size() && line < formulas.size(); ++line)
            p.explanation_lines[line] = formulas[line];
    }
    return true;
}

} // namespace

bool level_has_no_solution_button(int level)
{
    return level == 5 || level == 7;
}

bool level_wants_two_matches(int level)
{
    return level == 6 || level == 7;
}

std::string four_plate_instruction(int level)
{
    switch (level) {
    case 5:
        return "Click on the license plate with the matching numbers or on NO SOLUTION.";
    case 6:
        return "Click on the license plate with two or more matching numbers.";
    case 7:
        return "Click on the license plate with two or more matching numbers or on NO SOLUTION.";
    default:
        return "Click on the license plate with the matching numbers.";
    }
}

FourPlateProblem make_four_plate_problem(RandomSource& random, int level)
{
    GuardedRandom guarded(random);
    FourPlateProblem problem;
    // About one problem in 500 on levels 6 and 7 runs out of tries with a
    // plate unplaced; it is drawn again whole, so no plate contradicts the level.
    while (!try_to_draw(guarded, level, problem)) {
    }
    return problem;
}
