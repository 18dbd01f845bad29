/*
 * Checks the shell's number helpers. cint rounds a half to the even neighbour, while int_floor
 * always goes down, even for negatives. The sign-padded form puts a blank where a minus would
 * stand for zero and above. saturate16 clamps to the signed 16-bit range instead of wrapping.
 */
#include <gtest/gtest.h>

#include "shell/number_forms.h"

namespace {

// Each case gives an input with the results expected from cint and from int_floor; for example,
// -2.5 gives -2 and -3.
struct RoundingCase {
    const char* name;
    double x;
    long long cint;
    long long int_floor;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }

class Rounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(Rounding, HalvesGoToEvenAndIntFloors)
{
    EXPECT_EQ(cint(GetParam().x), GetParam().cint);
    EXPECT_EQ(int_floor(GetParam().x), GetParam().int_floor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rounding,
    ::testing::Values(RoundingCase{"half_down_to_even", 26.5, 26, 26},
                      RoundingCase{"half_up_to_even", 27.5, 28, 27},
                      RoundingCase{"just_below_half", 26.4999, 26, 26},
                      RoundingCase{"average_799_5", 799.5, 800, 799},
                      RoundingCase{"average_801_5", 801.5, 802, 801},
                      RoundingCase{"negative_floor", -33.3, -33, -34},
                      RoundingCase{"negative_half", -2.5, -2, -3},
                      RoundingCase{"whole", 5.0, 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberForms, SignPaddedHasABlankOnlyBeforeZeroOrMore)
{
    EXPECT_EQ(sign_padded_number(25), " 25");
    EXPECT_EQ(sign_padded_number(0), " 0");
    EXPECT_EQ(sign_padded_number(-50), "-50");
    EXPECT_EQ(plain_number(7), "7");
    EXPECT_EQ(plain_number(-7), "-7");
}

// 32767 + 100 stays at 32767 and -32769 at -32768, while -500 passes through unchanged.
TEST(NumberForms, SaturatesAtSixteenBitsInsteadOfWrapping)
{
    EXPECT_EQ(saturate16(32767 + 100), 32767);
    EXPECT_EQ(saturate16(-32768 - 1), -32768);
    EXPECT_EQ(saturate16(-500), -500);
}

} // namespace
