#pragma once

#include <string>

class RandomSource;

// The tutorial's two examples: a plate whose numbers match, shown with the
// first formula of the match, and a plate whose numbers do not.
struct TutorialExample {
    bool found = false;   // false when the tries ran out: the plate keeps what it had
    int first = 0;
    int second = 0;
    std::string formula;  // the first formula of a matching pair, empty otherwise
};

// Each search reseeds the generator, draws the first number, then draws
// second numbers (never equal to the first) for up to 1000 pairs until one of
// the wanted kind turns up.
TutorialExample make_matching_example(RandomSource& random);
TutorialExample make_non_matching_example(RandomSource& random);

// The pair the right plate shows before the player asks for another one.
inline constexpr int initial_non_matching_first = 47;
inline constexpr int initial_non_matching_second = 61;
