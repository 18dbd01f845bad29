/*
 * Checks how answer_code turns the two answer boxes into one 16-bit code, using a table of named
 * cases. It also checks ok_answer_is_right against lists of recorded codes, and feeds the reader
 * 200,000 random pairs of texts to see that it never throws. The table's expectations read the
 * code as box one times a hundred plus box two, rounded half to even, with no code when the result
 * falls outside -32768 to 32767.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "games/answer_code.h"

namespace {

// One row of the table: the name is used as the test's name, the two texts go into the boxes, and
// code is what answer_code should give.
struct CodeCase {
    const char* name;
    std::string box_one;
    std::string box_two;
    std::optional<int> code; // empty: matches no recorded code
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each row of the Boxes table runs the single test below once.
class AnswerCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(AnswerCode, ReadsBothBoxesAsTheGameAlwaysHas)
{
    const CodeCase& c = GetParam();
    // The result is compared by presence first; the ASSERT ends the test there, so an empty result
    // is never dereferenced against a present expectation.
    const std::optional<std::int16_t> code = answer_code(c.box_one, c.box_two);
    ASSERT_EQ(code.has_value(), c.code.has_value());
    if (code) {
        EXPECT_EQ(*code, *c.code);
    }
}

// Worked through the expectations: "12.346" and "0" give 1234.6, which rounds to 1235. "327" and
// "68" give 32768, one past the top, so there is no code. "-327" and "-68" give -32768, the lowest
// code that is kept.
INSTANTIATE_TEST_SUITE_P(
    Boxes, AnswerCode,
    ::testing::Values(
        CodeCase{"both_empty_read_zero", "", "", 0},
        CodeCase{"plain_pair", "17", "34", 1734},
        CodeCase{"letters_read_zero", "ab", "12", 12},
        CodeCase{"reading_stops_at_a_letter", "4x", "", 400},
        CodeCase{"blanks_between_digits_are_skipped", " 1 2", "3\t4\n", 1234},
        CodeCase{"carriage_return_ends_the_number", "1\r2", "", 100},
        CodeCase{"four_digits_in_box_two", "", "1734", 1734},
        CodeCase{"four_digits_in_box_one_leave_16_bits", "1234", "", std::nullopt},
        CodeCase{"sign_and_plus", "-1", "+5", -95},
        CodeCase{"half_rounds_down_to_even", "0", "26.5", 26},
        CodeCase{"half_rounds_up_to_even", "0", "27.5", 28},
        CodeCase{"decimal_box_one", "12.346", "0", 1235},
        CodeCase{"second_point_ends_the_number", "1.2.3", "", 120},
        CodeCase{"exponent_e", "1E1", "5", 1005},
        CodeCase{"exponent_d_with_sign", "17", "3400D-2", 1734},
        CodeCase{"lower_case_exponent", "1e1", "", 1000},
        CodeCase{"exponent_without_digits_adds_nothing", "1E", "2", 102},
        CodeCase{"hexadecimal", "&H11", "&h22", 1734},
        CodeCase{"octal", "&O21", "&o42", 1734},
        CodeCase{"ampersand_alone_reads_zero", "&", "&Z", 0},
        CodeCase{"highest_16_bit_code", "327", "67", 32767},
        CodeCase{"one_past_highest", "327", "68", std::nullopt},
        CodeCase{"lowest_16_bit_code", "-327", "-68", -32768},
        CodeCase{"one_below_lowest", "-327", "-69", std::nullopt},
        CodeCase{"half_past_highest_rounds_out", "0", "32767.5", std::nullopt},
        CodeCase{"too_large_to_hold", "1E400", "", std::nullopt},
        CodeCase{"huge_run_of_digits", std::string(500, '9'), "", std::nullopt},
        CodeCase{"too_small_reads_zero", "1E-400", "34", 34},
        CodeCase{"long_mantissa_with_small_exponent_is_still_large",
                 std::string(400, '1') + "E-10", "", std::nullopt},
        CodeCase{"huge_hexadecimal", "&H" + std::string(300, 'F'), "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// 1365 and 6513 are both recorded, so 13 with 65 and 65 with 13 both match. An empty pair reads 0,
// which is not in the list.
TEST(OkAnswer, EitherOrderOfARecordedPairIsRight)
{
    const std::vector<int> codes{1365, 6513};
    EXPECT_TRUE(ok_answer_is_right("13", "65", codes, false));
    EXPECT_TRUE(ok_answer_is_right("65", "13", codes, false));
    EXPECT_TRUE(ok_answer_is_right("", "6513", codes, false));
    EXPECT_FALSE(ok_answer_is_right("13", "56", codes, false));
    EXPECT_FALSE(ok_answer_is_right("", "", codes, false));
}

// The last argument marks a problem without solution: with it set, even a recorded pair is wrong.
// An empty list of codes also matches nothing.
TEST(OkAnswer, IsAlwaysWrongOnAProblemWithoutSolution)
{
    EXPECT_FALSE(ok_answer_is_right("13", "65", {1365, 6513}, true));
    EXPECT_FALSE(ok_answer_is_right("13", "65", {}, false));
}

// Any text at all gives a code in the 16-bit range or none, and never throws.
TEST(AnswerCode, AnyTextIsReadWithoutFailing)
{
    // The fixed seed makes every run draw the same texts, so a throwing input can be reproduced.
    std::mt19937 engine(99);
    // The alphabet holds the characters the reader treats specially (digits, signs, point,
    // exponent letters, the & prefixes, blanks) plus a few it must skip or stop at, including two
    // bytes above 127.
    const std::string alphabet = "0123456789+-.eEdDhHoO& \t\n\r&xZ\xff\x80";
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    std::uniform_int_distribution<int> any_byte(0, 255);
    // Every fourth pair is built from arbitrary bytes instead of the alphabet. Each box takes 0 to
    // 40 characters.
    for (int i = 0; i < 200'000; ++i) {
        std::string texts[2];
        for (std::string& text : texts) {
            const int n = length(engine);
            for (int k = 0; k < n; ++k)
                text.push_back(static_cast<char>(i % 4 == 0 ? any_byte(engine) : alphabet[pick(engine)]));
        }
        // Only the absence of an exception is checked here; the code itself is discarded.
        EXPECT_NO_THROW({
            const auto code = answer_code(texts[0], texts[1]);
            (void)code;
        });
    }
}

} // namespace
