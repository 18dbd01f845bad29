#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "shell/game_record.h"
#include "shell/history_result.h"

// The history file on disk: creating it, and appending a record to it under
// its lock.

// Creates the file empty when it is missing; an existing file keeps its
// content. Only a regular file will do: a named pipe or a device there is
// reported, never waited on or written into.
HistoryResult ensure_history_file(const std::string& path);

// The write an append goes through: the system's, or in tests one that stops
// part way as a full disk does. Answers as ::write does: the count of bytes
// taken, or -1 with errno set.
using HistoryWrite = std::function<long(int fd, const char* data, std::size_t size)>;
long write_to_file(int fd, const char* data, std::size_t size);

// Appends one record with a single write, so two copies of the game finishing
// at once cannot mix their lines, under the file's lock, so no reading sees
// half of it. A last line left without its line end (a copy of the game
// killed while writing) is closed off first so that it reads as a damaged
// line: whatever part of a record it holds, it can never read as a game, and
// the new record stands on a line of its own. A copy that went on without
// the lock can still leave such a part after that look and before the write;
// the record, glued behind it, is then spoiled so the line never reads, and
// written again, at most a few times before the append gives up. Success
// means the record reads back once. A write that fails part way is taken
// back: the file is left as it was. A file that may be written but not read
// gets the record without either look.
HistoryResult append_record_to_file(const std::string& path, const GameRecord& record,
                                    const HistoryWrite& write = write_to_file);
