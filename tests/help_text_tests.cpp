#include <gtest/gtest.h>

#include <ostream>
#include <string>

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
        WrapCase{"leading_line_end_is_kept", "\r\nKeep challenging yourself!",
                 "\r\nKeep challenging yourself!"},
        WrapCase{"empty_text", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
