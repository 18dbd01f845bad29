#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

// Internal to the history file (shell/game_history.h lists its files).

namespace history {

// Where the next line end (LF or CR) lies in one block. Each of the two
// characters is searched for once over the block, whatever the mix of line
// ends, so a file of lone CRs costs no more than one of LFs.
class LineEnds {
public:
    LineEnds(const char* begin, const char* end) : begin_(begin), end_(end) {}

    // The first line end at or after from, or the end of the block.
    const char* next(const char* from)
    {
        const std::size_t at = static_cast<std::size_t>(from - begin_);
        if (!searched_ || lf_ < at)
            lf_ = find(at, '\n');
        if (!searched_ || cr_ < at)
            cr_ = find(at, '\r');
        searched_ = true;
        return begin_ + std::min(lf_, cr_);
    }

private:
    std::size_t find(std::size_t at, char c) const
    {
        const void* found = std::memchr(begin_ + at, c, static_cast<std::size_t>(end_ - begin_) - at);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - begin_)
                     : static_cast<std::size_t>(end_ - begin_);
    }

    const char* begin_;
    const char* end_;
    std::size_t lf_ = 0;
    std::size_t cr_ = 0;
    bool searched_ = false;
};

} // namespace history
