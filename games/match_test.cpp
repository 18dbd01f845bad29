#include "games/match_test.h"

#include "shell/number_forms.h"

#include <algorithm>
#include <array>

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

    int larger() const { return std::max(tens, units); }
    int smaller() const { return std::min(tens, units); }
};

Digits digits_of(int n)
{
    return {n / 10, n % 10};
}

int operation_value(const Digits& d, DigitOperation op)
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
constexpr const char* multiple_hint =
    " Try mulitplying one of the two numbers by a counting number.";
constexpr const char* digit_product_hint =
    " Try mulitplying the digits of one of the two numbers.";
constexpr const char* digit_sum_hint = " Try adding the digits of one of the two numbers.";

void count_match(MatchResult& result, std::string formula, const char* hint)
{
    result.any_match = true;
    ++result.match_count;
    result.match_formulas.push_back(std::move(formula));
    result.match_hint = hint;
}

} // namespace

MatchResult find_matches(int first, int second)
{
    MatchResult result;
    const Digits a = digits_of(first);
    const Digits b = digits_of(second);

    if (first != 0 && second % first == 0)
        count_match(result, joined(first, " x ", second / first) + " = " + sign_padded_number(second),
                    multiple_hint);
    if (second != 0 && first % second == 0)
        count_match(result, joined(second, " x ", first / second) + " = " + sign_padded_number(first),
                    multiple_hint);
    if (b.tens * b.units == first)
        count_match(result, joined(b.tens, " x ", b.units) + " = " + sign_padded_number(first),
                    digit_product_hint);
    if (a.tens * a.units == second)
        count_match(result, joined(a.tens, " x ", a.units) + " = " + sign_padded_number(second),
                    digit_product_hint);
    if (b.tens + b.units == first)
        count_match(result, joined(b.tens, " + ", b.units) + " = " + sign_padded_number(first),
                    digit_sum_hint);
    if (a.tens + a.units == second)
        count_match(result, joined(a.tens, " + ", a.units) + " = " + sign_padded_number(second),
                    digit_sum_hint);

    // A value common to both numbers' digit operations counts once, however
    // many pairs of operations reach it.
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
            result.any_match = true;
            const auto& seen = result.matched_values;
            if (std::find(seen.begin(), seen.end(), value) != seen.end())
                break;
            result.matched_values.push_back(value);
            count_match(result, operation_side(a, k) + " = " + operation_side(b, j), operation_hint(j));
        }
    }
    return result;
}
