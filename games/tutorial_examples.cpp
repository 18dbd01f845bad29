#include "games/tutorial_examples.h"

#include "games/match_test.h"
#include "games/plate_problems.h"
#include "shell/platform.h"

namespace {

constexpr int max_tries = 1000;

// A real generator repeats the first number a handful of times at most. A
// source stuck on one value would otherwise spin for ever inside a click
// handler, so past this many equal draws the search counts as failed.
constexpr int max_equal_draws = 100'000;

TutorialExample search_example(RandomSource& random, bool want_match)
{
    TutorialExample example;
    random.reseed();
    const int first = draw_plate_number(random);
    for (int tries = 0; tries < max_tries; ++tries) {
        int second = draw_plate_number(random);
        for (int equal_draws = 0; second == first; ++equal_draws) {
            if (equal_draws == max_equal_draws)
                return example;
            second = draw_plate_number(random);
        }
        MatchResult matches = find_matches(first, second);
        if (matches.any_match == want_match) {
            example.found = true;
            example.first = first;
            example.second = second;
            if (want_match && !matches.match_formulas.empty())
                example.formula = matches.match_formulas.front();
            return example;
        }
    }
    return example;
}

} // namespace

TutorialExample make_matching_example(RandomSource& random)
{
    return search_example(random, true);
}

TutorialExample make_non_matching_example(RandomSource& random)
{
    return search_example(random, false);
}
