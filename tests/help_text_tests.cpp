#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "shell/help_text.h"

namespace {

std::string letters(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>('a' + i % 26));
    return s;
}

struct WrapCase {
    const char* name;
    std::string text;
    std::string printed;
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrapHelpText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapHelpText, BreaksBeforeTheFirstBlankPastSeventyCharacters)
{
    EXPECT_EQ(wrap_help_text(GetParam().text), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WrapHelpText,
    ::testing::Values(
        WrapCase{"blank_after_71_characters_breaks", letters(71) + " end", letters(71) + "\r\n end"},
        WrapCase{"blank_after_70_characters_stays", letters(70) + " end", letters(70) + " end"},
        // The CR and LF of the text count towards the line.
        WrapCase{"after_crlf_69_characters_break", "x\r\n" + letters(69) + " end",
                 "x\r\n" + letters(69) + "\r\n end"},
        WrapCase{"after_crlf_68_characters_stay", "x\r\n" + letters(68) + " end",
                 "x\r\n" + letters(68) + " end"},
        // The blank that starts the new line counts towards it.
        WrapCase{"after_a_break_the_leading_blank_counts",
                 letters(71) + " " + letters(70) + " end",
                 letters(71) + "\r\n " + letters(70) + "\r\n end"},
        WrapCase{"after_a_break_69_more_characters_stay",
                 letters(71) + " " + letters(69) + " end",
                 letters(71) + "\r\n " + letters(69) + " end"},
        WrapCase{"lf_alone_does_not_reset", "x\n" + letters(69) + " end",
                 "x\n" + letters(69) + "\r\n end"},
        WrapCase{"run_without_blanks_is_unbroken", letters(200), letters(200)},
        // Characters, not bytes: each of these lines is 70 characters but more
        // than 70 bytes of UTF-8 before its blank.
        WrapCase{"accented_letters_count_once", "\u00e9\u00e8" + letters(68) + " end",
                 "\u00e9\u00e8" + letters(68) + " end"},
        WrapCase{"three_byte_character_counts_once", "\u2019" + letters(69) + " end",
                 "\u2019" + letters(69) + " end"},
        WrapCase{"accented_letter_breaks_at_71_characters", "\u00e9" + letters(70) + " end",
                 "\u00e9" + letters(70) + "\r\n end"},
        WrapCase{"leading_line_end_is_kept", "\r\nKeep challenging yourself!",
                 "\r\nKeep challenging yourself!"},
        WrapCase{"empty_text", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Printed lines

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintedHelpLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(PrintedHelpLines, CutsTheWrappedTextAtEveryLineEnd)
{
    EXPECT_EQ(printed_help_lines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PrintedHelpLines,
    ::testing::Values(
        LinesCase{"leading_line_end_prints_an_empty_first_line", "\r\nKeep at it.", {"", "Keep at it."}},
        LinesCase{"paragraphs_keep_their_empty_line", "One.\r\n\r\nTwo.", {"One.", "", "Two."}},
        LinesCase{"inserted_break_starts_a_line_with_the_blank", letters(71) + " end",
                  {letters(71), " end"}},
        LinesCase{"final_line_end_opens_no_line", "One.\r\n", {"One."}},
        LinesCase{"lone_lf_or_cr_still_ends_a_line", "a\nb\rc", {"a", "b", "c"}},
        LinesCase{"empty_text_is_one_empty_line", "", {""}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
