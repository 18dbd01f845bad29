#pragma once

#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "shell/game_record.h"
#include "shell/history/block_reading.h"
#include "shell/history/file_access.h"
#include "shell/history/file_descriptor.h"
#include "shell/history/line_ends.h"
#include "shell/history/quick_record_reader.h"
#include "shell/history/record_reader.h"
#include "shell/history_file.h"
#include "shell/history_reading.h"

// Internal to the history file (shell/game_history.h lists its files).
// A reading of the whole file, from its opening to its last record: each
// line read quickly where it can be, else by read_record, and a last line
// without its line end left unread.

namespace history {

// Hands every record among the lines from p to end to on_record; the lines
// must be followed as lookahead_bytes says. Answers where the unfinished line
// starts; when at_end says the file ends there, that line is the file's last
// and has no line end, and it is passed over (answers end).
template <typename OnRecord>
[[gnu::always_inline]] inline const char* take_records(const char* p, const char* const end, bool at_end, GameRecordView& record,
                         std::string& scratch, OnRecord& on_record)
{
    // Line ends are looked for only where the quick reading leaves a line.
    LineEnds line_ends(p, end);
    for (;;) {
        // A quick reading that ends past end has read the block's closing
        // line end as its own; that record is unfinished.
        if (const char* const next = read_record_quickly(p, record); next && next <= end) {
            on_record(record);
            p = next;
            continue;
        }
        const char* const line_end = line_ends.next(p);
        // A last line without its line end is never taken: it may be a
        // record cut short.
        if (line_end == end)
            return at_end ? end : p;
        if (line_end != p && read_record(p, line_end, record, scratch))
            on_record(record);
        // On past the line end, and past the LF of a CR LF at once; any
        // other line end after it starts an empty line.
        p = line_end + 1;
        p += p != end && *line_end == '\r' && *p == '\n';
    }
}

// Hands every record of the file to on_record, in file order.
template <typename OnRecord>
HistoryResult for_each_record(const std::string& path, const HistoryReading& reading, OnRecord&& on_record)
{
    const std::string cannot_read = "Earlier games may be missing from the lists. You can go on playing.";
    const Opening opening = open_regular_file(path, O_RDONLY);
    FileDescriptor file(opening.fd);
    if (!file.is_open()) {
        if (opening.error == ENOENT)
            return {};
        return failure_because(path, "could not be opened for reading", opening.why, cannot_read);
    }
    // Where the file ends is fixed under its lock, shared with other
    // readings: an append holds the lock alone while it writes, so the bytes
    // up to that end are whole records, and they stay as they are (the file
    // only grows). The lock is let go before the reading, so even a long
    // reading never holds an append up; what is appended meanwhile is left
    // to the next reading.
    const bool locked = lock_within_wait(file.get(), LOCK_SH);
    struct stat info {};
    const std::size_t length = ::fstat(file.get(), &info) == 0 ? static_cast<std::size_t>(info.st_size)
                                                                : std::numeric_limits<std::size_t>::max();
    if (locked)
        ::flock(file.get(), LOCK_UN);

    std::string scratch;
    GameRecordView record;
    const int error = read_in_blocks(file.get(), length, reading, [&](const char* p, const char* end, bool at_end) {
        return take_records(p, end, at_end, record, scratch, on_record);
    });
    if (error)
        return failure(path, "could not be read", error, cannot_read);
    return {};
}

} // namespace history
