#include "shell/game_history.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/number_forms.h"
#include "shell/platform.h"
#include "shell/program_state.h"

namespace {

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

std::string reason(int error_number)
{
    return std::error_code(error_number, std::generic_category()).message();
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

const std::string not_saved = "The score of this game was not saved. You can go on playing.";
const std::string nothing_saved = "Games you finish will not be saved. You can go on playing.";

bool file_exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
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

// Unsigned decimal digits, at most five (enough for 16-bit values).
bool read_digits(std::string_view text, int& value)
{
    if (text.empty() || text.size() > 5)
        return false;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// The next unquoted field: up to the comma, which is consumed, or for the
// last field up to the line end, where a further comma has no place.
bool take_field(std::string_view& rest, bool last, std::string_view& field)
{
    const std::size_t comma = rest.find(',');
    if (last) {
        field = rest;
        rest = {};
        return comma == std::string_view::npos;
    }
    if (comma == std::string_view::npos)
        return false;
    field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
    return true;
}

// A field in double quotes, followed by its comma. A doubled quote inside
// stands for one quote; only then is the text copied into scratch.
bool take_quoted(std::string_view& rest, std::string_view& text, std::string* scratch)
{
    if (rest.empty() || rest.front() != '"')
        return false;
    std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos)
        return false;
    if (close + 1 < rest.size() && rest[close + 1] == '"') {
        if (!scratch)
            return false;
        scratch->assign(rest.substr(1, close - 1));
        std::size_t from = close;
        for (;;) {
            // rest[from] and rest[from + 1] are a doubled quote.
            scratch->push_back('"');
            from += 2;
            close = rest.find('"', from);
            if (close == std::string_view::npos)
                return false;
            scratch->append(rest.substr(from, close - from));
            if (close + 1 < rest.size() && rest[close + 1] == '"') {
                from = close;
                continue;
            }
            break;
        }
        text = *scratch;
    } else {
        text = rest.substr(1, close - 1);
    }
    rest.remove_prefix(close + 1);
    if (rest.empty() || rest.front() != ',')
        return false;
    rest.remove_prefix(1);
    return true;
}

bool is_date(std::string_view text)
{
    if (text.size() != 10 || text[2] != '-' || text[5] != '-')
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != 2 && i != 5 && (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

bool is_hint_delay(int value)
{
    return value == ProgramState::no_hint_delay || (value >= 5 && value <= 60 && value % 5 == 0);
}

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

const char byte_order_mark[] = "\xEF\xBB\xBF";

// Reads the open file in blocks and lets take_lines go through them.
// take_lines(begin, end, at_end) handles every line that ends before end
// (every line, the last one without its line end included, when at_end) and
// answers where the unfinished line starts; that line is kept for the next
// block. A line that outgrows reading.longest_line is dropped as it comes in,
// so the buffer never holds more than that. Answers 0 or the errno of a
// failed read.
template <typename TakeLines>
int read_in_blocks(int fd, const HistoryReading& reading, TakeLines&& take_lines)
{
    const std::size_t read_size = std::max<std::size_t>(reading.read_size, 1);
    // One more than the longest line, so its line end fits in beside it.
    const std::size_t largest = reading.longest_line + 1;
    std::size_t capacity = std::min(read_size, largest);
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t filled = 0;
    bool in_long_line = false;
    bool at_file_start = true;

    for (;;) {
        if (filled == capacity) {
            // The unfinished line fills the whole buffer.
            if (capacity < largest) {
                const std::size_t larger = std::min(capacity * 2, largest);
                auto grown = std::make_unique_for_overwrite<char[]>(larger);
                std::memcpy(grown.get(), buffer.get(), filled);
                buffer = std::move(grown);
                capacity = larger;
            } else {
                in_long_line = true;
                filled = 0;
            }
        }
        const ssize_t got = ::read(fd, buffer.get() + filled, std::min(read_size, capacity - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        const bool at_end = got == 0;
        const char* const fresh = buffer.get() + filled;
        filled += static_cast<std::size_t>(got);
        const char* const end = buffer.get() + filled;
        const char* begin = buffer.get();

        if (in_long_line) {
            const char* const line_end = LineEnds(fresh, end).next(fresh);
            if (line_end == end) {
                filled = 0;
                if (at_end)
                    return 0;
                continue;
            }
            in_long_line = false;
            begin = line_end + 1;
        }

        if (at_file_start) {
            if (filled < 3 && !at_end)
                continue;
            at_file_start = false;
            if (filled >= 3 && std::memcmp(buffer.get(), byte_order_mark, 3) == 0) {
                // Some editors put one in front of a file they save; it is no
                // part of the first record.
                filled -= 3;
                std::memmove(buffer.get(), buffer.get() + 3, filled);
                continue;
            }
        }

        const char* const rest = take_lines(begin, end, at_end);
        if (at_end)
            return 0;
        filled = static_cast<std::size_t>(end - rest);
        if (rest != buffer.get())
            std::memmove(buffer.get(), rest, filled);
    }
}

// Hands each line of the file (without its line end; empty lines left out)
// to on_line.
template <typename OnLine>
HistoryResult for_each_line(const std::string& path, const HistoryReading& reading, OnLine&& on_line)
{
    const std::string cannot_read = "Earlier games may be missing from the lists. You can go on playing.";
    const Opening opening = open_regular_file(path, O_RDONLY);
    FileDescriptor file(opening.fd);
    if (!file.is_open()) {
        if (opening.error == ENOENT)
            return {};
        return failure_because(path, "could not be opened for reading", opening.why, cannot_read);
    }

    const int error = read_in_blocks(file.get(), reading, [&](const char* p, const char* end, bool at_end) {
        LineEnds line_ends(p, end);
        for (;;) {
            const char* const line_end = line_ends.next(p);
            if (line_end == end && !at_end)
                return p;
            if (line_end != p)
                on_line(std::string_view(p, static_cast<std::size_t>(line_end - p)));
            if (line_end == end)
                return end;
            p = line_end + 1;
        }
    });
    if (error)
        return failure(path, "could not be read", error, cannot_read);
    return {};
}

struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

} // namespace

std::string format_game_record(const GameRecord& record)
{
    std::string line;
    line.reserve(record.name.size() + 48);
    line += '"';
    for (const char c : record.name) {
        if (c == '"')
            line += "\"\"";
        else if (c == '\r' || c == '\n')
            line += ' ';
        else
            line += c;
    }
    line += "\",\"";
    line += record.date;
    line += "\",";
    line += plain_number(record.level);
    line += record.time_trial ? ",#TRUE#," : ",#FALSE#,";
    line += plain_number(record.score);
    line += ',';
    line += plain_number(record.hint_delay);
    line += "\r\n";
    return line;
}

bool parse_game_record(std::string_view line, GameRecordView& record, std::string& scratch)
{
    std::string_view rest = line;
    GameRecordView read;
    if (!take_quoted(rest, read.name, &scratch))
        return false;
    if (!take_quoted(rest, read.date, nullptr) || !is_date(read.date))
        return false;

    std::string_view field;
    int level = 0;
    if (!take_field(rest, false, field) || !read_digits(field, level) || level < 1 || level > 11)
        return false;
    read.level = static_cast<std::int16_t>(level);

    if (!take_field(rest, false, field))
        return false;
    if (field == "#TRUE#")
        read.time_trial = true;
    else if (field != "#FALSE#")
        return false;

    std::string_view score_text;
    if (!take_field(rest, false, score_text))
        return false;
    const bool negative = !score_text.empty() && score_text.front() == '-';
    if (negative)
        score_text.remove_prefix(1);
    int score = 0;
    if (!read_digits(score_text, score) || score > (negative ? 32768 : 32767))
        return false;
    read.score = static_cast<std::int16_t>(negative ? -score : score);

    int hint_delay = 0;
    if (!take_field(rest, true, field) || !read_digits(field, hint_delay) || !is_hint_delay(hint_delay))
        return false;
    read.hint_delay = static_cast<std::int16_t>(hint_delay);

    record = read;
    return true;
}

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

    // Another copy of the game appending now would make the look at the last
    // byte below see half of its record. Advisory only, and a file system
    // without locks still gets the record.
    while (::flock(file.get(), LOCK_EX) != 0 && errno == EINTR) {
    }

    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return failure(path, "could not be written", errno, not_saved);

    // A game that crashed while writing may have left its line without its
    // end; finish that line first so this record is not glued onto it.
    std::string_view prefix;
    if (can_read && info.st_size > 0) {
        char last = '\n';
        if (::pread(file.get(), &last, 1, info.st_size - 1) == 1 && last != '\n')
            prefix = last == '\r' ? "\n" : "\r\n";
    }

    // One write for the whole record: another copy of the game appending at
    // the same moment cannot land inside the line.
    const std::string text = std::string(prefix) + line;
    std::size_t written = 0;
    if (const int error = write_all(write, file.get(), text, written)) {
        take_back(file.get(), info.st_size, written);
        return failure(path, "could not be written", error, not_saved);
    }
    if (const int close_error = file.finish())
        return failure(path, "could not be written", close_error, not_saved);
    return {};
}

HistoryResult scan_game_history(const std::string& path,
                                const std::function<void(const GameRecordView&)>& visit,
                                const HistoryReading& reading)
{
    std::string scratch;
    GameRecordView record;
    return for_each_line(path, reading, [&](std::string_view line) {
        if (parse_game_record(line, record, scratch))
            visit(record);
    });
}

HistoryResult collect_known_player_names(const std::string& path, std::vector<std::string>& names,
                                         const HistoryReading& reading)
{
    names.clear();
    std::unordered_set<std::string, TransparentHash, std::equal_to<>> seen;
    return scan_game_history(
        path,
        [&](const GameRecordView& record) {
            if (seen.find(record.name) != seen.end())
                return;
            seen.emplace(record.name);
            names.emplace_back(record.name);
        },
        reading);
}

void prepare_game_history(ProgramState& state, Platform& platform)
{
    state.history_file_name = game_history_file;
    const HistoryResult created = ensure_history_file(state.history_file_name);
    report_history_problem(platform, created);

    state.history_file_name = game_history_file;
    const HistoryResult read = collect_known_player_names(state.history_file_name, state.known_player_names);
    // One message is enough when the file could not even be opened for writing.
    if (created.ok())
        report_history_problem(platform, read);
}

void append_game_record(ProgramState& state, Platform& platform, std::int16_t final_score)
{
    state.last_game_score = final_score;
    state.history_file_name = game_history_file;
    const GameRecord record{state.player_name,    platform.clock.today(), state.current_level,
                            state.time_trial_game, final_score,            state.hint_delay_seconds};
    report_history_problem(platform, append_record_to_file(state.history_file_name, record));
}

void report_history_problem(Platform& platform, const HistoryResult& result)
{
    if (result.ok())
        return;
    platform.dialogs.show_message("Game History", result.error, MessageIcon::exclamation);
}
