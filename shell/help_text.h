#pragma once

#include <string>
#include <string_view>
#include <vector>

// The printed form of a help text: a CR LF goes in before a blank once more
// than 70 characters have been copied since the text's last CR or the last
// inserted break, and the blank begins the next line. Lines are never joined,
// and a run without blanks is left unbroken. The text is UTF-8 and counted in
// characters, so an accented letter counts once like any other.
std::string wrap_help_text(std::string_view text);

// The printed lines of a help text: its wrapped form cut at every line end
// (CR LF, or a CR or LF on its own). A text that begins with a line end
// begins with an empty line.
std::vector<std::string> printed_help_lines(std::string_view text);
