#include "games/match_test.h"

#include "shell/number_forms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

enum class DigitOperation { sum, difference, product, quotient };

constexpr std::array<DigitOperation, 4> digit_operation_order{
    DigitOperation::sum, DigitOperation::difference, DigitOperation::product,
    DigitOperation::quotient};

// A number has a digit quotient only when both digits are 2 or more and the
// larger divides exactly by the smaller; otherwise the walk over its operations
// ends before the quotient.
constexpr int no_quotient = -100;

struct Digits {
    int tens = 0;
    int units = 0;

    constexpr int larger() const { return std::max(tens, units); }
    constexpr int smaller() const { return std::min(tens, units); }
};

constexpr Digits digits_of(int n)
{
    return {n / 10, n % 10};
}

constexpr int operation_value(const Digits& d, DigitOperation op)
{
    switch (op) {
    case DigitOperation::sum:
        return d.tens + d.units;
    case DigitOperation::difference:
        return d.larger() - d.smaller();
    case DigitOperation::product:
        return d.tens * d.units;
    case DigitOperation::quotient:
        if (d.smaller() >= 2 && d.larger() % d.smaller() == 0)
            return d.larger() / d.smaller();
        return no_quotient;
    }
    return no_quotient;
}

// The kinds of match in the order they are counted: six rules on the whole
// numbers, then values common to both numbers' digit operations.
enum class MatchRule {
    second_multiple_of_first,
    first_multiple_of_second,
    second_digit_product_is_first,
    first_digit_product_is_second,
    second_digit_sum_is_first,
    first_digit_sum_is_second,
    digit_operation_match,
};

struct CountedMatch {
    MatchRule rule = MatchRule::digit_operation_match;
    // Only for a digit-operation match: the first number's operation, the
    // second number's, and the value they share.
    DigitOperation first_operation = DigitOperation::sum;
    DigitOperation second_operation = DigitOperation::sum;
    int value = 0;
};

// Hands every counted match of the pair to on_match, in the order counted.
// The full match test and the bare count both walk here, so they cannot
// disagree about what matches.
template <typename OnMatch>
constexpr void walk_matches(int first, int second, OnMatch&& on_match)
{
    const Digits a = digits_of(first);
    const Digits b = digits_of(second);

    if (first != 0 && second % first == 0)
        on_match(CountedMatch{MatchRule::second_multiple_of_first});
    if (second != 0 && first % second == 0)
        on_match(CountedMatch{MatchRule::first_multiple_of_second});
    if (b.tens * b.units == first)
        on_match(CountedMatch{MatchRule::second_digit_product_is_first});
    if (a.tens * a.units == second)
        on_match(CountedMatch{MatchRule::first_digit_product_is_second});
    if (b.tens + b.units == first)
        on_match(CountedMatch{MatchRule::second_digit_sum_is_first});
    if (a.tens + a.units == second)
        on_match(CountedMatch{MatchRule::first_digit_sum_is_second});

    // A value common to both numbers' digit operations counts once, however
    // many pairs of operations reach it. A number has at most four distinct
    // operation values, so at most four are ever counted.
    std::array<int, 4> counted{};
    auto counted_end = counted.begin();
    for (DigitOperation k : digit_operation_order) {
        const int value = operation_value(a, k);
        if (value < 0)
            break;
        for (DigitOperation j : digit_operation_order) {
            const int other = operation_value(b, j);
            if (other < 0)
                break;
            if (other != value)
                continue;
            if (std::find(counted.begin(), counted_end, value) != counted_end)
                break;
            *counted_end++ = value;
            on_match(CountedMatch{MatchRule::digit_operation_match, k, j, value});
        }
    }
}

constexpr int count_by_walking(int first, int second)
{
    int count = 0;
    walk_matches(first, second, [&count](const CountedMatch&) { ++count; });
    return count;
}

constexpr int smallest_plate_number = 10;
constexpr int largest_plate_number = 99;
constexpr int plate_number_span = largest_plate_number - smallest_plate_number + 1;

constexpr bool is_plate_number(int n)
{
    return n >= smallest_plate_number && n <= largest_plate_number;
}

// match_count of every ordered pair of plate numbers, equal pairs included,
// worked out by the compiler. A compiler bounds the work of one constant
// expression (Clang 14 at 1,048,576 evaluation steps unless told otherwise)
// and a walk costs it some 450 steps, so the whole table as one expression
// would take nearly 4 million. Each row is therefore a constant expression of
// its own, at most about 50,000 steps, and the table only gathers the
// finished rows. The program reads the finished table; no problem pays for it.
using MatchCountRow = std::array<std::uint8_t, plate_number_span>;

template <int first>
constexpr MatchCountRow match_count_row = [] {
    MatchCountRow row{};
    for (int second = smallest_plate_number; second <= largest_plate_number; ++second)
        row[second - smallest_plate_number] = static_cast<std::uint8_t>(count_by_walking(first, second));
    return row;
}();

constexpr auto match_count_table = []<std::size_t... offset>(std::index_sequence<offset...>) {
    return std::array<MatchCountRow, plate_number_span>{
        match_count_row<smallest_plate_number + static_cast<int>(offset)>...};
}(std::make_index_sequence<plate_number_span>{});

// Every number in a formula carries its own sign blank and every operator its
// two blanks, so two blanks stand between an operator and the next number.
std::string joined(long long left, const char* op, long long right)
{
    return sign_padded_number(left) + op + sign_padded_number(right);
}

std::string operation_side(const Digits& d, DigitOperation op)
{
    switch (op) {
    case DigitOperation::sum:
        return joined(d.tens, " + ", d.units);
    case DigitOperation::difference:
        return joined(d.larger(), " - ", d.smaller());
    case DigitOperation::product:
        return joined(d.tens, " x ", d.units);
    case DigitOperation::quotient:
        return joined(d.larger(), " / ", d.smaller());
    }
    return {};
}

std::string formula_of(const CountedMatch& m, int first, int second)
{
    const Digits a = digits_of(first);
    const Digits b = digits_of(second);
    switch (m.rule) {
    case MatchRule::second_multiple_of_first:
        return joined(first, " x ", second / first) + " = " + sign_padded_number(second);
    case MatchRule::first_multiple_of_second:
        return joined(second, " x ", first / second) + " = " + sign_padded_number(first);
    case MatchRule::second_digit_product_is_first:
        return joined(b.tens, " x ", b.units) + " = " + sign_padded_number(first);
    case MatchRule::first_digit_product_is_second:
        return joined(a.tens, " x ", a.units) + " = " + sign_padded_number(second);
    case MatchRule::second_digit_sum_is_first:
        return joined(b.tens, " + ", b.units) + " = " + sign_padded_number(first);
    case MatchRule::first_digit_sum_is_second:
        return joined(a.tens, " + ", a.units) + " = " + sign_padded_number(second);
    case MatchRule::digit_operation_match:
        return operation_side(a, m.first_operation) + " = " + operation_side(b, m.second_operation);
    }
    return {};
}

// The digit-operation hints have no leading blank, and the quotient's has no
// full stop: the player has always seen them so.
const char* operation_hint(DigitOperation op)
{
    switch (op) {
    case DigitOperation::sum:
        return "Try summing the digits of one of the two numbers.";
    case DigitOperation::difference:
        return "Try subtracting the digits of one of the two numbers.";
    case DigitOperation::product:
        return "Try multiplying the digits of one of the two numbers.";
    case DigitOperation::quotient:
        return "Try dividing the digits of one of the two numbers";
    }
    return "";
}

// The hints of the whole-number rules begin with a blank and keep their
// old spelling "mulitplying".
const char* hint_of(const CountedMatch& m)
{
    switch (m.rule) {
    case MatchRule::second_multiple_of_first:
    case MatchRule::first_multiple_of_second:
        return " Try mulitplying one of the two numbers by a counting number.";
    case MatchRule::second_digit_product_is_first:
    case MatchRule::first_digit_product_is_second:
        return " Try mulitplying the digits of one of the two numbers.";
    case MatchRule::second_digit_sum_is_first:
    case MatchRule::first_digit_sum_is_second:
        return " Try adding the digits of one of the two numbers.";
    case MatchRule::digit_operation_match:
        return operation_hint(m.second_operation);
    }
    return "";
}

} // namespace

MatchResult find_matches(int first, int second)
{
    MatchResult result;
    walk_matches(first, second, [&](const CountedMatch& m) {
        result.any_match = true;
        ++result.match_count;
        if (m.rule == MatchRule::digit_operation_match)
            result.matched_values.push_back(m.value);
        result.match_formulas.push_back(formula_of(m, first, second));
        result.match_hint = hint_of(m);
    });
    return result;
}

MatchCount count_matches(int first, int second)
{
    const int count = is_plate_number(first) && is_plate_number(second)
                          ? match_count_table[first - smallest_plate_number][second - smallest_plate_number]
                          : count_by_walking(first, second);
    return {count > 0, count};
}
