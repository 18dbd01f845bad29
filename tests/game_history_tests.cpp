#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "doubles/platform_doubles.h"
#include "scores/matching_games.h"
#include "shell/game_history.h"
#include "shell/history/file_access.h"
#include "shell/program_state.h"

namespace fs = std::filesystem;

namespace {

using namespace test_support;

// A record as a reading hands it over, kept.
GameRecord owned(const GameRecordView& r)
{
    return {std::string(r.name), std::string(r.date), r.level, r.time_trial, r.score, r.hint_delay};
}

// Every record of the file, read to its end.
std::vector<GameRecord> scan_records(const std::string& path = game_history_file, const HistoryReading& reading = {})
{
    std::vector<GameRecord> records;
    const HistoryResult result = scan_game_history(
        path, [&](const GameRecordView& r) { records.push_back(owned(r)); }, reading);
    EXPECT_TRUE(result.ok()) << result.error;
    return records;
}

// Every test runs in a fresh folder of its own, because the game always
// works on "droad.txt" in the working directory.
class HistoryFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "digitroad-history-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    static void write_file(const std::string& bytes, const std::string& path = game_history_file)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read_file(const std::string& path = game_history_file)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<GameRecord> scan(const std::string& path = game_history_file,
                                        const HistoryReading& reading = {})
    {
        return scan_records(path, reading);
    }

    fs::path previous_;
    fs::path folder_;
};

GameRecord record(std::string name, std::int16_t score = 985, std::int16_t level = 4, bool time_trial = false,
                  std::int16_t hint_delay = 30)
{
    return {std::move(name), "03-14-2001", level, time_trial, score, hint_delay};
}

const std::string good_line = "\"Ann\",\"03-14-2001\",4,#FALSE#,985,30\r\n";

MATCHER_P2(IsRecordOf, name, score, "")
{
    return arg.name == name && arg.score == score;
}

// Every field of the records, one record a line, for comparing whole files.
std::string listing(const std::vector<GameRecord>& records)
{
    std::string text;
    for (const GameRecord& r : records)
        text += r.name + "|" + r.date + "|" + std::to_string(r.level) + "|" + (r.time_trial ? "T" : "F") + "|" +
                std::to_string(r.score) + "|" + std::to_string(r.hint_delay) + "\n";
    return text;
}

// A record's line without its line end.
std::string bare_line(const GameRecord& r)
{
    std::string line = format_game_record(r);
    line.resize(line.size() - 2);
    return line;
}

// Turns a hang into a failed test (the alarm ends the test's process) and a
// reader that keeps growing its memory into an exception, for the tests that
// point the game at files that never end.
class BoundedRun {
public:
    BoundedRun(unsigned seconds, std::size_t more_bytes)
    {
        ::getrlimit(RLIMIT_AS, &before_);
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit = before_;
        limit.rlim_cur = std::min<rlim_t>(before_.rlim_max, pages * ::sysconf(_SC_PAGESIZE) + more_bytes);
        ::setrlimit(RLIMIT_AS, &limit);
        ::alarm(seconds);
    }
    BoundedRun(const BoundedRun&) = delete;
    BoundedRun& operator=(const BoundedRun&) = delete;
    ~BoundedRun()
    {
        ::alarm(0);
        ::setrlimit(RLIMIT_AS, &before_);
    }

private:
    rlimit before_{};
};

// ---------------------------------------------------------------- writing

struct FormatCase {
    const char* label;
    GameRecord record;
    const char* line;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, WritesTheLineExactly)
{
    EXPECT_EQ(format_game_record(GetParam().record), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FormatTest,
    ::testing::Values(
        FormatCase{"PlayerOneExample", record("Player One"), "\"Player One\",\"03-14-2001\",4,#FALSE#,985,30\r\n"},
        FormatCase{"TotalFive", record("A", 5), "\"A\",\"03-14-2001\",4,#FALSE#,5,30\r\n"},
        FormatCase{"TotalMinusFive", record("A", -5), "\"A\",\"03-14-2001\",4,#FALSE#,-5,30\r\n"},
        FormatCase{"TotalMinusThousand", record("A", -1000), "\"A\",\"03-14-2001\",4,#FALSE#,-1000,30\r\n"},
        FormatCase{"TotalZero", record("A", 0), "\"A\",\"03-14-2001\",4,#FALSE#,0,30\r\n"},
        FormatCase{"SixteenBitExtremes", record("A", -32768, 11, true, 1000),
                   "\"A\",\"03-14-2001\",11,#TRUE#,-32768,1000\r\n"},
        FormatCase{"EmptyName", record(""), "\"\",\"03-14-2001\",4,#FALSE#,985,30\r\n"},
        FormatCase{"CommaAndBlanksUnchanged", record(" Smith, Jo "),
                   "\" Smith, Jo \",\"03-14-2001\",4,#FALSE#,985,30\r\n"},
        FormatCase{"QuoteDoubled", record("Say \"Hi\""), "\"Say \"\"Hi\"\"\",\"03-14-2001\",4,#FALSE#,985,30\r\n"},
        FormatCase{"LineBreaksBecomeBlanks", record("Ann\r\nLee\nX\rY"),
                   "\"Ann  Lee X Y\",\"03-14-2001\",4,#FALSE#,985,30\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- round trip

class RoundTripTest : public HistoryFolder, public ::testing::WithParamInterface<GameRecord> {};

TEST_P(RoundTripTest, AppendedRecordReadsBackWhole)
{
    ASSERT_TRUE(append_record_to_file(game_history_file, record("Before")).ok());
    ASSERT_TRUE(append_record_to_file(game_history_file, GetParam()).ok());
    ASSERT_TRUE(append_record_to_file(game_history_file, record("After")).ok());

    const std::vector<GameRecord> records = scan();
    ASSERT_EQ(records.size(), 3u);
    const GameRecord& read = records[1];
    EXPECT_EQ(read.name, GetParam().name);
    EXPECT_EQ(read.date, GetParam().date);
    EXPECT_EQ(read.level, GetParam().level);
    EXPECT_EQ(read.time_trial, GetParam().time_trial);
    EXPECT_EQ(read.score, GetParam().score);
    EXPECT_EQ(read.hint_delay, GetParam().hint_delay);
    EXPECT_EQ(records[2].name, "After");
}

INSTANTIATE_TEST_SUITE_P(Names, RoundTripTest,
                         ::testing::Values(record("Player One"), record("Smith, Jo"), record("  Max  "),
                                           record(""), record("Say \"Hi\""), record("\"\""),
                                           record("\"Quoted\""), record("Zoë Ødegård"), record("A", -5),
                                           record("A", -1000, 11, true, 1000), record("A", 32767, 1, false, 5),
                                           record("A", -32768, 8, true, 60)),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---------------------------------------------------------------- reading

TEST_F(HistoryFolder, EmptyAndMissingFilesHaveNoRecords)
{
    EXPECT_TRUE(scan("no-such-file.txt").empty());
    write_file("");
    EXPECT_TRUE(scan().empty());
}

struct BadLine {
    const char* label;
    const char* line;
};

class BadLineTest : public HistoryFolder, public ::testing::WithParamInterface<BadLine> {};

// A damaged line is skipped and never stops the records after it from reading.
TEST_P(BadLineTest, IsSkippedAndTheRestStillReads)
{
    const std::string original = good_line + GetParam().line + "\r\n" + good_line;
    write_file(original);
    const std::vector<GameRecord> records = scan();
    EXPECT_EQ(records.size(), 2u);

    std::vector<std::string> names;
    ASSERT_TRUE(collect_known_player_names(game_history_file, names).ok());
    EXPECT_EQ(names, std::vector<std::string>{"Ann"});
    EXPECT_EQ(read_file(), original) << "readers never rewrite the file";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(BadLine{"Garbage", "hello world"},
                      BadLine{"FiveFields", "\"Bo\",\"03-14-2001\",4,#FALSE#,985"},
                      BadLine{"SevenFields", "\"Bo\",\"03-14-2001\",4,#FALSE#,985,30,1"},
                      BadLine{"UnquotedName", "Bo,\"03-14-2001\",4,#FALSE#,985,30"},
                      BadLine{"UnclosedName", "\"Bo,03-14-2001,4,#FALSE#,985,30"},
                      BadLine{"UndoubledQuoteInName", "\"Say \"Hi\"\",\"03-14-2001\",4,#FALSE#,985,30"},
                      BadLine{"BlankAfterComma", "\"Bo\",\"03-14-2001\", 4,#FALSE#,985,30"},
                      BadLine{"DateOfWrongForm", "\"Bo\",\"2001-03-14\",4,#FALSE#,985,30"},
                      BadLine{"LevelZero", "\"Bo\",\"03-14-2001\",0,#FALSE#,985,30"},
                      BadLine{"LevelTwelve", "\"Bo\",\"03-14-2001\",12,#FALSE#,985,30"},
                      BadLine{"FlagWithoutHashes", "\"Bo\",\"03-14-2001\",4,TRUE,985,30"},
                      BadLine{"PlusSign", "\"Bo\",\"03-14-2001\",4,#FALSE#,+985,30"},
                      BadLine{"EmptyScore", "\"Bo\",\"03-14-2001\",4,#FALSE#,,30"},
                      BadLine{"ScorePast16Bits", "\"Bo\",\"03-14-2001\",4,#FALSE#,40000,30"},
                      BadLine{"HintDelayOffStep", "\"Bo\",\"03-14-2001\",4,#FALSE#,985,7"},
                      BadLine{"HintDelayMissing", "\"Bo\",\"03-14-2001\",4,#FALSE#,985,"},
                      BadLine{"CutMidRecord", "\"Bo\",\"03-14-2001\",4,#FA"}),
    [](const auto& info) { return std::string(info.param.label); });

struct FieldsCase {
    const char* label;
    const char* after_name; // the line from the name's closing quote on
    const char* fields;     // date|level|flag|score|hint delay as read, or "" for no record
};

void PrintTo(const FieldsCase& c, std::ostream* out) { *out << c.label; }

class FieldsTest : public HistoryFolder, public ::testing::WithParamInterface<FieldsCase> {};

// Catches a reader that takes a line on one form of name and not on another:
// every line reads alike whatever its name's length.
TEST_P(FieldsTest, ReadsAlikeWhateverTheNameLength)
{
    for (const std::size_t name_length : {0, 2, 15, 16, 31, 32, 40}) {
        const std::string name(name_length, 'n');
        write_file(good_line + "\"" + name + GetParam().after_name + "\r\n" + good_line);
        std::string read;
        const std::vector<GameRecord> records = scan();
        if (records.size() == 3)
            read = listing({records[1]});
        const std::string expected =
            std::string(GetParam().fields).empty() ? "" : name + "|" + GetParam().fields + "\n";
        EXPECT_EQ(read, expected) << "name of " << name_length << " bytes";
        EXPECT_EQ(records.size(), expected.empty() ? 2u : 3u) << "name of " << name_length << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FieldsTest,
    ::testing::Values(
        FieldsCase{"Plain", "\",\"03-14-2001\",4,#FALSE#,985,30", "03-14-2001|4|F|985|30"},
        FieldsCase{"LeadingZeros", "\",\"12-31-1999\",00011,#TRUE#,00985,00030", "12-31-1999|11|T|985|30"},
        FieldsCase{"MinusZero", "\",\"03-14-2001\",1,#FALSE#,-0,5", "03-14-2001|1|F|0|5"},
        FieldsCase{"SixteenBitLowest", "\",\"03-14-2001\",10,#TRUE#,-32768,01000", "03-14-2001|10|T|-32768|1000"},
        FieldsCase{"SixteenBitHighest", "\",\"03-14-2001\",2,#FALSE#,32767,60", "03-14-2001|2|F|32767|60"},
        FieldsCase{"FiveDigitScore", "\",\"03-14-2001\",3,#FALSE#,12345,55", "03-14-2001|3|F|12345|55"},
        FieldsCase{"UndoubledQuoteInName", "\"x\",\"03-14-2001\",4,#FALSE#,985,30", ""},
        FieldsCase{"SixDigitLevel", "\",\"03-14-2001\",000011,#TRUE#,985,30", ""},
        FieldsCase{"SixDigitScore", "\",\"03-14-2001\",4,#TRUE#,000985,30", ""},
        FieldsCase{"SixDigitHintDelay", "\",\"03-14-2001\",4,#TRUE#,985,000030", ""},
        FieldsCase{"ScorePast16BitsBelow", "\",\"03-14-2001\",4,#TRUE#,-32769,30", ""},
        FieldsCase{"ScorePast16BitsAbove", "\",\"03-14-2001\",4,#TRUE#,32768,30", ""},
        FieldsCase{"MinusAlone", "\",\"03-14-2001\",4,#TRUE#,-,30", ""},
        FieldsCase{"TwoMinuses", "\",\"03-14-2001\",4,#TRUE#,--5,30", ""},
        FieldsCase{"MinusAfterDigits", "\",\"03-14-2001\",4,#TRUE#,5-,30", ""},
        FieldsCase{"CommaInHintDelay", "\",\"03-14-2001\",4,#TRUE#,985,3,0", ""},
        FieldsCase{"BlankAfterHintDelay", "\",\"03-14-2001\",4,#TRUE#,985,30 ", ""},
        FieldsCase{"TabAfterHintDelay", "\",\"03-14-2001\",4,#TRUE#,985,30\t", ""},
        FieldsCase{"HintDelayZero", "\",\"03-14-2001\",4,#TRUE#,985,0", ""},
        FieldsCase{"HintDelayHundred", "\",\"03-14-2001\",4,#TRUE#,985,100", ""},
        FieldsCase{"FlagInSmallLetters", "\",\"03-14-2001\",4,#true#,985,30", ""},
        FieldsCase{"FlagWithoutItsLastHash", "\",\"03-14-2001\",4,#FALSE,985,30", ""},
        FieldsCase{"DateInQuotesTooLong", "\",\"03-14-20011\",4,#FALSE#,985,30", ""},
        FieldsCase{"DateWithSlashes", "\",\"03/14/2001\",4,#FALSE#,985,30", ""},
        FieldsCase{"BlankBeforeDate", "\", \"03-14-2001\",4,#FALSE#,985,30", ""},
        FieldsCase{"NoCommaAfterName", "\"\"03-14-2001\",4,#FALSE#,985,30", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HistoryFolder, LinesEndedByLineFeedAloneStillRead)
{
    write_file("\"Ann\",\"03-14-2001\",4,#FALSE#,985,30\n\"Bo\",\"03-14-2001\",2,#TRUE#,-5,1000\n");
    EXPECT_THAT(scan(), ::testing::ElementsAre(IsRecordOf("Ann", 985), IsRecordOf("Bo", -5)));
}

// Catches a reader that drops or mangles lines crossing its read blocks.
TEST_F(HistoryFolder, LargeFileReadsEveryRecordAcrossBlocks)
{
    std::string contents;
    for (int i = 0; i < 60000; ++i)
        contents += format_game_record(record("Player " + std::to_string(i % 977), std::int16_t(i % 3000)));
    contents += format_game_record(record(std::string(3'000'000, 'x'))); // longer than any read block
    contents += format_game_record(record("Last", 7));
    write_file(contents);

    const std::vector<GameRecord> records = scan();
    ASSERT_EQ(records.size(), 60002u);
    for (int i = 0; i < 60000; ++i)
        ASSERT_EQ(records[i].score, i % 3000) << "record " << i;
    EXPECT_EQ(records[60000].name.size(), 3'000'000u);
    EXPECT_THAT(records.back(), IsRecordOf("Last", 7));
}

// ---------------------------------------------------------------- line ends and the start of the file

std::string line_of(const std::string& name, int score)
{
    return bare_line(record(name, std::int16_t(score)));
}

// A record's line made exactly length bytes long by the length of its name.
std::string line_of_length(std::size_t length, char fill, int score)
{
    return line_of(std::string(length - line_of("", score).size(), fill), score);
}

// Every way the file is read: in turn or ahead by a second thread (here even
// a short file), one byte at a time, in blocks of a few bytes, so that every
// line end and every cut falls on the edge of a block, and in the game's own
// blocks.
std::vector<HistoryReading> every_reading()
{
    std::vector<HistoryReading> readings;
    for (const bool ahead : {false, true}) {
        for (const std::size_t read_size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                            HistoryReading{}.read_size}) {
            HistoryReading reading;
            reading.read_size = read_size;
            if (ahead)
                reading.read_ahead_from = 0;
            readings.push_back(reading);
        }
    }
    return readings;
}

std::string describe(const HistoryReading& reading)
{
    return "reading " + std::to_string(reading.read_size) + " bytes at a time" +
           (reading.read_ahead_from == 0 ? ", read ahead" : "");
}

struct FileCase {
    const char* label;
    std::string contents;
    std::vector<GameRecord> records;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.label; }

class FileContentsTest : public HistoryFolder, public ::testing::WithParamInterface<FileCase> {};

// Read one byte at a time, every line end and every byte-order mark falls on
// the edge of a read block, a CR LF split between two of them included.
TEST_P(FileContentsTest, ReadsTheSameRecordsWhateverTheReadBlocks)
{
    write_file(GetParam().contents);
    for (const HistoryReading& reading : every_reading())
        EXPECT_EQ(listing(scan(game_history_file, reading)), listing(GetParam().records)) << describe(reading);
}

const std::string bom = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    Files, FileContentsTest,
    ::testing::Values(
        FileCase{"CrLf", line_of("A", 1) + "\r\n" + line_of("B", 2) + "\r\n", {record("A", 1), record("B", 2)}},
        FileCase{"LoneCrBeforeCrLf", line_of("First", 1) + "\r" + line_of("Second", 2) + "\r\n",
                 {record("First", 1), record("Second", 2)}},
        FileCase{"LoneCrs", line_of("A", 1) + "\r" + line_of("B", 2) + "\r" + line_of("C", 3) + "\r",
                 {record("A", 1), record("B", 2), record("C", 3)}},
        FileCase{"LfThenCr", line_of("A", 1) + "\n\r" + line_of("B", 2) + "\n", {record("A", 1), record("B", 2)}},
        FileCase{"CrCrLf", line_of("A", 1) + "\r\r\n" + line_of("B", 2) + "\n", {record("A", 1), record("B", 2)}},
        FileCase{"EmptyLinesBetween", "\r\n\n" + line_of("A", 1) + "\r\n\r\n\r\r" + line_of("B", 2) + "\r\n",
                 {record("A", 1), record("B", 2)}},
        // A last line without its line end may be a record cut short: "1000"
        // cut to "10" would read as a game that was never played.
        FileCase{"LastLineWithoutItsEnd", line_of("A", 1) + "\r\n" + line_of("B", 1000), {record("A", 1)}},
        FileCase{"LastLineCutInItsLastField",
                 line_of("A", 1) + "\r\n" + bare_line(record("B", 1, 4, false, 1000)).substr(0, 31),
                 {record("A", 1)}},
        FileCase{"OnlyLineWithoutItsEnd", bom + line_of("A", 1), {}},
        FileCase{"LastLineEndedByALoneCr", line_of("A", 1) + "\r\n" + line_of("B", 2) + "\r",
                 {record("A", 1), record("B", 2)}},
        FileCase{"ByteOrderMarkAtTheStart", bom + line_of("A", 1) + "\r\n" + line_of("B", 2) + "\r\n",
                 {record("A", 1), record("B", 2)}},
        FileCase{"ByteOrderMarkBeforeALoneCr", bom + line_of("A", 1) + "\r" + line_of("B", 2) + "\r",
                 {record("A", 1), record("B", 2)}},
        FileCase{"ByteOrderMarkAlone", bom, {}},
        FileCase{"ByteOrderMarkCut", "\xEF\xBB", {}},
        FileCase{"ByteOrderMarkFurtherDownIsNoRecord", line_of("A", 1) + "\r\n" + bom + line_of("B", 2) + "\r\n",
                 {record("A", 1)}},
        FileCase{"NamesThatAreNotUtf8", line_of("Zo\xEB", 1) + "\r\n" + line_of("\xFF\xFE", 2) + "\r\n",
                 {record("Zo\xEB", 1), record("\xFF\xFE", 2)}}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- long lines

// Catches a reader that loses its place around a line it will not hold, or
// that stops holding lines short of its limit.
TEST_F(HistoryFolder, LinesPastTheLongestAreSkippedAndTheRestRead)
{
    constexpr std::size_t longest = 80;
    const std::string at_limit = line_of_length(longest, 'a', 7);
    const std::string past_limit = line_of_length(longest + 1, 'b', 8);
    write_file(line_of("A", 1) + "\r\n" + at_limit + "\r\n" + past_limit + "\r\n" + line_of("B", 2) + "\r" +
               std::string(1000, 'x') + "\r\n" + line_of("C", 3) + "\n" + past_limit + "\r" + line_of("D", 4) +
               "\r\n" + past_limit);

    for (const std::size_t read_ahead_from : {HistoryReading{}.read_ahead_from, std::size_t{0}}) {
        for (const std::size_t read_size : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{1} << 16}) {
            HistoryReading reading;
            reading.read_size = read_size;
            reading.longest_line = longest;
            reading.read_ahead_from = read_ahead_from;
            std::vector<std::string> names;
            for (const GameRecord& r : scan(game_history_file, reading))
                names.push_back(r.name.substr(0, 1) + std::to_string(r.score));
            EXPECT_EQ(names, (std::vector<std::string>{"A1", "a7", "B2", "C3", "D4"}))
                << "reading " << read_size << " bytes at a time" << (read_ahead_from == 0 ? ", read ahead" : "");
        }
    }
}

// Catches a reader that holds a whole line however long it is: a quarter of
// a gigabyte without a line end (a hole in the file, so it costs no disk)
// must read in a few megabytes.
TEST_F(HistoryFolder, HugeLineIsSkippedInBoundedMemory)
{
    constexpr off_t huge = off_t{256} << 20;
    write_file(good_line);
    fs::resize_file(game_history_file, good_line.size() + huge);
    std::ofstream(game_history_file, std::ios::binary | std::ios::app) << "\r\n" << line_of("Bo", 5) << "\r\n";

    std::vector<GameRecord> records;
    {
        const BoundedRun bounded(60, std::size_t{64} << 20);
        records = scan();
    }
    EXPECT_THAT(records, ::testing::ElementsAre(IsRecordOf("Ann", 985), IsRecordOf("Bo", 5)));
}

TEST_F(HistoryFolder, TenMegabyteLineIsSkipped)
{
    write_file(good_line + "\"" + std::string(10'000'000, 'n') + "\",\"03-14-2001\",4,#FALSE#,985,30\r\n" +
               line_of("Bo", 5) + "\r\n");
    EXPECT_THAT(scan(), ::testing::ElementsAre(IsRecordOf("Ann", 985), IsRecordOf("Bo", 5)));
}

// ---------------------------------------------------------------- a record cut off

// Catches a record cut short (a copy of the game killed while writing, or a
// reading that meets an append half done) that reads as a game: "1000" cut
// to "10" is a well-formed hint delay, and the line cut just before its CR
// holds all six fields. Cut after any byte, the record is no game, neither
// before the next append nor after it, for any reader in any way of reading,
// and the next record stands on a line of its own.
TEST_F(HistoryFolder, RecordCutAfterAnyByteNeverReadsAsAGame)
{
    const GameRecord cut = record("Bo \"B\"", -5, 11, true, 1000); // a doubled quote to be cut between
    const MatchingGames cut_games{cut.name, cut.level, cut.time_trial};
    const std::string line = format_game_record(cut);
    const GameRecord next = record("New", 5);

    for (std::size_t kept = 1; kept <= line.size(); ++kept) {
        const std::string tail = line.substr(0, kept);
        // Cut between CR and LF, the line is whole: a lone CR ends a line.
        const bool whole = kept >= line.size() - 1;
        std::vector<GameRecord> expected{record("Ann")};
        std::vector<std::string> names{"Ann"};
        if (whole) {
            expected.push_back(cut);
            names.push_back(cut.name);
        }
        const auto expect_read = [&](const char* when) {
            for (const HistoryReading& reading : every_reading())
                ASSERT_EQ(listing(scan(game_history_file, reading)), listing(expected))
                    << when << ", cut after " << kept << " bytes, " << describe(reading);
            std::vector<std::string> known;
            ASSERT_TRUE(collect_known_player_names(game_history_file, known).ok());
            EXPECT_EQ(known, names) << when << ", cut after " << kept << " bytes";
            EXPECT_EQ(read_score_summary(game_history_file, cut_games).summary.game_count(), whole ? 1 : 0)
                << when << ", cut after " << kept << " bytes";
        };

        write_file(good_line + tail);
        expect_read("before the next append");

        ASSERT_TRUE(append_record_to_file(game_history_file, next).ok());
        expected.push_back(next);
        names.push_back(next.name);
        expect_read("after the next append");
        const std::string file = read_file();
        EXPECT_EQ(file.substr(0, good_line.size() + kept), good_line + tail) << "the cut record is left as it was";
        EXPECT_TRUE(file.ends_with(format_game_record(next))) << file;
        if (whole) {
            EXPECT_EQ(file, good_line + line + format_game_record(next)) << "a whole line gets no more than its LF";
        } else {
            EXPECT_EQ(file, good_line + tail + "#CUT#\r\n" + format_game_record(next))
                << "the cut line closed off, and the record after it written once";
        }
    }
}

// ---------------------------------------------------------------- two writers

// Catches a writer that puts a record out in pieces, or that takes the other
// copy's half-written record for a broken line and adds a stray line end.
TEST_F(HistoryFolder, TwoProcessesAppendingNeverInterleave)
{
    constexpr int per_process = 1500;
    const std::string long_name(300, 'n');
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            bool ok = true;
            for (int i = 0; i < per_process; ++i)
                ok = append_record_to_file(game_history_file, record(long_name + char('A' + child),
                                                                     std::int16_t(i)))
                         .ok() &&
                     ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::vector<GameRecord> records = scan();
    EXPECT_EQ(records.size(), 2u * per_process);
    std::istringstream lines(read_file());
    int line_count = 0;
    for (std::string line; std::getline(lines, line);)
        ++line_count;
    EXPECT_EQ(line_count, 2 * per_process);
}

// ---------------------------------------------------------------- another copy of the game

using namespace std::chrono_literals;

// A record with the hint delay 1000 written in two parts, cut inside its hint
// delay: read as it stands, the first part is a game with a hint delay of 10.
const std::string first_part = "\"Bo\",\"03-14-2001\",4,#FALSE#,985,10";
const std::string last_part = "00\r\n";

// Another copy of the game, in a child process that dies with the test's: it
// takes the file's lock (LOCK_EX as an append does, LOCK_SH as a reading
// does) and writes `written` at the file's end. Then it either stops, as
// kill -STOP stops it, holding the lock until the test ends; or it waits
// `pause`, writes `rest` and ends.
class OtherCopy {
public:
    static constexpr auto stops = std::chrono::milliseconds::zero();

    OtherCopy(int lock, const std::string& written, std::chrono::milliseconds pause = stops,
              const std::string& rest = {})
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = ::open(game_history_file, O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, lock) != 0 ||
                ::write(fd, written.data(), written.size()) != static_cast<ssize_t>(written.size()))
                ::_exit(1);
            if (pause == stops)
                ::raise(SIGSTOP);
            if (::write(ready[1], "", 1) != 1)
                ::_exit(1);
            std::this_thread::sleep_for(pause);
            ::_exit(::write(fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size()) ? 0 : 1);
        }
        ::close(ready[1]);
        if (pause == stops) {
            int status = 0;
            ready_ = ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
        } else {
            char byte = 0;
            ready_ = ::read(ready[0], &byte, 1) == 1;
        }
        ::close(ready[0]);
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;
    ~OtherCopy() { end(); }

    // Ends it at once, which lets go of its lock.
    void end()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    // The lock is held and the first part written.
    bool ready() const { return ready_; }

    // Waits for a copy that pauses to end; whether it wrote everything.
    bool finished()
    {
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

class AppendUnderWayTest : public HistoryFolder, public ::testing::WithParamInterface<bool> {};

// Catches a reading that takes no lock: another copy of the game appending
// at that moment has written only part of its record, and sign-in would
// restore a hint delay of 10 instead of 1000 (or, skipping the part, miss
// the game). The reading waits for the append and sees the record whole.
TEST_P(AppendUnderWayTest, ReadingSeesTheRecordWhole)
{
    write_file(good_line);
    HistoryReading reading;
    if (GetParam())
        reading.read_ahead_from = 0;
    OtherCopy appending(LOCK_EX, first_part, 300ms, last_part);
    ASSERT_TRUE(appending.ready());

    const std::vector<GameRecord> records = scan(game_history_file, reading);

    EXPECT_TRUE(appending.finished());
    EXPECT_EQ(listing(records), listing({record("Ann"), record("Bo", 985, 4, false, 1000)}));
}

INSTANTIATE_TEST_SUITE_P(Readings, AppendUnderWayTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ReadAhead" : "InTurn"; });

// Catches a reading that holds the file's lock while it goes through the
// records: a copy of the game ending a game meanwhile would wait for it, and
// copies that read one after the other would keep every append waiting.
// Whether the lock is free is asked of the lock itself, so a busy machine
// that makes the append slow cannot fail the test.
TEST_F(HistoryFolder, AppendDuringAReadingIsNotHeldUp)
{
    write_file(good_line + good_line);
    constexpr int lock_held = 2;
    int child_status = -1;
    int records = 0;
    scan_game_history(game_history_file, [&](const GameRecordView&) {
        if (records++ != 0)
            return;
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(game_history_file, O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                ::_exit(lock_held);
            ::close(fd);
            ::_exit(append_record_to_file(game_history_file, record("Bo")).ok() ? 0 : 1);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
            child_status = WEXITSTATUS(status);
    });
    EXPECT_NE(child_status, lock_held) << "the reading holds the file's lock while it reads";
    EXPECT_EQ(child_status, 0) << "the append failed";
    EXPECT_EQ(records, 2) << "the reading is of the file as it was when it started";
    EXPECT_EQ(scan().size(), 3u);
}

struct StoppedCopyCase {
    const char* label;
    int lock;                 // the lock the stopped copy holds
    const char* written;      // what it wrote before it stopped
    bool waits;       // whether the work waits the whole history_lock_wait
    void (*work)();   // what the test's copy of the game does, with what must come of it at once
    void (*then)();   // what must come of it once the stopped copy has ended, or nullptr
};

void PrintTo(const StoppedCopyCase& c, std::ostream* out) { *out << c.label; }

class StoppedCopyTest : public HistoryFolder, public ::testing::WithParamInterface<StoppedCopyCase> {};

// Catches a copy of the game that freezes because another copy was stopped
// (kill -STOP) while it held the file's lock, and one that then reads the
// stopped copy's half record as a game. Past history_lock_wait it goes on
// without the lock; a reading does not wait for another reading at all.
TEST_P(StoppedCopyTest, GoesOnWithinTheWait)
{
    write_file(good_line);
    OtherCopy stopped(GetParam().lock, GetParam().written);
    ASSERT_TRUE(stopped.ready());

    // A copy that waits for good never comes back: the alarm ends the test.
    // The bound is far above the wait, as a busy machine may be slow.
    const auto started = std::chrono::steady_clock::now();
    {
        const BoundedRun bounded(60, std::size_t{256} << 20);
        GetParam().work();
    }
    const auto took = std::chrono::steady_clock::now() - started;
    stopped.end();
    if (GetParam().then)
        GetParam().then();

    if (GetParam().waits)
        EXPECT_GE(took, history_lock_wait) << "the lock was not waited for";
}

INSTANTIATE_TEST_SUITE_P(
    Work, StoppedCopyTest,
    ::testing::Values(
        // Sign-in's restore of a returning player reads this way.
        StoppedCopyCase{"Reading", LOCK_EX, first_part.c_str(), true,
                        [] { EXPECT_EQ(listing(scan_records()), listing({record("Ann")})); }, nullptr},
        StoppedCopyCase{"KnownNames", LOCK_EX, first_part.c_str(), true,
                        [] {
                            std::vector<std::string> names;
                            EXPECT_TRUE(collect_known_player_names(game_history_file, names).ok());
                            EXPECT_EQ(names, std::vector<std::string>{"Ann"});
                        },
                        nullptr},
        StoppedCopyCase{"ScoreSummary", LOCK_EX, first_part.c_str(), true,
                        [] {
                            const SummaryReading read = read_score_summary(game_history_file, {"Bo", 4, false});
                            EXPECT_TRUE(read.result.ok());
                            EXPECT_EQ(read.summary.game_count(), 0);
                        },
                        nullptr},
        StoppedCopyCase{"StartUp", LOCK_EX, first_part.c_str(), true,
                        [] {
                            PlatformDoubles doubles;
                            Platform platform = doubles.platform();
                            ProgramState state;
                            prepare_game_history(state, platform);
                            EXPECT_EQ(state.known_player_names, std::vector<std::string>{"Ann"});
                            EXPECT_TRUE(doubles.dialogs.shown.empty());
                        },
                        nullptr},
        StoppedCopyCase{"GameEnd", LOCK_EX, first_part.c_str(), true,
                        [] {
                            PlatformDoubles doubles;
                            Platform platform = doubles.platform();
                            ProgramState state;
                            state.set_defaults();
                            state.player_name = "Cy";
                            append_game_record(state, platform, 700);
                            EXPECT_TRUE(doubles.dialogs.shown.empty());
                        },
                        [] {
                            std::vector<std::string> names;
                            EXPECT_TRUE(collect_known_player_names(game_history_file, names).ok());
                            EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Cy"}));
                        }},
        StoppedCopyCase{"ReadingBesideAStoppedReading", LOCK_SH, "", false,
                        [] { EXPECT_EQ(listing(scan_records()), listing({record("Ann")})); }, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// Catches a reading that takes the lock alone: beside a reading stopped
// while it holds the lock, it would wait it out. Readings share it at once.
TEST_F(HistoryFolder, ReadingTakesTheLockBesideAStoppedReading)
{
    write_file(good_line);
    OtherCopy stopped(LOCK_SH, "");
    ASSERT_TRUE(stopped.ready());
    const int fd = ::open(game_history_file, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the stopped copy holds no lock";
    EXPECT_TRUE(history::lock_within_wait(fd, LOCK_SH));
    ::close(fd);
}

// ---------------------------------------------------------------- the game's end

TEST_F(HistoryFolder, GameEndAppendsTheRecordAndKeepsTheScore)
{
    PlatformDoubles doubles;
    doubles.clock.date = "11-02-2024";
    Platform platform = doubles.platform();
    ProgramState state;
    state.set_defaults();
    state.player_name = "Player One";
    state.current_level = 9;
    state.set_game_kind(GameKind::time_trial);
    state.hint_delay_seconds = ProgramState::no_hint_delay;
    write_file(good_line);

    append_game_record(state, platform, -35);

    EXPECT_EQ(state.last_game_score, -35);
    EXPECT_EQ(state.history_file_name, "droad.txt");
    EXPECT_EQ(read_file(), good_line + "\"Player One\",\"11-02-2024\",9,#TRUE#,-35,1000\r\n");
    EXPECT_TRUE(doubles.dialogs.shown.empty());
}

// Catches a failed save that goes unnoticed, or one that stops the game.
TEST_F(HistoryFolder, GameEndThatCannotWriteTellsThePlayerAndGoesOn)
{
    fs::create_directory(game_history_file); // no file can be opened under this name
    PlatformDoubles doubles;
    Platform platform = doubles.platform();
    ProgramState state;
    state.set_defaults();
    state.player_name = "Ann";

    append_game_record(state, platform, 700);

    EXPECT_EQ(state.last_game_score, 700);
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    const auto& message = doubles.dialogs.shown[0];
    EXPECT_FALSE(message.question);
    EXPECT_EQ(message.icon, MessageIcon::exclamation);
    EXPECT_NE(message.text.find("\"droad.txt\""), std::string::npos) << message.text;
    EXPECT_NE(message.text.find("Is a directory"), std::string::npos) << message.text;
}

// ---------------------------------------------------------------- a disk that fills up

// A write that has room for only so many bytes, over all its calls, and then
// fails as a full disk does.
class DiskWithRoomFor {
public:
    explicit DiskWithRoomFor(std::size_t room) : room_(room) {}
    long operator()(int fd, const char* data, std::size_t size)
    {
        if (room_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const long taken = write_to_file(fd, data, std::min(size, room_));
        if (taken > 0)
            room_ -= static_cast<std::size_t>(taken);
        return taken;
    }

private:
    std::size_t room_;
};

TEST_F(HistoryFolder, FullDiskIsReportedWithItsReason)
{
    const HistoryResult result = append_record_to_file(game_history_file, record("Ann"), DiskWithRoomFor(0));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find("\"droad.txt\""), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("No space left on device"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("was not saved"), std::string::npos) << result.error;
}

struct FullDiskCase {
    const char* label;
    std::string before;
    GameRecord record;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.label; }

class FullDiskTest : public HistoryFolder, public ::testing::WithParamInterface<FullDiskCase> {};

// Catches a cut record left in the file: the next append would finish its
// line, and the cut record would read as a game with wrong values (a hint
// delay of 1000 as 10, 50 as 5) or count although it was reported unsaved.
TEST_P(FullDiskTest, AppendCutAtAnyByteLeavesTheFileAsItWas)
{
    write_file(GetParam().before);
    const std::string before_listing = listing(scan());
    const std::string next_listing = listing({record("Next", 7)});
    // What the append adds: the record, and what closes off a cut line before it.
    ASSERT_TRUE(append_record_to_file(game_history_file, GetParam().record).ok());
    const std::size_t bytes = read_file().size() - GetParam().before.size();

    for (std::size_t room = 0; room < bytes; ++room) {
        write_file(GetParam().before);
        EXPECT_FALSE(append_record_to_file(game_history_file, GetParam().record, DiskWithRoomFor(room)).ok());
        ASSERT_EQ(read_file(), GetParam().before) << "disk full after " << room << " bytes";

        ASSERT_TRUE(append_record_to_file(game_history_file, record("Next", 7)).ok());
        ASSERT_EQ(listing(scan()), before_listing + next_listing) << "disk full after " << room << " bytes";
    }

    write_file(GetParam().before);
    ASSERT_TRUE(append_record_to_file(game_history_file, GetParam().record, DiskWithRoomFor(bytes)).ok());
    EXPECT_EQ(listing(scan()), before_listing + listing({GetParam().record}));
}

const std::string cut_line = "\"Cy\",\"03-14-2001\",4,#FA";

INSTANTIATE_TEST_SUITE_P(
    Files, FullDiskTest,
    ::testing::Values(FullDiskCase{"NoHintDelay", good_line, record("Bo", 5, 4, false, 1000)},
                      FullDiskCase{"HintDelayFifty", good_line, record("Bo", -32768, 11, true, 50)},
                      FullDiskCase{"EmptyFile", "", record("Bo", 5, 4, false, 1000)},
                      FullDiskCase{"AfterALineLeftWithoutItsEnd", good_line + cut_line,
                                   record("Bo", 5, 4, false, 1000)}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- a part record in front of the append

// Five games already in the file, and the record appended after them.
std::string five_games()
{
    std::string contents;
    for (int score = 1; score <= 5; ++score)
        contents += format_game_record(record("Ann", std::int16_t(score)));
    return contents;
}

std::vector<GameRecord> five_games_and(const std::vector<GameRecord>& more)
{
    std::vector<GameRecord> records;
    for (int score = 1; score <= 5; ++score)
        records.push_back(record("Ann", std::int16_t(score)));
    records.insert(records.end(), more.begin(), more.end());
    return records;
}

const GameRecord appended = record("Cy", 700, 2, true, 5);

// Puts bytes at the file's end as another copy of the game does that writes
// without the lock.
void append_bytes(const std::string& bytes)
{
    const int fd = ::open(game_history_file, O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// The records of the file read one line at a time by parse_game_record, the
// reading that the quick reader must agree with.
std::vector<GameRecord> parse_line_by_line(const std::string& contents)
{
    std::vector<GameRecord> records;
    std::string scratch;
    std::size_t start = 0;
    for (std::size_t end; (end = contents.find_first_of("\r\n", start)) != std::string::npos;) {
        GameRecordView view;
        if (parse_game_record(std::string_view(contents).substr(start, end - start), view, scratch))
            records.push_back(owned(view));
        start = end + 1;
        if (contents[end] == '\r' && start < contents.size() && contents[start] == '\n')
            ++start;
    }
    return records;
}

// The append's writes, with another copy's part record put at the file's end
// before the first of them (once the append has looked at the last byte), as
// by a copy that went on without the lock and was killed inside its write;
// then the writes go to later, or to every_time's part record again each.
class PartRecordInFront {
public:
    explicit PartRecordInFront(std::string part, HistoryWrite later = write_to_file, bool every_time = false)
        : part_(std::move(part)), later_(std::move(later)), every_time_(every_time)
    {
    }
    long operator()(int fd, const char* data, std::size_t size)
    {
        ++*writes_;
        if (*writes_ > 1 && !every_time_)
            return later_(fd, data, size);
        append_bytes(part_);
        return write_to_file(fd, data, size);
    }
    int writes() const { return *writes_; }

private:
    std::string part_;
    HistoryWrite later_;
    bool every_time_;
    std::shared_ptr<int> writes_ = std::make_shared<int>(0);
};

struct PartCase {
    const char* label;
    GameRecord other; // the record of the copy that was killed
};

void PrintTo(const PartCase& c, std::ostream* out) { *out << c.label; }

class PartInFrontTest : public HistoryFolder, public ::testing::WithParamInterface<PartCase> {};

// Catches an append that reports success while its record stands glued behind
// another copy's part record, on a line that never reads (5 of 6 games read
// back); and one that lets the glued line read as a game, as it does when the
// part ends at the name's closing quote or inside a doubled quote (the
// record's opening quote then reads as a quote in the name, and the line as a
// game of "Bo""Cy"). Cut after any byte, the record reads once, the same for
// every way of reading and for the line by line reading.
TEST_P(PartInFrontTest, RecordReadsOnceWhereverThePartEnds)
{
    const GameRecord& other = GetParam().other;
    const std::string other_line = format_game_record(other);
    for (std::size_t kept = 1; kept < other_line.size(); ++kept) {
        const std::string part = other_line.substr(0, kept);
        // Cut between its CR and LF, the other record is whole: a lone CR ends a line.
        const bool whole = kept == other_line.size() - 1;
        write_file(five_games());

        ASSERT_TRUE(append_record_to_file(game_history_file, appended, PartRecordInFront(part)).ok());

        const std::vector<GameRecord> expected =
            whole ? five_games_and({other, appended}) : five_games_and({appended});
        for (const HistoryReading& reading : every_reading())
            ASSERT_EQ(listing(scan(game_history_file, reading)), listing(expected))
                << "cut after " << kept << " bytes, " << describe(reading);
        const std::string file = read_file();
        EXPECT_EQ(listing(parse_line_by_line(file)), listing(expected)) << "cut after " << kept << " bytes";
        std::vector<std::string> names;
        ASSERT_TRUE(collect_known_player_names(game_history_file, names).ok());
        const std::vector<std::string> expected_names =
            whole ? std::vector<std::string>{"Ann", other.name, "Cy"} : std::vector<std::string>{"Ann", "Cy"};
        EXPECT_EQ(names, expected_names) << "cut after " << kept << " bytes";
        // The glued line keeps its bytes, but for the CR that would make it whole.
        EXPECT_EQ(file, whole ? five_games() + part + format_game_record(appended)
                              : five_games() + part + bare_line(appended) + "#\n" + format_game_record(appended))
            << "cut after " << kept << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PartInFrontTest,
    ::testing::Values(PartCase{"ShortName", record("Bo")},
                      PartCase{"DoubledQuoteInTheName", record("Bo \"B\"", -5, 11, true, 1000)},
                      // Past what the quick reader takes.
                      PartCase{"LongName", record(std::string(40, 'b'), 32767, 1, false, 60)}),
    [](const auto& info) { return std::string(info.param.label); });

// Catches a second write whose failure is reported as success, or that leaves
// a part of the record behind: the disk fills up on the write that follows
// the glued one.
TEST_F(HistoryFolder, FullDiskOnTheSecondWriteIsReportedAndLeavesNoGame)
{
    const std::string part = "\"Bo\"";
    const std::string glued = five_games() + part + bare_line(appended) + "#\n";
    for (std::size_t room = 0; room < format_game_record(appended).size(); ++room) {
        write_file(five_games());
        const HistoryResult result =
            append_record_to_file(game_history_file, appended, PartRecordInFront(part, DiskWithRoomFor(room)));
        ASSERT_FALSE(result.ok()) << "disk full after " << room << " bytes";
        EXPECT_NE(result.error.find("No space left on device"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("was not saved"), std::string::npos) << result.error;
        ASSERT_EQ(read_file(), glued) << "disk full after " << room << " bytes";

        ASSERT_TRUE(append_record_to_file(game_history_file, record("Next", 7)).ok());
        ASSERT_EQ(listing(scan()), listing(five_games_and({record("Next", 7)})))
            << "disk full after " << room << " bytes";
    }
}

// Catches an append that goes on without end while other writers keep
// putting part records in front of its record: it gives up after a few
// writes and says the game was not saved, and no glued line reads as a game.
TEST_F(HistoryFolder, PartRecordInFrontOfEveryWriteEndsTheAppend)
{
    write_file(five_games());
    const PartRecordInFront parts("\"Bo\"", write_to_file, true);

    const HistoryResult result = append_record_to_file(game_history_file, appended, parts);

    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("\"droad.txt\" could not be written"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("was not saved"), std::string::npos) << result.error;
    EXPECT_GE(parts.writes(), 2);
    EXPECT_LE(parts.writes(), 5);
    EXPECT_EQ(listing(scan()), listing(five_games_and({})));
    EXPECT_EQ(listing(parse_line_by_line(read_file())), listing(five_games_and({})));
}

// The append's first write taken only up to `first` bytes, as a disk that is
// nearly full takes it; then, before the rest is written, another copy that
// writes without the lock puts `between` at the file's end.
class AnotherWriterBetweenPieces {
public:
    AnotherWriterBetweenPieces(std::size_t first, std::string between)
        : first_(first), between_(std::move(between))
    {
    }
    long operator()(int fd, const char* data, std::size_t size)
    {
        if (++writes_ == 1)
            return write_to_file(fd, data, std::min(size, first_));
        if (writes_ == 2)
            append_bytes(between_);
        return write_to_file(fd, data, size);
    }

private:
    std::size_t first_;
    std::string between_;
    int writes_ = 0;
};

// Catches an append that takes its record for whole when another writer's
// line landed inside it, between its two pieces: the record then reads
// nowhere, or, cut before its CR and ended by the other's line end, reads
// twice. Cut after any byte, it is written again and reads once.
TEST_F(HistoryFolder, RecordWrittenInTwoPiecesWithALineBetweenReadsOnce)
{
    const std::string line = format_game_record(appended);
    const std::string between = "\r\n" + format_game_record(record("Bo"));
    for (std::size_t first = 1; first < line.size(); ++first) {
        // The line's two pieces, each ended by '#' (the second in place of
        // its CR) so that neither, with what another writer puts after it,
        // reads as a game.
        std::string spoiled = line;
        spoiled[first - 1] = '#';
        spoiled[line.size() - 2] = '#';
        write_file(five_games());
        ASSERT_TRUE(append_record_to_file(game_history_file, appended, AnotherWriterBetweenPieces(first, between))
                        .ok());
        for (const HistoryReading& reading : every_reading())
            ASSERT_EQ(listing(scan(game_history_file, reading)), listing(five_games_and({record("Bo"), appended})))
                << "cut after " << first << " bytes, " << describe(reading);
        EXPECT_EQ(read_file(), five_games() + spoiled.substr(0, first) + between + spoiled.substr(first) + line)
            << "cut after " << first << " bytes";
    }
}

// A file we may write but not read: its last byte cannot be looked at, so an
// append neither closes a cut line nor sees a part record in front of its
// own; it still writes the record, once.
TEST_F(HistoryFolder, FileThatMayOnlyBeWrittenTakesTheRecordOnce)
{
    write_file(five_games());
    fs::permissions(game_history_file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_exec);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As root every file may be read; the append runs as nobody.
        const bool dropped = ::getuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        const bool unreadable = ::open(game_history_file, O_RDONLY) < 0 && errno == EACCES;
        ::_exit(!dropped || !unreadable ? 2 : append_record_to_file(game_history_file, appended).ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "the file could still be read";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fs::permissions(game_history_file, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(read_file(), five_games() + format_game_record(appended));
}

// A copy of the game in a child process that dies with the test's, appending
// a record through the given write; it ends with 0 when the append reports
// success.
pid_t append_in_another_copy(const GameRecord& r, const HistoryWrite& write)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::_exit(append_record_to_file(game_history_file, r, write).ok() ? 0 : 1);
    }
    return pid;
}

class StoppedHolderTest : public HistoryFolder, public ::testing::WithParamInterface<std::size_t> {};

// The fault as it comes about between copies of the game, each in a process
// of its own: the first takes the lock, looks at the last byte and is stopped
// (kill -STOP) before it writes; the second waits the lock out, goes on
// without it and is killed (kill -KILL) inside its write, leaving the first
// bytes of its record; the first goes on (kill -CONT) and reports success.
// Catches its record lost behind the part, or read more than once.
TEST_P(StoppedHolderTest, EveryAcknowledgedRecordReadsOnce)
{
    write_file(five_games());
    const std::size_t kept = GetParam();
    const pid_t holder = append_in_another_copy(appended, [stopped = false](int fd, const char* data,
                                                                            std::size_t size) mutable {
        if (!stopped) {
            stopped = true;
            ::raise(SIGSTOP);
        }
        return write_to_file(fd, data, size);
    });
    ASSERT_GT(holder, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(status));

    const auto started = std::chrono::steady_clock::now();
    const pid_t killed = append_in_another_copy(record("Bo"), [kept](int fd, const char* data, std::size_t size) {
        write_to_file(fd, data, std::min(kept, size));
        ::raise(SIGKILL);
        return -1L;
    });
    ASSERT_GT(killed, 0);
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_GE(std::chrono::steady_clock::now() - started, history_lock_wait) << "the lock was not held";
    ASSERT_EQ(read_file(), five_games() + format_game_record(record("Bo")).substr(0, kept));

    ::kill(holder, SIGCONT);
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the append reported a failure";

    EXPECT_EQ(listing(scan()), listing(five_games_and({appended})));
    std::vector<std::string> names;
    ASSERT_TRUE(collect_known_player_names(game_history_file, names).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Cy"}));
}

// Cut in the date, and at the name's closing quote, where the glued line
// would read as a game of "Bo""Cy".
INSTANTIATE_TEST_SUITE_P(Cuts, StoppedHolderTest, ::testing::Values(std::size_t{10}, std::size_t{4}),
                         [](const auto& info) { return "After" + std::to_string(info.param) + "Bytes"; });

TEST_F(HistoryFolder, NoMessageWhenAllWentWell)
{
    PlatformDoubles doubles;
    Platform platform = doubles.platform();
    report_history_problem(platform, HistoryResult{});
    EXPECT_TRUE(doubles.dialogs.shown.empty());
}

// ---------------------------------------------------------------- start-up

TEST_F(HistoryFolder, FirstRunCreatesAnEmptyFileAndKnowsNoNames)
{
    PlatformDoubles doubles;
    Platform platform = doubles.platform();
    ProgramState state;
    state.known_player_names = {"stale"};

    prepare_game_history(state, platform);

    EXPECT_EQ(state.history_file_name, "droad.txt");
    ASSERT_TRUE(fs::exists(game_history_file));
    EXPECT_EQ(fs::file_size(game_history_file), 0u);
    EXPECT_EQ(state.known_player_count(), 0u);
    EXPECT_TRUE(doubles.dialogs.shown.empty());
}

TEST_F(HistoryFolder, StartUpKeepsAnExistingFileAsItIs)
{
    write_file(good_line + "\"Bo\",\"03-14-2001\",4,#FA");
    PlatformDoubles doubles;
    Platform platform = doubles.platform();
    ProgramState state;

    prepare_game_history(state, platform);

    EXPECT_EQ(read_file(), good_line + "\"Bo\",\"03-14-2001\",4,#FA");
    EXPECT_EQ(state.known_player_names, std::vector<std::string>{"Ann"});
}

// Catches a start-up that stops, or nags twice, when the file cannot be opened.
TEST_F(HistoryFolder, StartUpThatCannotOpenTheFileSaysSoOnceAndGoesOn)
{
    fs::create_directory(game_history_file);
    PlatformDoubles doubles;
    Platform platform = doubles.platform();
    ProgramState state;

    prepare_game_history(state, platform);

    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_EQ(doubles.dialogs.shown[0].icon, MessageIcon::exclamation);
    EXPECT_NE(doubles.dialogs.shown[0].text.find("droad.txt"), std::string::npos);
    EXPECT_EQ(state.known_player_count(), 0u);
}

// ---------------------------------------------------------------- not a regular file

struct NotAFile {
    const char* label;
    void (*make)(); // puts the thing in place of droad.txt
    const char* reason;
};

void make_named_pipe() { ASSERT_EQ(::mkfifo(game_history_file, 0666), 0); }
void link_to_dev_zero() { fs::create_symlink("/dev/zero", game_history_file); }
void link_to_dev_urandom() { fs::create_symlink("/dev/urandom", game_history_file); }
void link_to_dev_null() { fs::create_symlink("/dev/null", game_history_file); }
void link_to_dev_full() { fs::create_symlink("/dev/full", game_history_file); }

void PrintTo(const NotAFile& c, std::ostream* out) { *out << c.label; }

class NotAFileTest : public HistoryFolder, public ::testing::WithParamInterface<NotAFile> {
protected:
    void SetUp() override
    {
        HistoryFolder::SetUp();
        GetParam().make();
    }

    void expect_reported(const std::string& text, const std::string& consequence) const
    {
        EXPECT_NE(text.find("\"droad.txt\""), std::string::npos) << text;
        EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
        EXPECT_NE(text.find(consequence), std::string::npos) << text;
    }
};

// Catches a start-up that hangs on a pipe with no window up, or reads a
// device until memory runs out or forever.
TEST_P(NotAFileTest, StartUpSaysSoOnceAndGoesOn)
{
    PlatformDoubles doubles;
    Platform platform = doubles.platform();
    ProgramState state;
    {
        const BoundedRun bounded(10, std::size_t{256} << 20);
        prepare_game_history(state, platform);
    }
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    EXPECT_EQ(doubles.dialogs.shown[0].title, "Game History");
    EXPECT_EQ(doubles.dialogs.shown[0].icon, MessageIcon::exclamation);
    expect_reported(doubles.dialogs.shown[0].text, "Games you finish will not be saved");
    EXPECT_EQ(state.known_player_count(), 0u);
}

// Catches a game end that writes into a device (where /dev/null swallows the
// record) and tells the player nothing.
TEST_P(NotAFileTest, GameEndSaysTheGameWasNotSaved)
{
    PlatformDoubles doubles;
    Platform platform = doubles.platform();
    ProgramState state;
    state.set_defaults();
    state.player_name = "Ann";
    {
        const BoundedRun bounded(10, std::size_t{256} << 20);
        append_game_record(state, platform, 700);
    }
    EXPECT_EQ(state.last_game_score, 700);
    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    expect_reported(doubles.dialogs.shown[0].text, "was not saved");
}

TEST_P(NotAFileTest, ReadersRefuseIt)
{
    int records = 0;
    std::vector<std::string> names{"left over"};
    HistoryResult scanned;
    HistoryResult collected;
    {
        const BoundedRun bounded(10, std::size_t{256} << 20);
        scanned = scan_game_history(game_history_file, [&](const GameRecordView&) { ++records; });
        collected = collect_known_player_names(game_history_file, names);
    }
    EXPECT_EQ(records, 0);
    EXPECT_TRUE(names.empty());
    expect_reported(scanned.error, "could not be opened for reading");
    expect_reported(collected.error, "could not be opened for reading");
}

INSTANTIATE_TEST_SUITE_P(Paths, NotAFileTest,
                         ::testing::Values(NotAFile{"NamedPipe", make_named_pipe, "Is a named pipe"},
                                           NotAFile{"LinkToDevZero", link_to_dev_zero, "Is a device"},
                                           NotAFile{"LinkToDevUrandom", link_to_dev_urandom, "Is a device"},
                                           NotAFile{"LinkToDevNull", link_to_dev_null, "Is a device"},
                                           NotAFile{"LinkToDevFull", link_to_dev_full, "Is a device"}),
                         [](const auto& info) { return std::string(info.param.label); });

struct NamesCase {
    const char* label;
    std::vector<std::string> record_names;
    std::vector<std::string> known;
};

class KnownNamesTest : public HistoryFolder, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(KnownNamesTest, DistinctNamesInOrderOfFirstAppearance)
{
    std::string contents;
    for (const std::string& name : GetParam().record_names)
        contents += format_game_record(record(name));
    write_file(contents);

    std::vector<std::string> names{"left over"};
    ASSERT_TRUE(collect_known_player_names(game_history_file, names).ok());
    EXPECT_EQ(names, GetParam().known);
}

std::vector<std::string> six_hundred_by_three()
{
    std::vector<std::string> names;
    for (int i = 0; i < 600; ++i)
        names.push_back(i % 7 == 0 ? "Cy" : (i % 2 ? "Ann" : "Bo"));
    return names;
}

// Names of every length from 0 to 40 bytes, twice over; names that share
// all but their last byte or their length.
std::vector<std::string> names_of_every_length(int times)
{
    std::vector<std::string> names;
    for (int round = 0; round < times; ++round)
        for (std::size_t length = 0; length <= 40; ++length)
            names.push_back(std::string(length, 'a'));
    for (int round = 0; round < times; ++round)
        for (std::size_t length = 1; length <= 40; ++length)
            names.push_back(std::string(length - 1, 'a') + 'b');
    return names;
}

std::vector<std::string> many_players(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("Player " + std::to_string(i));
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Files, KnownNamesTest,
    ::testing::Values(
        NamesCase{"EmptyFile", {}, {}},
        NamesCase{"TenRecordsOfOneName", std::vector<std::string>(10, "Ann"), {"Ann"}},
        NamesCase{"CollectedAtTheFirstRecord", {"Bo", "Ann", "Bo", "Cy", "Ann"}, {"Bo", "Ann", "Cy"}},
        NamesCase{"MaxAndMaxAreTwoPlayers", {"Max", "max", "Max"}, {"Max", "max"}},
        NamesCase{"BlanksCount", {"Ann", " Ann", "Ann "}, {"Ann", " Ann", "Ann "}},
        NamesCase{"ComposedAndDecomposedAccentsDiffer", {"Zo\xc3\xab", "Zoe\xcc\x88"}, {"Zo\xc3\xab", "Zoe\xcc\x88"}},
        NamesCase{"SixHundredRecordsByThree", six_hundred_by_three(), {"Cy", "Ann", "Bo"}},
        // The old table held 501 names; every player is kept now.
        NamesCase{"MoreThan501Players", many_players(700), many_players(700)},
        NamesCase{"NamesOfEveryLength", names_of_every_length(2), names_of_every_length(1)}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
