#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <vector>

#include <unistd.h>

#include "shell/history/record_reader.h"

// Internal to the history file (shell/game_history.h lists its files).

namespace history {

// A block of the file as the reader goes through it. It leaves room in
// front of its bytes, where the unfinished line of the block before can be
// put so the two stand together without the block being copied, and room
// behind them for the look past the end that reading a record takes.
struct Block {
    static constexpr std::size_t room_in_front = 4096;

    std::vector<char> storage;
    std::size_t size = 0; // the bytes read; 0 at the end of the file
    int error = 0;        // the errno of a failed read

    void make_room(std::size_t block_size) { storage.resize(room_in_front + block_size + lookahead_bytes + 1); }
    char* bytes() { return storage.data() + room_in_front; }

    // Reads the next bytes of the file into the block, no more than the
    // bytes left to read (which it counts down).
    void read_from(int fd, std::size_t block_size, std::size_t& left)
    {
        ssize_t got = 0;
        if (left != 0) {
            do {
                got = ::read(fd, bytes(), std::min(block_size, left));
            } while (got < 0 && errno == EINTR);
        }
        error = got < 0 ? errno : 0;
        size = got < 0 ? 0 : static_cast<std::size_t>(got);
        left -= size;
    }
};

} // namespace history
