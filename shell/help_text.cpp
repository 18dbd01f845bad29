#include "shell/help_text.h"

namespace {

// Printed lines are cut after this many characters, counted from a CR of the
// text with its LF included, so a line after a CR LF breaks two characters sooner.
constexpr int printed_line_length = 70;

// The bytes after the first one of a UTF-8 character.
bool continues_a_character(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string wrap_help_text(std::string_view text)
{
    std::string wrapped;
    wrapped.reserve(text.size() + text.size() / printed_line_length * 2);
    int count = 0;
    for (char c : text) {
        if (continues_a_character(c)) {
            wrapped.push_back(c);
            continue;
        }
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

std::vector<std::string> printed_help_lines(std::string_view text)
{
    const std::string wrapped = wrap_help_text(text);
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        const char c = wrapped[i];
        if (c != '\r' && c != '\n') {
            lines.back().push_back(c);
            continue;
        }
        if (c == '\r' && i + 1 < wrapped.size() && wrapped[i + 1] == '\n')
            ++i;
        lines.emplace_back();
    }
    // A final line end closes the last line rather than opening an empty one.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}
