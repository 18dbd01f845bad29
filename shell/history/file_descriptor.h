#pragma once

#include <cerrno>

#include <unistd.h>

// Internal to the history file (shell/game_history.h lists its files).

namespace history {

// Closes the descriptor on every way out; close() itself can report a failed
// write (on network file systems), so writers call finish() and look.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    // 0, or the errno of a failed close.
    int finish()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

} // namespace history
