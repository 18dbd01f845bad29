#pragma once

#include <cstdint>
#include <string>

// Rounding as the game's arithmetic has always done it.
// cint: nearest whole number, halves to the even one (26.5 -> 26, 27.5 -> 28).
// int_floor: the largest whole number not above x (-33.3 -> -34).
long long cint(double x);
long long int_floor(double x);

// Clamps into the 16-bit range that scores, totals and counters live in, so a
// value past the limit sticks there instead of wrapping to the other sign.
std::int16_t saturate16(long long x);

// The two ways a number is written in captions and formulas:
// with a blank in front of a number that is zero or more (a sign position),
// or as its bare digits.
std::string sign_padded_number(long long n);
std::string plain_number(long long n);
