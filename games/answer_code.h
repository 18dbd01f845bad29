#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A number as the answer boxes have always read their text: blanks, tabs and
// line feeds are skipped wherever they stand; then an optional sign and
// decimal digits with one decimal point and an exponent (E or D), or &H / &O
// with hexadecimal or octal digits; reading stops at the first character that
// fits none of these, and text without a number reads as 0. Empty when the
// number is too large to hold.
std::optional<double> read_box_number(std::string_view text);

// 100 x box one + box two, rounded half to even. Empty when it leaves the
// 16-bit range or a box is too large to read: such an entry matches no code.
std::optional<std::int16_t> answer_code(std::string_view box_one, std::string_view box_two);

// Whether "OK" with these two boxes is right: the code is one of the recorded
// solution codes, and the problem has a solution at all.
bool ok_answer_is_right(std::string_view box_one, std::string_view box_two,
                        const std::vector<int>& solution_codes, bool no_solution_problem);
