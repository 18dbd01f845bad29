#include "shell/history/file_access.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {

namespace {

std::string reason(int error_number)
{
    return std::error_code(error_number, std::generic_category()).message();
}

// Why a path that is there is no file of records, in the words of the
// system's own reasons.
std::string not_a_regular_file(mode_t mode)
{
    if (S_ISDIR(mode))
        return reason(EISDIR);
    if (S_ISFIFO(mode))
        return "Is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "Is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "Is a socket, not a regular file";
    return "Is not a regular file";
}

} // namespace

Opening open_regular_file(const std::string& path, int flags)
{
    Opening opening;
    opening.fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat info {};
    if (opening.fd < 0) {
        opening.error = errno;
        // A pipe with no reader refuses a writer with ENXIO, which says little.
        opening.why = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) ? not_a_regular_file(info.st_mode)
                                                                                   : reason(opening.error);
        return opening;
    }
    if (::fstat(opening.fd, &info) != 0) {
        opening.error = errno;
        opening.why = reason(opening.error);
    } else if (!S_ISREG(info.st_mode)) {
        opening.why = not_a_regular_file(info.st_mode);
    } else {
        // A regular file never blocks, but nothing after the check should
        // have to think about the flag.
        const int status = ::fcntl(opening.fd, F_GETFL);
        if (status != -1)
            ::fcntl(opening.fd, F_SETFL, status & ~O_NONBLOCK);
        return opening;
    }
    ::close(opening.fd);
    opening.fd = -1;
    return opening;
}

bool lock_within_wait(int fd, int operation)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point give_up = Clock::now() + history_lock_wait;
    // Often at first, as the lock is held only for moments; then every 25 ms,
    // for a copy that is slow to let go.
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return false;
        const Clock::time_point now = Clock::now();
        if (now >= give_up)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, give_up - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{25});
    }
}

HistoryResult failure_because(const std::string& path, const std::string& what, const std::string& why,
                              const std::string& consequence)
{
    return {"The game history file \"" + path + "\" " + what + ": " + why + ".\n\n" + consequence};
}

HistoryResult failure(const std::string& path, const std::string& what, int error_number,
                      const std::string& consequence)
{
    return failure_because(path, what, reason(error_number), consequence);
}

} // namespace history
