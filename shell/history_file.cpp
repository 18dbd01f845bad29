#include "shell/history_file.h"

#include <cerrno>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/history/file_access.h"
#include "shell/history/file_descriptor.h"

using history::failure;
using history::failure_because;
using history::FileDescriptor;
using history::lock_within_wait;
using history::Opening;
using history::open_regular_file;

namespace {

// Put at the end of a last line left without its line end, before that
// line end; see append_record_to_file.
constexpr std::string_view cut_off_marker = "#CUT#";

const std::string not_saved = "The score of this game was not saved. You can go on playing.";
const std::string nothing_saved = "Games you finish will not be saved. You can go on playing.";

bool file_exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Writes all of text; a regular file takes it in one write unless the disk
// fills up, and then the rest is tried once more so the error is the real one.
// written counts the bytes that reached the file, so they can be taken back.
int write_all(const HistoryWrite& write, int fd, std::string_view text, std::size_t& written)
{
    written = 0;
    while (!text.empty()) {
        const long taken = write(fd, text.data(), text.size());
        if (taken < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (taken == 0)
            return EIO;
        written += static_cast<std::size_t>(taken);
        text.remove_prefix(static_cast<std::size_t>(taken));
    }
    return 0;
}

// Takes a failed append's bytes back off the end of the file. Only when the
// file is exactly that much longer than before: anything else means another
// writer (one that takes no lock) came in between, whose record must stay.
void take_back(int fd, off_t size_before, std::size_t written)
{
    struct stat info {};
    if (written == 0 || ::fstat(fd, &info) != 0 ||
        info.st_size != size_before + static_cast<off_t>(written))
        return;
    while (::ftruncate(fd, size_before) != 0 && errno == EINTR) {
    }
}

} // namespace

HistoryResult ensure_history_file(const std::string& path)
{
    const bool existed = file_exists(path);
    const Opening opening = open_regular_file(path, O_WRONLY | O_APPEND | O_CREAT);
    FileDescriptor file(opening.fd);
    if (!file.is_open())
        return failure_because(path, existed ? "could not be opened for writing" : "could not be created",
                               opening.why, nothing_saved);
    if (const int error = file.finish())
        return failure(path, "could not be written", error, nothing_saved);
    return {};
}

long write_to_file(int fd, const char* data, std::size_t size)
{
    return ::write(fd, data, size);
}

HistoryResult append_record_to_file(const std::string& path, const GameRecord& record, const HistoryWrite& write)
{
    const std::string line = format_game_record(record);

    // Read-write so the last byte can be checked; a file we may only write
    // still takes the record, without that check.
    Opening opening = open_regular_file(path, O_RDWR | O_APPEND | O_CREAT);
    const bool can_read = opening.fd >= 0;
    if (opening.error == EACCES)
        opening = open_regular_file(path, O_WRONLY | O_APPEND | O_CREAT);
    FileDescriptor file(opening.fd);
    if (!file.is_open())
        return failure_because(path, "could not be opened for writing", opening.why, not_saved);

    // Held alone while the last byte is looked at and the record written, so
    // no reading sees half of the record and no other append comes in
    // between. Advisory only; without it (a file system without locks, or
    // another copy that holds it and does not let go) the record is still
    // written.
    lock_within_wait(file.get(), LOCK_EX);

    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return failure(path, "could not be written", errno, not_saved);

    // A copy of the game killed while writing may have left part of a record
    // without its line end. Ended as it is, a cut in its last field would read
    // as a game with a wrong value ("1000" cut to "10"), so it is closed off
    // as a damaged line first. Every record's line ends with a digit, the last
    // of its hint delay; cut_off_marker ends with '#' and holds no line end,
    // so the cut line ends with '#' whatever part of a record it holds, and
    // never reads as one. A last line ended by a lone CR is whole (a lone CR
    // ends a line); its LF makes the CR LF complete.
    std::string text;
    if (can_read && info.st_size > 0) {
        char last = '\n';
        if (::pread(file.get(), &last, 1, info.st_size - 1) == 1 && last != '\n') {
            if (last != '\r')
                text += cut_off_marker;
            text += last == '\r' ? "\n" : "\r\n";
        }
    }

    // One write for the whole record: another copy of the game appending at
    // the same moment cannot land inside the line.
    text += line;
    std::size_t written = 0;
    if (const int error = write_all(write, file.get(), text, written)) {
        take_back(file.get(), info.st_size, written);
        return failure(path, "could not be written", error, not_saved);
    }
    if (const int close_error = file.finish())
        return failure(path, "could not be written", close_error, not_saved);
    return {};
}
