#pragma once

// The matching rules as the level-1 screen and the tutorial show them, with
// CR LF line ends. The paragraphs end as the rules were always written: two
// blanks after the first, one after the second, one before the third.
inline constexpr const char* matching_rules_text =
    "The two numbers on the license plate match if adding, subtracting, multiplying, or "
    "dividing the digits of one of the numbers is equal to adding, subtracting, multiplying "
    "or dividing the digits of the other number.  \r\n"
    "\r\n"
    "Also they match if the product or sum of the digits of one number equals the other "
    "number. \r\n"
    "\r\n"
    " Finally they also match if the product of one of the numbers by an integer equals the "
    "other number.\r\n";
