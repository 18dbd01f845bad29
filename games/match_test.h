#pragma once

#include <string>
#include <vector>

// The rule of the game: whether the two numbers of a plate match, in how many
// distinct ways, each way as a formula, and a hint for the pair.
struct MatchResult {
    bool any_match = false;
    int match_count = 0;
    std::vector<int> matched_values;          // digit-operation values counted
    std::vector<std::string> match_formulas;  // one per counted match, in order
    std::string match_hint;                   // hint of the last counted match
};

MatchResult find_matches(int first, int second);

// Whether and how often the two numbers match, as find_matches says, without
// building a formula or a hint: what a generator asks of every candidate pair
// it may turn down. Plate numbers (10 to 99) are looked up in a table made at
// compile time; other numbers are worked out.
struct MatchCount {
    bool any_match = false;
    int match_count = 0;
};

MatchCount count_matches(int first, int second);
