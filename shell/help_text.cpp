#include "shell/help_text.h"

namespace {

// Printed lines are cut after this many characters, counted from a CR of the
// text with its LF included, so a line after a CR LF breaks two characters sooner.
constexpr int printed_line_length = 70;

} // namespace

std::string wrap_help_text(std::string_view text)
{
    std::string wrapped;
    wrapped.reserve(text.size() + text.size() / printed_line_length * 2);
    int count = 0;
    for (char c : text) {
        if (c == '\r')
            count = 0;
        if (count > printed_line_length && c == ' ') {
            wrapped += "\r\n";
            count = 0;
        }
        ++count;
        wrapped.push_back(c);
    }
    return wrapped;
}
