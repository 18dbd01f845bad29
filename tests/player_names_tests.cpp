/*
 * Checks first_name_of against a table where each case gives a test name, an input and the
 * expected result. The cases show that only a plain space splits the name, that a leading space
 * gives an empty first name, and that a tab keeps the name whole. They also show that letters
 * beyond ASCII pass through unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/player_names.h"

namespace {

struct FirstNameCase {
    const char* test_name;
    std::string name;
    std::string first_name;
};

class FirstNameOf : public ::testing::TestWithParam<FirstNameCase> {};

TEST_P(FirstNameOf, IsThePartBeforeTheFirstBlank)
{
    EXPECT_EQ(first_name_of(GetParam().name), GetParam().first_name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FirstNameOf,
    ::testing::Values(FirstNameCase{"FirstAndLastName", "Player One", "Player"},
                      FirstNameCase{"NoBlankIsItsOwnFirstName", "Max", "Max"},
                      FirstNameCase{"LeadingBlankGivesNothing", " Ann", ""},
                      FirstNameCase{"TrailingBlankIsCutOff", "Ann ", "Ann"},
                      FirstNameCase{"OnlyTheFirstBlankCounts", "Mary Ann Smith", "Mary"},
                      FirstNameCase{"TwoBlanksInARow", "Mary  Smith", "Mary"},
                      FirstNameCase{"EmptyName", "", ""},
                      FirstNameCase{"TabIsNoBlank", "Ann\tLee", "Ann\tLee"},
                      FirstNameCase{"NonAsciiLettersKept", "Zoë Ångström", "Zoë"}),
    [](const auto& info) { return std::string(info.param.test_name); });

} // namespace
