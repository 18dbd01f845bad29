/*
 * Reads the text of the two answer boxes as numbers, combines them into one answer code and checks
 * that code against a problem's solution codes. read_box_number strips blanks, then sends &H and
 * &O text to read_radix and everything else to read_decimal, which rebuilds the text for
 * from_chars. answer_code then scales box one by 100, adds box two and rounds the sum into 16
 * bits.
 */
#include "games/answer_code.h"

#include "shell/number_forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool skipped(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// The text with its skipped characters taken out, since they do not end a
// number even between its digits ("1 2" reads 12).
std::string without_blanks(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (!skipped(c))
            kept.push_back(c);
    return kept;
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int digit_value(char c, int base)
{
    int v = base;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (upper(c) >= 'A' && upper(c) <= 'F')
        v = upper(c) - 'A' + 10;
    return v < base ? v : -1;
}

// Digits are read until the first one not valid in the base, so "&H1G" reads 1 and "&H" reads 0. A
// value past a double's range becomes infinity and reads as empty.
std::optional<double> read_radix(std::string_view digits, int base)
{
    double value = 0.0;
    for (char c : digits) {
        const int d = digit_value(c, base);
        if (d < 0)
            break;
        value = value * base + d;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> read_decimal(std::string_view s)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';

    // Collect the mantissa and the exponent in the form from_chars reads,
    // which, unlike strtod, does not depend on the locale's decimal point.
    std::string number = "0";
    bool point_seen = false;
    // Decimal magnitude of the mantissa's leading non-zero digit, to tell a
    // number too large to hold from one too small (which reads as 0).
    long long magnitude = 0;
    bool nonzero_seen = false;
    // Because number starts as "0", text with no digits, such as "" or "-", still parses and reads
    // as 0. A second point ends the reading, so "1.2.3" reads 1.2.
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            number.push_back(s[i]);
            nonzero_seen = nonzero_seen || s[i] != '0';
            // magnitude counts integer digits from the first non-zero one, or minus the zeros
            // between the point and it. For example, "1234" gives 4 and "0.005" gives -2; an
            // exponent is added to it below, so "1e400" gives 401 and "1e-400" gives -399.
            if (!point_seen && nonzero_seen)
                ++magnitude;
            else if (point_seen && !nonzero_seen)
                --magnitude;
        } else if (s[i] == '.' && !point_seen) {
            point_seen = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    // D is taken as an exponent letter alongside E; it is rewritten as e because from_chars knows
    // only e.
    if (i < s.size() && (upper(s[i]) == 'E' || upper(s[i]) == 'D')) {
        std::string exponent = "e";
        long long exponent_value = 0;
        bool exponent_negative = false;
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exponent_negative = s[j] == '-';
            exponent.push_back(s[j++]);
        }
        const std::size_t first_digit = j;
        constexpr long long exponent_cap = 1'000'000'000;
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
            exponent.push_back(s[j]);
            exponent_value = std::min(exponent_cap, exponent_value * 10 + (s[j] - '0'));
        }
        if (j > first_digit) { // an exponent letter without digits adds nothing
            number += exponent;
            magnitude += exponent_negative ? -exponent_value : exponent_value;
        }
    }

    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports both overflow and underflow as out of range, and magnitude tells them
    // apart: overflow reads as empty, underflow as 0.
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            return std::nullopt;
        value = 0.0;
    } else if (result.ec != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

std::optional<double> read_box_number(std::string_view text)
{
    const std::string s = without_blanks(text);
    if (s.size() >= 2 && s[0] == '&') {
        if (upper(s[1]) == 'H')
            return read_radix(std::string_view(s).substr(2), 16);
        if (upper(s[1]) == 'O')
            return read_radix(std::string_view(s).substr(2), 8);
        // & followed by any letter other than H or O reads as 0.
        return 0.0;
    }
    return read_decimal(s);
}

std::optional<std::int16_t> answer_code(std::string_view box_one, std::string_view box_two)
{
    const std::optional<double> one = read_box_number(box_one);
    const std::optional<double> two = read_box_number(box_two);
    if (!one || !two)
        return std::nullopt;
    const double code = 100.0 * *one + *two;
    // Checked before rounding so that huge values never reach the integer conversion.
    constexpr double lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double highest = std::numeric_limits<std::int16_t>::max();
    // Half a unit beyond each end is allowed because such a value can still round back into range.
    // A NaN, which an infinite box one can produce, fails both comparisons and is rejected by the
    // negated test.
    if (!(code >= lowest - 0.5 && code <= highest + 0.5))
        return std::nullopt;
    // The range is checked again after rounding: 32767.5 passes the first test but rounds half to
    // even to 32768, which is out of range, while -32768.5 rounds to -32768 and is kept.
    const long long rounded = cint(code);
    if (rounded < lowest || rounded > highest)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

bool ok_answer_is_right(std::string_view box_one, std::string_view box_two,
                        const std::vector<int>& solution_codes, bool no_solution_problem)
{
    if (no_solution_problem)
        return false;
    const std::optional<std::int16_t> code = answer_code(box_one, box_two);
    return code && std::find(solution_codes.begin(), solution_codes.end(), *code) != solution_codes.end();
}
