#pragma once

#include <cstddef>

#include "shell/history/block.h"

// Internal to the history file (shell/game_history.h lists its files).

namespace history {

// The blocks of a file's first length bytes, read one after the other when
// they are asked for.
class BlocksInTurn {
public:
    BlocksInTurn(int fd, std::size_t length, std::size_t block_size)
        : fd_(fd), left_(length), block_size_(block_size)
    {
        block_.make_room(block_size_);
    }

    Block& next()
    {
        block_.read_from(fd_, block_size_, left_);
        return block_;
    }

private:
    const int fd_;
    std::size_t left_;
    const std::size_t block_size_;
    Block block_;
};

} // namespace history
