#include "shell/game_history.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Takes the file's lock, shared (LOCK_SH) or exclusive (LOCK_EX), when it
// comes within history_lock_wait; answers whether it holds it. A copy of the
// game that is stopped while it holds the lock must not hold this one up for
// good, so past the wait the caller goes on without the lock, as it does on
// a file system that has no locks. The lock goes with the descriptor's close.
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

// Reading a record looks at whole words of eight bytes, and the quick
// reading of a short record at up to 81 bytes from the line's start, so the
// text read must go on past its end with a line end and enough readable
// bytes for the widest look from any place up to that line end. Nothing a
// record needs matches a line end, so no look goes wrong for running past
// the text.
constexpr std::size_t lookahead_bytes = 96;

std::uint64_t load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

std::uint32_t load4(const char* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Eight bytes as they lie in memory, as one word.
constexpr std::uint64_t word_of(const char (&text)[9])
{
    std::array<char, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = text[i];
    return std::bit_cast<std::uint64_t>(bytes);
}

constexpr std::uint64_t every_byte(unsigned char c)
{
    return std::uint64_t{0x0101010101010101} * c;
}

constexpr std::uint64_t high_bits = every_byte(0x80);
constexpr std::uint64_t low_bits = every_byte(0x7F);

// The high bit of each byte of word that is zero; exact for every byte (no
// carry crosses from one byte into the next).
std::uint64_t zero_bytes(std::uint64_t word)
{
    return ~(((word & low_bits) + low_bits) | word | low_bits);
}

// The high bit of each byte of word that is above 9.
std::uint64_t above_nine(std::uint64_t word)
{
    return (((word & low_bits) + every_byte(0x76)) | word) & high_bits;
}

// The place in memory order of the first byte marked in a mask of high bits;
// 8 when none is.
int first_marked(std::uint64_t marks)
{
    if (marks == 0)
        return 8;
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(marks) / 8;
    else
        return std::countl_zero(marks) / 8;
}

// A pattern of eight bytes where '0' stands for any digit and every other
// byte for itself.
struct Pattern {
    std::uint64_t bytes;
    std::uint64_t fixed; // all bits of the bytes that stand for themselves

    constexpr explicit Pattern(const char (&text)[9]) : bytes(word_of(text)), fixed(0)
    {
        std::array<unsigned char, 8> mask{};
        for (std::size_t i = 0; i < mask.size(); ++i)
            mask[i] = text[i] == '0' ? 0 : 0xFF;
        fixed = std::bit_cast<std::uint64_t>(mask);
    }

    bool matches(const char* p) const
    {
        // A digit against '0' leaves 0 to 9, a byte equal to its own leaves 0.
        const std::uint64_t differences = load8(p) ^ bytes;
        return ((differences & fixed) | above_nine(differences)) == 0;
    }
};

// What follows the name's closing quote: a comma, the date "MM-DD-YYYY" in
// quotes and its comma, fourteen bytes looked at as two words that overlap.
constexpr Pattern date_start(",\"00-00-");
constexpr Pattern date_end("0-0000\",");

// The number in the count digits at p (1 to 4 of them, known to be digits).
[[gnu::always_inline]] inline int up_to_four_digits(const char* p, int count)
{
    if constexpr (std::endian::native == std::endian::little) {
        // The digits moved to the top of four bytes, zeros before them; then
        // neighbours are joined into pairs, and the two pairs into one.
        std::uint32_t v = (load4(p) ^ 0x30303030u) << (8 * (4 - count));
        v = v * 10 + (v >> 8);
        return static_cast<int>((v & 0xFF) * 100 + ((v >> 16) & 0xFF));
    } else {
        int v = 0;
        for (int i = 0; i < count; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    }
}

// The number in the count digits at p (1 to 5 of them, known to be digits).
[[gnu::always_inline]] inline int number_of(const char* p, int count)
{
    if (count > 4)
        return (p[0] - '0') * 10000 + up_to_four_digits(p + 1, 4);
    return up_to_four_digits(p, count);
}

// Unsigned decimal digits, one to five (enough for 16-bit values), from p
// onwards, their count found in one look at eight bytes. Answers where they
// end, or nullptr when there are none or more than five.
[[gnu::always_inline]] inline const char* read_digits(const char* p, int& value)
{
    const int count = first_marked(above_nine(load8(p) ^ every_byte('0')));
    if (count == 0 || count > 5)
        return nullptr;
    value = number_of(p, count);
    return p + count;
}

// The name's closing quote: the first quote from p on, or nullptr when the
// line ends first.
[[gnu::always_inline]] inline const char* end_of_name(const char* p, const char* line_end)
{
    for (; p < line_end; p += 8) {
        if (const std::uint64_t quotes = zero_bytes(load8(p) ^ every_byte('"')); quotes != 0) {
            p += first_marked(quotes);
            return p < line_end ? p : nullptr;
        }
    }
    return nullptr;
}

// 5 to 60 in fives, or 1000; the fives as bits of one word.
bool is_hint_delay(int value)
{
    constexpr std::uint64_t fives = [] {
        std::uint64_t bits = 0;
        for (int delay = 5; delay <= 60; delay += 5)
            bits |= std::uint64_t{1} << delay;
        return bits;
    }();
    return value < 64 ? (fives >> value) & 1 : value == ProgramState::no_hint_delay;
}

// Reads the line from p to line_end (its first CR or LF) as a record, field
// after field in one pass; the line must be followed as lookahead_bytes says. The
// name is the text between its quotes, where a doubled quote stands for one;
// only such a name is copied (into scratch). The date is ten characters
// "MM-DD-YYYY" in quotes; level 1 to 11; #TRUE# or #FALSE#; the score within
// 16 bits, "-" before a negative one; the hint delay 5 to 60 in fives or 1000.
// Numbers have one to five digits, leading zeros allowed. Fields are
// separated by single commas and nothing else.
[[gnu::always_inline]] inline bool read_record(const char* p, const char* const line_end, GameRecordView& record,
                                               std::string& scratch)
{
    if (*p != '"')
        return false;
    const char* const name = ++p;
    p = end_of_name(p, line_end);
    if (!p)
        return false;
    record.name = std::string_view(name, static_cast<std::size_t>(p - name));
    ++p;
    if (*p == '"') {
        scratch.assign(name, p - 1);
        do {
            // p is at the second quote of a doubled one.
            scratch.push_back('"');
            const char* const from = ++p;
            p = end_of_name(p, line_end);
            if (!p)
                return false;
            scratch.append(from, p);
            ++p;
        } while (*p == '"');
        record.name = scratch;
    }

    // No byte that these checks let through is a line end, so the fields
    // found stay within the line.
    if (!date_start.matches(p) || !date_end.matches(p + 6))
        return false;
    record.date = std::string_view(p + 2, 10);
    p += 14;

    int level = 0;
    const char* after = read_digits(p, level);
    if (!after || level < 1 || level > 11 || *after != ',')
        return false;
    record.level = static_cast<std::int16_t>(level);
    p = after + 1;

    if (load4(p) == load4("#TRU") && load4(p + 3) == load4("UE#,")) {
        record.time_trial = true;
        p += 7;
    } else if (load8(p) == word_of("#FALSE#,")) {
        record.time_trial = false;
        p += 8;
    } else {
        return false;
    }

    const bool negative = *p == '-';
    p += negative;
    int score = 0;
    after = read_digits(p, score);
    if (!after || score > 32767 + negative || *after != ',')
        return false;
    record.score = static_cast<std::int16_t>(negative ? -score : score);
    p = after + 1;

    int hint_delay = 0;
    after = read_digits(p, hint_delay);
    if (after != line_end || !is_hint_delay(hint_delay))
        return false;
    record.hint_delay = static_cast<std::int16_t>(hint_delay);
    return true;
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

#if defined(__SSE2__)

__m128i load16(const char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// A bit for each of sixteen bytes, set where the comparison held.
std::uint32_t bits_of(__m128i marks)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
}

std::uint32_t bytes_equal(__m128i bytes, char c)
{
    return bits_of(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
}

std::uint32_t digit_bytes(__m128i bytes)
{
    // Moved down by '0' + 128, the digits are the ten smallest signed bytes.
    const __m128i moved = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>('0' + 128)));
    return bits_of(_mm_cmplt_epi8(moved, _mm_set1_epi8(-128 + 10)));
}

std::uint32_t line_end_bytes(__m128i bytes)
{
    return bytes_equal(bytes, '\r') | bytes_equal(bytes, '\n');
}

// A number of one or two digits (as levels and hint delays mostly are)
// without multiplying words; a longer one in full.
[[gnu::always_inline]] inline int short_number(const char* p, int count)
{
    if (count > 2)
        return number_of(p, count);
    const int first = p[0] - '0';
    const int both = first * 10 + (p[1] - '0');
    return count == 2 ? both : first;
}

// From the name's closing quote: the quote, a comma, the date in quotes and
// its comma, as bits of sixteen bytes.
constexpr std::uint32_t date_fixed = 0b110000100100111;  // the quotes, commas and dashes
constexpr std::uint32_t date_digits = 0b001111011011000; // MM, DD and YYYY

// The line at p read sixteen bytes at a time: the name's end, the date, and
// then the commas, digits and line end of the rest, each found for all its
// bytes at once, so a record costs little more than the bytes it is made of.
// Takes only a line that read_record would take and reads it alike, as long
// as its name is shorter than 32 bytes and holds no doubled quote (the rest
// of a record always fits in 32 bytes); answers where the next line starts.
// Leaves every other line, good or bad, to read_record: answers nullptr. The
// line must be followed as lookahead_bytes says.
[[gnu::always_inline]] inline const char* read_record_quickly(const char* p, GameRecordView& record)
{
    if (*p != '"')
        return nullptr;
    const char* const name = p + 1;
    __m128i bytes = load16(name);
    std::uint32_t quotes = bytes_equal(bytes, '"');
    std::uint32_t line_ends = line_end_bytes(bytes);
    if (quotes == 0) {
        bytes = load16(name + 16);
        quotes = bytes_equal(bytes, '"') << 16;
        line_ends |= line_end_bytes(bytes) << 16;
        if (quotes == 0)
            return nullptr;
    }
    const int name_length = std::countr_zero(quotes);
    if (std::countr_zero(line_ends) < name_length)
        return nullptr;

    const char* const quote = name + name_length;
    bytes = load16(quote);
    const __m128i date_pattern = _mm_setr_epi8('"', ',', '"', 0, 0, '-', 0, 0, '-', 0, 0, 0, 0, '"', ',', 0);
    if ((bits_of(_mm_cmpeq_epi8(bytes, date_pattern)) & date_fixed) != date_fixed ||
        (digit_bytes(bytes) & date_digits) != date_digits)
        return nullptr;

    // The rest: level, flag, score and hint delay, with exactly three commas
    // before the line end.
    const char* const rest = quote + 15;
    const __m128i first = load16(rest);
    const __m128i second = load16(rest + 16);
    const std::uint32_t crs = bytes_equal(first, '\r') | bytes_equal(second, '\r') << 16;
    const std::uint32_t lfs = bytes_equal(first, '\n') | bytes_equal(second, '\n') << 16;
    const int line_end = std::countr_zero(crs | lfs);
    std::uint32_t commas = bytes_equal(first, ',') | bytes_equal(second, ',') << 16;
    const int level_end = std::countr_zero(commas);
    commas &= commas - 1;
    const int flag_end = std::countr_zero(commas);
    commas &= commas - 1;
    const int score_end = std::countr_zero(commas);
    // With no line end among the 32 bytes, line_end is 32 and the line is
    // left to read_record. A comma after the score's is caught below: the
    // hint delay must be digits up to the line end.
    if (score_end >= line_end || line_end == 32)
        return nullptr;

    const bool negative = rest[flag_end + 1] == '-';
    const int score_start = flag_end + 1 + negative;
    const int score_length = score_end - score_start;
    const int hint_length = line_end - score_end - 1;
    // Each number is digits up to the comma or line end after it: its first
    // byte that is not a digit is that one.
    const std::uint32_t others = ~(digit_bytes(first) | digit_bytes(second) << 16);
    if (std::countr_zero(others) != level_end || std::countr_zero(others >> score_start) != score_length ||
        std::countr_zero(others >> (score_end + 1)) != hint_length ||
        static_cast<unsigned>(level_end - 1) > 4 || static_cast<unsigned>(score_length - 1) > 4 ||
        static_cast<unsigned>(hint_length - 1) > 4)
        return nullptr;

    const char* const flag = rest + level_end + 1;
    bool time_trial = false;
    if (flag_end - level_end == 7 && load4(flag) == load4("#TRU") && load4(flag + 3) == load4("UE#,"))
        time_trial = true;
    else if (flag_end - level_end != 8 || load8(flag) != word_of("#FALSE#,"))
        return nullptr;

    const int level = short_number(rest, level_end);
    const int score = number_of(rest + score_start, score_length);
    const int hint_delay = short_number(rest + score_end + 1, hint_length);
    if (static_cast<unsigned>(level - 1) > 10 || score > 32767 + negative || !is_hint_delay(hint_delay))
        return nullptr;

    record.name = std::string_view(name, static_cast<std::size_t>(name_length));
    record.date = std::string_view(quote + 3, 10);
    record.level = static_cast<std::int16_t>(level);
    record.time_trial = time_trial;
    record.score = static_cast<std::int16_t>(negative ? -score : score);
    record.hint_delay = static_cast<std::int16_t>(hint_delay);
    // Where the next line starts: past the line end, and past the LF of a
    // CR LF at once (known from the bits already, so the next line need not
    // wait for a look at the bytes).
    return rest + line_end + 1 + ((crs & lfs >> 1) >> line_end & 1);
}

#else

const char* read_record_quickly(const char*, GameRecordView&)
{
    return nullptr;
}

#endif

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

const char byte_order_mark[] = "\xEF\xBB\xBF";

// A block of the file as the reader goes through it. It leaves room in
// front of its bytes, where the unfinished line of the block before can be
// put so the two stand together without the block being copied, and room
// behind them for the look past the end that reading a record takes.
struct Block {
    static constexpr std::size_t room_in_front = 4096;

    std::vector<char> storage;
    std::size_t size = 0; // the bytes read; 0 at the end of the file
    int error = 0;        // the errno of a failed read

    void make_room(std::size_t block_size) { storage.resize(room_in_front + block_size + lookahead_bytes + 1); }
    char* bytes() { return storage.data() + room_in_front; }

    // Reads the next bytes of the file into the block, no more than the
    // bytes left to read (which it counts down).
    void read_from(int fd, std::size_t block_size, std::size_t& left)
    {
        ssize_t got = 0;
        if (left != 0) {
            do {
                got = ::read(fd, bytes(), std::min(block_size, left));
            } while (got < 0 && errno == EINTR);
        }
        error = got < 0 ? errno : 0;
        size = got < 0 ? 0 : static_cast<std::size_t>(got);
        left -= size;
    }
};

// The blocks of a file's first length bytes, read one after the other when
// they are asked for.
class BlocksInTurn {
public:
    BlocksInTurn(int fd, std::size_t length, std::size_t block_size)
        : fd_(fd), left_(length), block_size_(block_size)
    {
        block_.make_room(block_size_);
    }

    Block& next()
    {
        block_.read_from(fd_, block_size_, left_);
        return block_;
    }

private:
    const int fd_;
    std::size_t left_;
    const std::size_t block_size_;
    Block block_;
};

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

// The lines from begin to end made ready for take_lines: a line end and
// zeros after them, as reading a record needs.
void close_off(char* end)
{
    end[0] = '\n';
    std::memset(end + 1, 0, lookahead_bytes - 1);
}

// Goes through the blocks and lets take_lines go through their lines.
// take_lines(begin, end, at_end) handles every line that ends before end and
// answers where the unfinished line starts; at_end is set only once there
// are no more bytes to read (a read answered none), never at the end of a
// block, so the unfinished line is then the file's last, without its line
// end. Otherwise that line is put in front of the next block (or, when it is
// longer than the room there, joined with the next block in a buffer of its
// own). A line that outgrows reading.longest_line is dropped as it comes in,
// so no more than that is ever held. Answers 0 or the errno of a failed read.
template <typename Blocks, typename TakeLines>
int go_through_blocks(Blocks& blocks, std::size_t largest, TakeLines&& take_lines)
{
    std::string unfinished; // the unfinished line, between two blocks
    std::string joined;     // an unfinished line too long for the room in front, with the next block
    bool in_long_line = false;
    bool at_file_start = true;

    for (;;) {
        Block& block = blocks.next();
        if (block.error != 0)
            return block.error;
        const bool at_end = block.size == 0;
        char* fresh = block.bytes();
        char* end = fresh + block.size;

        if (in_long_line) {
            const char* const line_end = LineEnds(fresh, end).next(fresh);
            if (line_end == end) {
                if (at_end)
                    return 0;
                continue;
            }
            in_long_line = false;
            fresh += line_end + 1 - fresh;
        }

        char* begin = fresh;
        if (unfinished.size() <= Block::room_in_front) {
            begin -= unfinished.size();
            std::memcpy(begin, unfinished.data(), unfinished.size());
        } else {
            joined.assign(unfinished);
            joined.append(fresh, static_cast<std::size_t>(end - fresh));
            joined.resize(joined.size() + lookahead_bytes + 1);
            begin = joined.data();
            end = begin + (joined.size() - lookahead_bytes - 1);
        }
        const bool carried = !unfinished.empty();
        unfinished.clear();

        if (at_file_start) {
            if (end - begin < 3 && !at_end) {
                unfinished.assign(begin, end);
                continue;
            }
            at_file_start = false;
            // Some editors put one in front of a file they save; it is no
            // part of the first record.
            if (end - begin >= 3 && std::memcmp(begin, byte_order_mark, 3) == 0)
                begin += 3;
        }

        // A line begun in an earlier block may have grown too long by now.
        if (carried) {
            const char* const line_end = LineEnds(begin, end).next(begin);
            if (static_cast<std::size_t>(line_end - begin) >= largest) {
                if (line_end == end) {
                    if (at_end)
                        return 0;
                    in_long_line = true;
                    continue;
                }
                begin += line_end + 1 - begin;
            }
        }

        close_off(end);
        const char* const rest = take_lines(begin, end, at_end);
        if (at_end)
            return 0;
        const std::size_t left = static_cast<std::size_t>(end - rest);
        if (left >= largest)
            in_long_line = true;
        else
            unfinished.assign(rest, left);
    }
}

// Reads the open file's first length bytes (or fewer, should the file
// shrink) in blocks of reading.read_size and lets take_lines go through
// their lines (go_through_blocks); a long file is read ahead.
template <typename TakeLines>
int read_in_blocks(int fd, std::size_t length, const HistoryReading& reading, TakeLines&& take_lines)
{
    // One more than the longest line, so its line end fits in beside it. No
    // block is larger, so a line that lies wholly in one is never too long.
    const std::size_t largest = reading.longest_line + 1;
    const std::size_t block_size = std::clamp<std::size_t>(reading.read_size, 1, largest);
    if (length >= reading.read_ahead_from) {
        BlocksReadAhead blocks(fd, length, block_size);
        return go_through_blocks(blocks, largest, take_lines);
    }
    BlocksInTurn blocks(fd, length, block_size);
    return go_through_blocks(blocks, largest, take_lines);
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

// The names collected so far, for telling quickly whether a record's name
// is new: an open table of indexes into the names, a power of two long, with
// each name's hash kept beside it so most comparisons need no bytes.
class NameTable {
public:
    explicit NameTable(std::vector<std::string>& names) : names_(names), slots_(64) {}

    // Adds name to the names when it is not among them yet.
    [[gnu::always_inline]] void add(std::string_view name)
    {
        const std::uint64_t hash = hash_of(name);
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.index == 0) {
                names_.emplace_back(name);
                slot = {hash, static_cast<std::uint32_t>(names_.size())};
                if (names_.size() * 4 > slots_.size())
                    grow();
                return;
            }
            if (slot.hash == hash && same_text(names_[slot.index - 1], name))
                return;
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t index = 0; // one more than the name's place in names; 0 for a free slot
    };

    // Compares a word at a time and reads no byte outside either text.
    static bool same_text(std::string_view known, std::string_view name)
    {
        const std::size_t size = name.size();
        if (known.size() != size)
            return false;
        const char* a = known.data();
        const char* b = name.data();
        if (size < 8)
            return std::memcmp(a, b, size) == 0;
        for (std::size_t at = 0; at + 8 < size; at += 8)
            if (load8(a + at) != load8(b + at))
                return false;
        return load8(a + size - 8) == load8(b + size - 8);
    }

    // Reads no byte outside the name, which may end anywhere; a name of 8
    // to 16 bytes, as most are, is taken as two words that may overlap.
    static std::uint64_t hash_of(std::string_view name)
    {
        const char* p = name.data();
        std::size_t left = name.size();
        std::uint64_t hash = left * 0x9E3779B97F4A7C15;
        if (left >= 8) {
            for (; left > 16; p += 8, left -= 8)
                hash = (hash ^ load8(p)) * 0xBF58476D1CE4E5B9;
            hash = (hash ^ load8(p)) * 0xBF58476D1CE4E5B9 ^ load8(p + left - 8);
        } else if (left >= 4) {
            hash ^= std::uint64_t{load4(p)} << 32 | load4(p + left - 4);
        } else {
            for (; left > 0; ++p, --left)
                hash = hash << 8 | static_cast<unsigned char>(*p);
        }
        // Every bit of the words reaches the low bits that pick the slot.
        hash ^= hash >> 29;
        hash *= 0xBF58476D1CE4E5B9;
        return hash ^ hash >> 32;
    }

    void grow()
    {
        std::vector<Slot> larger(slots_.size() * 2);
        for (const Slot& slot : slots_) {
            if (slot.index == 0)
                continue;
            std::size_t at = slot.hash & (larger.size() - 1);
            while (larger[at].index != 0)
                at = (at + 1) & (larger.size() - 1);
            larger[at] = slot;
        }
        slots_ = std::move(larger);
    }

    std::vector<std::string>& names_;
    std::vector<Slot> slots_;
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
    // A copy followed as lookahead_bytes says.
    std::string text(line);
    text += '\n';
    text.append(lookahead_bytes - 1, '\0');
    const char* const line_end = LineEnds(text.data(), text.data() + text.size()).next(text.data());
    GameRecordView read;
    if (line_end != text.data() + line.size() || !read_record(text.data(), line_end, read, scratch))
        return false;
    // The texts must point into the caller's line, not into the copy.
    if (read.name.data() != scratch.data())
        read.name = line.substr(static_cast<std::size_t>(read.name.data() - text.data()), read.name.size());
    read.date = line.substr(static_cast<std::size_t>(read.date.data() - text.data()), read.date.size());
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

HistoryResult scan_game_history(const std::string& path,
                                const std::function<void(const GameRecordView&)>& visit,
                                const HistoryReading& reading)
{
    return for_each_record(path, reading, visit);
}

HistoryResult collect_known_player_names(const std::string& path, std::vector<std::string>& names,
                                         const HistoryReading& reading)
{
    names.clear();
    NameTable known(names);
    return for_each_record(path, reading, [&](const GameRecordView& record) { known.add(record.name); });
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
