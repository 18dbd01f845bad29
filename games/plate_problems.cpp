#include "games/plate_problems.h"

#include "games/guarded_random.h"
#include "shell/number_forms.h"
#include "shell/platform.h"

namespace {

constexpr int max_tries = 1000;

} // namespace

int draw_plate_number(RandomSource& random)
{
    return static_cast<int>(cint(89.0 * random.next() + 10.0));
}

OnePlateProblem make_one_plate_problem(RandomSource& source)
{
    GuardedRandom random(source);
    // When the tries run out the whole problem is drawn again, so the plate
    // never shows a pair that contradicts the button it was made for.
    for (;;) {
        OnePlateProblem problem;
        problem.first = draw_plate_number(random);
        problem.plate_has_match = int_floor(2.0 * random.next()) > 0;
        for (int tries = 0; tries < max_tries; ++tries) {
            int second = 0;
            do {
                second = draw_plate_number(random);
            } while (second == problem.first);
            // Only the accepted pair's formulas are ever shown.
            if (count_matches(problem.first, second).any_match == problem.plate_has_match) {
                problem.second = second;
                problem.matches = find_matches(problem.first, second);
                return problem;
            }
        }
    }
}
