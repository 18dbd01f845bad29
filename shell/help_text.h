#pragma once

#include <string>
#include <string_view>

// The printed form of a help text: a CR LF goes in before a blank once more
// than 70 characters have been copied since the text's last CR or the last
// inserted break, and the blank begins the next line. Lines are never joined,
// and a run without blanks is left unbroken.
std::string wrap_help_text(std::string_view text);
