// Must agree with read_record (parse_game_record's reading); FieldsTest in tests/game_history_tests.cpp checks it.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shell/game_record.h"
#include "shell/history/record_reader.h"
#include "shell/history/record_words.h"

// Internal to the history file (shell/game_history.h lists its files).

namespace history {

#if defined(__SSE2__)

inline __m128i load16(const char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// A bit for each of sixteen bytes, set where the comparison held.
inline std::uint32_t bits_of(__m128i marks)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
}

inline std::uint32_t bytes_equal(__m128i bytes, char c)
{
    return bits_of(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
}

inline std::uint32_t digit_bytes(__m128i bytes)
{
    // Moved down by '0' + 128, the digits are the ten smallest signed bytes.
    const __m128i moved = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>('0' + 128)));
    return bits_of(_mm_cmplt_epi8(moved, _mm_set1_epi8(-128 + 10)));
}

inline std::uint32_t line_end_bytes(__m128i bytes)
{
    return bytes_equal(bytes, '\r') | bytes_equal(bytes, '\n');
}

// A number of one or two digits (as levels and hint delays mostly are)
// without multiplying words; a longer one in full.
[[gnu::always_inline]] inline int short_number(const char* p, int count)
{
    if (count > 2)
        return number_of(p, count);
    const int first = p[0] - '0';
    const int both = first * 10 + (p[1] - '0');
    return count == 2 ? both : first;
}

// From the name's closing quote: the quote, a comma, the date in quotes and
// its comma, as bits of sixteen bytes.
constexpr std::uint32_t date_fixed = 0b110000100100111;  // the quotes, commas and dashes
constexpr std::uint32_t date_digits = 0b001111011011000; // MM, DD and YYYY

// The line at p read sixteen bytes at a time: the name's end, the date, and
// then the commas, digits and line end of the rest, each found for all its
// bytes at once, so a record costs little more than the bytes it is made of.
// Takes only a line that read_record would take and reads it alike, as long
// as its name is shorter than 32 bytes and holds no doubled quote (the rest
// of a record always fits in 32 bytes); answers where the next line starts.
// Leaves every other line, good or bad, to read_record: answers nullptr. The
// line must be followed as lookahead_bytes says.
[[gnu::always_inline]] inline const char* read_record_quickly(const char* p, GameRecordView& record)
{
    if (*p != '"')
        return nullptr;
    const char* const name = p + 1;
    __m128i bytes = load16(name);
    std::uint32_t quotes = bytes_equal(bytes, '"');
    std::uint32_t line_ends = line_end_bytes(bytes);
    if (quotes == 0) {
        bytes = load16(name + 16);
        quotes = bytes_equal(bytes, '"') << 16;
        line_ends |= line_end_bytes(bytes) << 16;
        if (quotes == 0)
            return nullptr;
    }
    const int name_length = std::countr_zero(quotes);
    if (std::countr_zero(line_ends) < name_length)
        return nullptr;

    const char* const quote = name + name_length;
    bytes = load16(quote);
    const __m128i date_pattern = _mm_setr_epi8('"', ',', '"', 0, 0, '-', 0, 0, '-', 0, 0, 0, 0, '"', ',', 0);
    if ((bits_of(_mm_cmpeq_epi8(bytes, date_pattern)) & date_fixed) != date_fixed ||
        (digit_bytes(bytes) & date_digits) != date_digits)
        return nullptr;

    // The rest: level, flag, score and hint delay, with exactly three commas
    // before the line end.
    const char* const rest = quote + 15;
    const __m128i first = load16(rest);
    const __m128i second = load16(rest + 16);
    const std::uint32_t crs = bytes_equal(first, '\r') | bytes_equal(second, '\r') << 16;
    const std::uint32_t lfs = bytes_equal(first, '\n') | bytes_equal(second, '\n') << 16;
    const int line_end = std::countr_zero(crs | lfs);
    std::uint32_t commas = bytes_equal(first, ',') | bytes_equal(second, ',') << 16;
    const int level_end = std::countr_zero(commas);
    commas &= commas - 1;
    const int flag_end = std::countr_zero(commas);
    commas &= commas - 1;
    const int score_end = std::countr_zero(commas);
    // With no line end among the 32 bytes, line_end is 32 and the line is
    // left to read_record. A comma after the score's is caught below: the
    // hint delay must be digits up to the line end.
    if (score_end >= line_end || line_end == 32)
        return nullptr;

    const bool negative = rest[flag_end + 1] == '-';
    const int score_start = flag_end + 1 + negative;
    const int score_length = score_end - score_start;
    const int hint_length = line_end - score_end - 1;
    // Each number is digits up to the comma or line end after it: its first
    // byte that is not a digit is that one.
    const std::uint32_t others = ~(digit_bytes(first) | digit_bytes(second) << 16);
    if (std::countr_zero(others) != level_end || std::countr_zero(others >> score_start) != score_length ||
        std::countr_zero(others >> (score_end + 1)) != hint_length ||
        static_cast<unsigned>(level_end - 1) > 4 || static_cast<unsigned>(score_length - 1) > 4 ||
        static_cast<unsigned>(hint_length - 1) > 4)
        return nullptr;

    const char* const flag = rest + level_end + 1;
    bool time_trial = false;
    if (flag_end - level_end == 7 && load4(flag) == load4("#TRU") && load4(flag + 3) == load4("UE#,"))
        time_trial = true;
    else if (flag_end - level_end != 8 || load8(flag) != word_of("#FALSE#,"))
        return nullptr;

    const int level = short_number(rest, level_end);
    const int score = number_of(rest + score_start, score_length);
    const int hint_delay = short_number(rest + score_end + 1, hint_length);
    if (static_cast<unsigned>(level - 1) > 10 || score > 32767 + negative || !is_hint_delay(hint_delay))
        return nullptr;

    record.name = std::string_view(name, static_cast<std::size_t>(name_length));
    record.date = std::string_view(quote + 3, 10);
    record.level = static_cast<std::int16_t>(level);
    record.time_trial = time_trial;
    record.score = static_cast<std::int16_t>(negative ? -score : score);
    record.hint_delay = static_cast<std::int16_t>(hint_delay);
    // Where the next line starts: past the line end, and past the LF of a
    // CR LF at once (known from the bits already, so the next line need not
    // wait for a look at the bytes).
    return rest + line_end + 1 + ((crs & lfs >> 1) >> line_end & 1);
}

#else

inline const char* read_record_quickly(const char*, GameRecordView&)
{
    return nullptr;
}

#endif

} // namespace history
