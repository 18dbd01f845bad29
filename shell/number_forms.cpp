/*
 * Thin wrappers over the C math library and std::to_string that give the game's rounding, 16-bit
 * clamping and number text.
 */
#include "shell/number_forms.h"

#include <cmath>
#include <limits>

long long cint(double x)
{
    return static_cast<long long>(std::nearbyint(x)); // default rounding mode: halves to even
}

long long int_floor(double x)
{
    return static_cast<long long>(std::floor(x));
}

std::int16_t saturate16(long long x)
{
    // The bounds are widened to long long so the comparisons cannot overflow; 40000 becomes 32767
    // and -40000 becomes -32768.
    constexpr long long lo = std::numeric_limits<std::int16_t>::min();
    constexpr long long hi = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(x < lo ? lo : (x > hi ? hi : x));
}

std::string sign_padded_number(long long n)
{
    return n >= 0 ? " " + std::to_string(n) : std::to_string(n);
}

std::string plain_number(long long n)
{
    return std::to_string(n);
}
