#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "shell/history/block.h"
#include "shell/history/blocks_in_turn.h"
#include "shell/history/blocks_read_ahead.h"
#include "shell/history/line_ends.h"
#include "shell/history/record_reader.h"
#include "shell/history_reading.h"

// Internal to the history file (shell/game_history.h lists its files).
// The file read block by block and cut into lines, a line begun in one block
// finished in the next; a line too long to be a record is dropped as it comes
// in, and the file's last line is told apart from the rest.

namespace history {

const char byte_order_mark[] = "\xEF\xBB\xBF";

// The lines from begin to end made ready for take_lines: a line end and
// zeros after them, as reading a record needs.
inline void close_off(char* end)
{
    end[0] = '\n';
    std::memset(end + 1, 0, lookahead_bytes - 1);
}

// Goes through the blocks and lets take_lines go through their lines.
// take_lines(begin, end, at_end) handles every line that ends before end and
// answers where the unfinished line starts; at_end is set only once there
// are no more bytes to read (a read answered none), never at the end of a
// block, so the unfinished line is then the file's last, without its line
// end. Otherwise that line is put in front of the next block (or, when it is
// longer than the room there, joined with the next block in a buffer of its
// own). A line that outgrows reading.longest_line is dropped as it comes in,
// so no more than that is ever held. Answers 0 or the errno of a failed read.
template <typename Blocks, typename TakeLines>
int go_through_blocks(Blocks& blocks, std::size_t largest, TakeLines&& take_lines)
{
    std::string unfinished; // the unfinished line, between two blocks
    std::string joined;     // an unfinished line too long for the room in front, with the next block
    bool in_long_line = false;
    bool at_file_start = true;

    for (;;) {
        Block& block = blocks.next();
        if (block.error != 0)
            return block.error;
        const bool at_end = block.size == 0;
        char* fresh = block.bytes();
        char* end = fresh + block.size;

        if (in_long_line) {
            const char* const line_end = LineEnds(fresh, end).next(fresh);
            if (line_end == end) {
                if (at_end)
                    return 0;
                continue;
            }
            in_long_line = false;
            fresh += line_end + 1 - fresh;
        }

        char* begin = fresh;
        if (unfinished.size() <= Block::room_in_front) {
            begin -= unfinished.size();
            std::memcpy(begin, unfinished.data(), unfinished.size());
        } else {
            joined.assign(unfinished);
            joined.append(fresh, static_cast<std::size_t>(end - fresh));
            joined.resize(joined.size() + lookahead_bytes + 1);
            begin = joined.data();
            end = begin + (joined.size() - lookahead_bytes - 1);
        }
        const bool carried = !unfinished.empty();
        unfinished.clear();

        if (at_file_start) {
            if (end - begin < 3 && !at_end) {
                unfinished.assign(begin, end);
                continue;
            }
            at_file_start = false;
            // Some editors put one in front of a file they save; it is no
            // part of the first record.
            if (end - begin >= 3 && std::memcmp(begin, byte_order_mark, 3) == 0)
                begin += 3;
        }

        // A line begun in an earlier block may have grown too long by now.
        if (carried) {
            const char* const line_end = LineEnds(begin, end).next(begin);
            if (static_cast<std::size_t>(line_end - begin) >= largest) {
                if (line_end == end) {
                    if (at_end)
                        return 0;
                    in_long_line = true;
                    continue;
                }
                begin += line_end + 1 - begin;
            }
        }

        close_off(end);
        const char* const rest = take_lines(begin, end, at_end);
        if (at_end)
            return 0;
        const std::size_t left = static_cast<std::size_t>(end - rest);
        if (left >= largest)
            in_long_line = true;
        else
            unfinished.assign(rest, left);
    }
}

// Reads the open file's first length bytes (or fewer, should the file
// shrink) in blocks of reading.read_size and lets take_lines go through
// their lines (go_through_blocks); a long file is read ahead.
template <typename TakeLines>
int read_in_blocks(int fd, std::size_t length, const HistoryReading& reading, TakeLines&& take_lines)
{
    // One more than the longest line, so its line end fits in beside it. No
    // block is larger, so a line that lies wholly in one is never too long.
    const std::size_t largest = reading.longest_line + 1;
    const std::size_t block_size = std::clamp<std::size_t>(reading.read_size, 1, largest);
    if (length >= reading.read_ahead_from) {
        BlocksReadAhead blocks(fd, length, block_size);
        return go_through_blocks(blocks, largest, take_lines);
    }
    BlocksInTurn blocks(fd, length, block_size);
    return go_through_blocks(blocks, largest, take_lines);
}

} // namespace history
