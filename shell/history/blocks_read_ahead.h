#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/history/block.h"

// Internal to the history file (shell/game_history.h lists its files).

namespace history {

// The blocks of a file's first length bytes read by a thread of its own, a
// few blocks ahead of the one being gone through, so the copying of the
// file's bytes from the system overlaps the reading of the records before
// them.
class BlocksReadAhead {
public:
    BlocksReadAhead(int fd, std::size_t length, std::size_t block_size)
        : fd_(fd), left_(length), block_size_(block_size), worker_([this] { run(); })
    {
    }

    ~BlocksReadAhead()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    BlocksReadAhead(const BlocksReadAhead&) = delete;
    BlocksReadAhead& operator=(const BlocksReadAhead&) = delete;

    // The next block, in file order; the one handed out before goes back to
    // the thread for reading into.
    Block& next()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty(); });
        if (current_.storage.capacity() != 0)
            spare_.push_back(std::move(current_.storage));
        current_ = std::move(ready_.front());
        ready_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return current_;
    }

private:
    static constexpr std::size_t blocks_ahead = 4;

    void run()
    {
        for (;;) {
            Block block;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || ready_.size() < blocks_ahead; });
                if (stopping_)
                    return;
                if (!spare_.empty()) {
                    block.storage = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            block.make_room(block_size_);
            block.read_from(fd_, block_size_, left_);
            const bool last = block.size == 0;
            {
                std::lock_guard lock(mutex_);
                ready_.push_back(std::move(block));
            }
            changed_.notify_all();
            if (last)
                return;
        }
    }

    const int fd_;
    std::size_t left_; // the thread's own
    const std::size_t block_size_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> ready_;
    std::vector<std::vector<char>> spare_;
    bool stopping_ = false;
    Block current_;
    std::thread worker_;
};

} // namespace history
