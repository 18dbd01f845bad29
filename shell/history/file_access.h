#pragma once

#include <chrono>
#include <string>

#include "shell/history_result.h"

// Internal to the history file (shell/game_history.h lists its files).
// What every reading and append of the file goes through: its opening as a
// regular file, its lock with a bounded wait, and the words of a failure.

// How long a reading or an append waits for another copy of the game to let
// go of the file's lock before it goes on without it. Another copy holds the
// lock for one append, or for the moment a reading takes to see where the
// file ends: well under a millisecond each, and only a copy that is stopped
// or hung keeps it longer. Long enough for a copy slowed down by a busy
// machine or a slow disk; short enough that the player, whose window waits
// meanwhile, sees no more than a pause.
inline constexpr std::chrono::milliseconds history_lock_wait{1500};

namespace history {

// An opening of the history file: the descriptor, or -1 with the errno of
// the failure (0 when the path is there but no regular file) and the reason
// in words.
struct Opening {
    int fd = -1;
    int error = 0;
    std::string why;
};

// Opens the history file, which must be a regular file: a named pipe would
// hold the game up (at the open, or at a read that never comes), and a device
// reads without end (/dev/zero, /dev/urandom) or swallows what is written
// (/dev/null). O_NONBLOCK lets the open of a pipe return at once so it can be
// looked at.
Opening open_regular_file(const std::string& path, int flags);

// Takes the file's lock, shared (LOCK_SH) or exclusive (LOCK_EX), when it
// comes within history_lock_wait; answers whether it holds it. A copy of the
// game that is stopped while it holds the lock must not hold this one up for
// good, so past the wait the caller goes on without the lock, as it does on
// a file system that has no locks. The lock goes with the descriptor's close.
bool lock_within_wait(int fd, int operation);

// The player's message: the file, what failed, why, and what that means.
HistoryResult failure_because(const std::string& path, const std::string& what, const std::string& why,
                              const std::string& consequence);

// The same, the reason being the system's words for error_number.
HistoryResult failure(const std::string& path, const std::string& what, int error_number,
                      const std::string& consequence);

} // namespace history
