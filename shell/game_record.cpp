/*
 * Writes a GameRecord as its history-file line and reads such a line back: the reading is done by
 * read_record on a copy padded the way the block reader pads its blocks, and the texts are then
 * pointed back into the caller's line.
 */
#include "shell/game_record.h"

#include "shell/history/line_ends.h"
#include "shell/history/record_reader.h"
#include "shell/number_forms.h"

using history::LineEnds;
using history::lookahead_bytes;
using history::read_record;

std::string format_game_record(const GameRecord& record)
{
    std::string line;
    line.reserve(record.name.size() + 48);
    line += '"';
    for (const char c : record.name) {
        if (c == '"')
            line += "\"\"";
        else if (c == '\r' || c == '\n')
            line += ' ';
        else
            line += c;
    }
    line += "\",\"";
    line += record.date;
    line += "\",";
    line += plain_number(record.level);
    line += record.time_trial ? ",#TRUE#," : ",#FALSE#,";
    line += plain_number(record.score);
    line += ',';
    line += plain_number(record.hint_delay);
    line += "\r\n";
    return line;
}

bool parse_game_record(std::string_view line, GameRecordView& record, std::string& scratch)
{
    // A copy followed as lookahead_bytes says.
    std::string text(line);
    text += '\n';
    // The LF and the lookahead_bytes - 1 zeros after it are the same tail that close_off puts
    // after each block, so read_record may look past the line just as it does in the file.
    text.append(lookahead_bytes - 1, '\0');
    const char* const line_end = LineEnds(text.data(), text.data() + text.size()).next(text.data());
    GameRecordView read;
    // A line holding a CR or LF of its own ends early: for "a\rb" line_end lies at offset 1, not
    // 3, so the line is refused.
    if (line_end != text.data() + line.size() || !read_record(text.data(), line_end, read, scratch))
        return false;
    // The texts must point into the caller's line, not into the copy.
    if (read.name.data() != scratch.data())
        read.name = line.substr(static_cast<std::size_t>(read.name.data() - text.data()), read.name.size());
    // The copy begins with line's bytes, so the date's offset in the copy is its offset in line.
    read.date = line.substr(static_cast<std::size_t>(read.date.data() - text.data()), read.date.size());
    record = read;
    return true;
}
