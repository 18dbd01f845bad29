#include "shell/history_file.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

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

// Where an append's text landed in the file. O_APPEND puts each write at the
// file's end as it then is and leaves the descriptor's offset just past it,
// so each piece is found from that offset. Another writer that takes no lock
// can come in between two pieces, so the record's bytes are found piece by
// piece.
struct Landing {
    bool known = true;      // every offset could be asked for
    off_t record_start = 0; // the record's first byte
    off_t record_cr = 0;    // the CR of its line end
    // The last byte of each piece that another writer's bytes follow.
    std::vector<off_t> broken_off;
};

// Writes all of text; a regular file takes it in one write unless the disk
// fills up, and then the rest is tried once more so the error is the real one.
// written counts the bytes that reached the file, so they can be taken back;
// landing says where the record (the last record_size bytes) went.
int write_all(const HistoryWrite& write, int fd, std::string_view text, std::size_t record_size,
              std::size_t& written, Landing& landing)
{
    const std::size_t record_from = text.size() - record_size;
    const std::size_t cr_from = text.size() - 2;
    written = 0;
    off_t piece_end = -1;
    while (written < text.size()) {
        const long taken = write(fd, text.data() + written, text.size() - written);
        if (taken < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (taken == 0)
            return EIO;
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        const off_t start = end - taken;
        landing.known = landing.known && end >= 0;
        if (piece_end >= 0 && start != piece_end)
            landing.broken_off.push_back(piece_end - 1);
        piece_end = end;
        const std::size_t from = written;
        written += static_cast<std::size_t>(taken);
        if (record_from >= from && record_from < written)
            landing.record_start = start + static_cast<off_t>(record_from - from);
        if (cr_from >= from && cr_from < written)
            landing.record_cr = start + static_cast<off_t>(cr_from - from);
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

bool is_line_end(char c)
{
    return c == '\r' || c == '\n';
}

// What goes in front of a record appended to a file of size bytes, so that it
// stands on a line of its own. A copy of the game killed while writing may
// have left part of a record without its line end. Ended as it is, a cut in
// its last field would read as a game with a wrong value ("1000" cut to
// "10"), so it is closed off as a damaged line first. Every record's line
// ends with a digit, the last of its hint delay; cut_off_marker ends with '#'
// and holds no line end, so the cut line ends with '#' whatever part of a
// record it holds, and never reads as one. A last line ended by a lone CR is
// whole (a lone CR ends a line); its LF makes the CR LF complete.
std::string line_closing(int fd, off_t size)
{
    char last = '\n';
    if (size == 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n')
        return {};
    if (last == '\r')
        return "\n";
    return std::string(cut_off_marker) + "\r\n";
}

// Whether the record landed on a line of its own: in one piece, at the file's
// start or after a line end. Between the look at the last byte and the write,
// a writer that went on without the lock (its wait ran out, or it takes none)
// may have put part of a record at the end, killed inside its write; the
// record then ends the line that part begins, and that line is no game. What
// cannot be looked at is taken as it landed.
bool stands_alone(int fd, const Landing& landing)
{
    if (!landing.known)
        return true;
    if (!landing.broken_off.empty())
        return false;
    char before = '\n';
    return landing.record_start == 0 || ::pread(fd, &before, 1, landing.record_start - 1) != 1 ||
           is_line_end(before);
}

// Turns the CR that ends a record glued behind another's part into '#', so
// the glued line ends in '#' and never reads as a game, whatever the part
// holds: a part that ends at its name's closing quote, or inside a doubled
// quote, would take the record's opening quote for a quote in the name and
// read as a game of "Bo""Cy". A record written in pieces with another
// writer's bytes between them has the last byte of each such piece turned
// too: a line end from the other writer right behind it would otherwise
// finish a line that may read as a game ("1000" cut to "10"). Only the
// append's own bytes are turned. The descriptor appends, which puts every
// write at the end, so it writes these bytes in place with the flag off. A
// file that may only be appended to keeps its lines as they are. Answers
// false only when the flag could not be put back: no write may follow then.
bool spoil_glued_lines(int fd, const Landing& landing)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_APPEND) != 0)
        return true;
    for (const off_t at : landing.broken_off)
        while (::pwrite(fd, "#", 1, at) < 0 && errno == EINTR) {
        }
    while (::pwrite(fd, "#", 1, landing.record_cr) < 0 && errno == EINTR) {
    }
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

// The most writes of one record. A record is written again only when another
// writer's part record got in front of it, which takes a writer killed inside
// its write at that very moment; more than once in a row, something else is
// writing into the file.
constexpr int most_record_writes = 3;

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

    // Read-write so the last byte, and the byte before the record once it is
    // written, can be looked at; a file we may only write still takes the
    // record, without those looks.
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

    for (int writes = 1;; ++writes) {
        struct stat info {};
        if (::fstat(file.get(), &info) != 0)
            return failure(path, "could not be written", errno, not_saved);

        // One write for the whole record: another copy of the game appending
        // at the same moment cannot land inside the line.
        const std::string text = (can_read ? line_closing(file.get(), info.st_size) : std::string()) + line;
        std::size_t written = 0;
        Landing landing;
        if (const int error = write_all(write, file.get(), text, line.size(), written, landing)) {
            take_back(file.get(), info.st_size, written);
            return failure(path, "could not be written", error, not_saved);
        }

        // A record glued behind another's part would be lost although the
        // player was told it was saved: its line is spoiled and the record
        // written again, behind that line. A file we may only write cannot be
        // looked at; its record is taken as it landed.
        if (!can_read || stands_alone(file.get(), landing))
            break;
        if (!spoil_glued_lines(file.get(), landing))
            return failure(path, "could not be written", errno, not_saved);
        if (writes == most_record_writes)
            return failure_because(path, "could not be written",
                                   "Other programs writing to it at the same moment kept breaking into its lines",
                                   not_saved);
    }
    if (const int close_error = file.finish())
        return failure(path, "could not be written", close_error, not_saved);
    return {};
}
