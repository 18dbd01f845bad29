#pragma once

#include <array>
#include <string_view>

struct ProgramState;

// The topics of the Help menu, each under the number that the menu and the
// help viewer know it by. A text is plain text with CR LF line ends: its
// paragraphs are separated by an empty line and the lines of a list by a
// single line end. "Scoring" and "Game Tips and Strategies" open with a line end.
struct HelpTopic {
    int number;
    std::string_view title;
    std::string_view text;
};

const std::array<HelpTopic, 7>& help_topics();

// The topic with this number, or nullptr when there is none.
const HelpTopic* find_help_topic(int number);

// Writes every topic's title into help_topic_titles under its number.
void fill_help_topic_titles(ProgramState& state);
