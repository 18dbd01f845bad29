#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/game_record_view.h"
#include "shell/history/record_words.h"
#include "shell/program_state.h"

// Internal to the history file (shell/game_history.h lists its files).
// read_record: the reading of one line as a record, field after field, that
// parse_game_record and every reading of the file go through. The quick
// reader of short records (quick_record_reader.h) must agree with it.

namespace history {

// Reading a record looks at whole words of eight bytes, and the quick
// reading of a short record at up to 81 bytes from the line's start, so the
// text read must go on past its end with a line end and enough readable
// bytes for the widest look from any place up to that line end. Nothing a
// record needs matches a line end, so no look goes wrong for running past
// the text.
constexpr std::size_t lookahead_bytes = 96;

// What follows the name's closing quote: a comma, the date "MM-DD-YYYY" in
// quotes and its comma, fourteen bytes looked at as two words that overlap.
constexpr Pattern date_start(",\"00-00-");
constexpr Pattern date_end("0-0000\",");

// The name's closing quote: the first quote from p on, or nullptr when the
// line ends first.
[[gnu::always_inline]] inline const char* end_of_name(const char* p, const char* line_end)
{
    for (; p < line_end; p += 8) {
        if (const std::uint64_t quotes = zero_bytes(load8(p) ^ every_byte('"')); quotes != 0) {
            p += first_marked(quotes);
            return p < line_end ? p : nullptr;
        }
    }
    return nullptr;
}

// 5 to 60 in fives, or 1000; the fives as bits of one word.
inline bool is_hint_delay(int value)
{
    constexpr std::uint64_t fives = [] {
        std::uint64_t bits = 0;
        for (int delay = 5; delay <= 60; delay += 5)
            bits |= std::uint64_t{1} << delay;
        return bits;
    }();
    return value < 64 ? (fives >> value) & 1 : value == ProgramState::no_hint_delay;
}

// Reads the line from p to line_end (its first CR or LF) as a record, field
// after field in one pass; the line must be followed as lookahead_bytes says. The
// name is the text between its quotes, where a doubled quote stands for one;
// only such a name is copied (into scratch). The date is ten characters
// "MM-DD-YYYY" in quotes; level 1 to 11; #TRUE# or #FALSE#; the score within
// 16 bits, "-" before a negative one; the hint delay 5 to 60 in fives or 1000.
// Numbers have one to five digits, leading zeros allowed. Fields are
// separated by single commas and nothing else.
[[gnu::always_inline]] inline bool read_record(const char* p, const char* const line_end, GameRecordView& record,
                                               std::string& scratch)
{
    if (*p != '"')
        return false;
    const char* const name = ++p;
    p = end_of_name(p, line_end);
    if (!p)
        return false;
    record.name = std::string_view(name, static_cast<std::size_t>(p - name));
    ++p;
    if (*p == '"') {
        scratch.assign(name, p - 1);
        do {
            // p is at the second quote of a doubled one.
            scratch.push_back('"');
            const char* const from = ++p;
            p = end_of_name(p, line_end);
            if (!p)
                return false;
            scratch.append(from, p);
            ++p;
        } while (*p == '"');
        record.name = scratch;
    }

    // No byte that these checks let through is a line end, so the fields
    // found stay within the line.
    if (!date_start.matches(p) || !date_end.matches(p + 6))
        return false;
    record.date = std::string_view(p + 2, 10);
    p += 14;

    int level = 0;
    const char* after = read_digits(p, level);
    if (!after || level < 1 || level > 11 || *after != ',')
        return false;
    record.level = static_cast<std::int16_t>(level);
    p = after + 1;

    if (load4(p) == load4("#TRU") && load4(p + 3) == load4("UE#,")) {
        record.time_trial = true;
        p += 7;
    } else if (load8(p) == word_of("#FALSE#,")) {
        record.time_trial = false;
        p += 8;
    } else {
        return false;
    }

    const bool negative = *p == '-';
    p += negative;
    int score = 0;
    after = read_digits(p, score);
    if (!after || score > 32767 + negative || *after != ',')
        return false;
    record.score = static_cast<std::int16_t>(negative ? -score : score);
    p = after + 1;

    int hint_delay = 0;
    after = read_digits(p, hint_delay);
    if (after != line_end || !is_hint_delay(hint_delay))
        return false;
    record.hint_delay = static_cast<std::int16_t>(hint_delay);
    return true;
}

} // namespace history
