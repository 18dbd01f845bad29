#include "shell/game_history.h"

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

HistoryResult failure(const std::string& path, const std::string& what, int error_number,
                      const std::string& consequence)
{
    return {"The game history file \"" + path + "\" " + what + ": " + reason(error_number) + ".\n\n" +
            consequence};
}

const std::string not_saved = "The score of this game was not saved. You can go on playing.";
const std::string nothing_saved = "Games you finish will not be saved. You can go on playing.";

bool file_exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Writes all of text; a regular file takes it in one write unless the disk
// fills up, and then the rest is tried once more so the error is the real one.
int write_all(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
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

// Reads the file in large blocks and hands each line (without its line end)
// to on_line. A last line without its line end is handed over as well.
template <typename OnLine>
HistoryResult for_each_line(const std::string& path, OnLine&& on_line)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.is_open()) {
        if (errno == ENOENT)
            return {};
        return failure(path, "could not be opened for reading", errno,
                       "Earlier games may be missing from the lists. You can go on playing.");
    }

    std::size_t capacity = std::size_t{1} << 20;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::size_t filled = 0;
    auto hand_over = [&](const char* begin, const char* end) {
        if (end != begin && end[-1] == '\r')
            --end;
        if (end != begin)
            on_line(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    };

    for (;;) {
        if (filled == capacity) {
            // One line fills the whole buffer: make room for the rest of it.
            std::unique_ptr<char[]> larger(new char[capacity * 2]);
            std::memcpy(larger.get(), buffer.get(), filled);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const ssize_t got = ::read(file.get(), buffer.get() + filled, capacity - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failure(path, "could not be read", errno,
                           "Earlier games may be missing from the lists. You can go on playing.");
        }
        if (got == 0) {
            hand_over(buffer.get(), buffer.get() + filled);
            return {};
        }
        const char* const scanned_from = buffer.get() + filled;
        filled += static_cast<std::size_t>(got);
        const char* const end = buffer.get() + filled;
        const char* line = buffer.get();
        const char* search = scanned_from;
        while (const void* found = std::memchr(search, '\n', static_cast<std::size_t>(end - search))) {
            const char* const newline = static_cast<const char*>(found);
            hand_over(line, newline);
            line = newline + 1;
            search = line;
        }
        filled = static_cast<std::size_t>(end - line);
        std::memmove(buffer.get(), line, filled);
    }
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
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!file.is_open())
        return failure(path, existed ? "could not be opened for writing" : "could not be created", errno,
                       nothing_saved);
    if (const int error = file.finish())
        return failure(path, "could not be written", error, nothing_saved);
    return {};
}

HistoryResult append_record_to_file(const std::string& path, const GameRecord& record)
{
    const std::string line = format_game_record(record);

    // Read-write so the last byte can be checked; a file we may only write
    // still takes the record, without that check.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    const bool can_read = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    FileDescriptor file(fd);
    if (!file.is_open())
        return failure(path, "could not be opened for writing", errno, not_saved);

    // Another copy of the game appending now would make the look at the last
    // byte below see half of its record. Advisory only, and a file system
    // without locks still gets the record.
    while (::flock(file.get(), LOCK_EX) != 0 && errno == EINTR) {
    }

    // A game that crashed while writing may have left its line without its
    // end; finish that line first so this record is not glued onto it.
    std::string_view prefix;
    struct stat info {};
    if (can_read && ::fstat(file.get(), &info) == 0 && info.st_size > 0) {
        char last = '\n';
        if (::pread(file.get(), &last, 1, info.st_size - 1) == 1 && last != '\n')
            prefix = last == '\r' ? "\n" : "\r\n";
    }

    // One write for the whole record: another copy of the game appending at
    // the same moment cannot land inside the line.
    const int error = prefix.empty() ? write_all(file.get(), line)
                                     : write_all(file.get(), std::string(prefix) + line);
    if (error)
        return failure(path, "could not be written", error, not_saved);
    if (const int close_error = file.finish())
        return failure(path, "could not be written", close_error, not_saved);
    return {};
}

HistoryResult scan_game_history(const std::string& path,
                                const std::function<void(const GameRecordView&)>& visit)
{
    std::string scratch;
    GameRecordView record;
    return for_each_line(path, [&](std::string_view line) {
        if (parse_game_record(line, record, scratch))
            visit(record);
    });
}

HistoryResult collect_known_player_names(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    std::unordered_set<std::string, TransparentHash, std::equal_to<>> seen;
    return scan_game_history(path, [&](const GameRecordView& record) {
        if (seen.find(record.name) != seen.end())
            return;
        seen.emplace(record.name);
        names.emplace_back(record.name);
    });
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
