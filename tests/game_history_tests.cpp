#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "doubles/platform_doubles.h"
#include "shell/game_history.h"
#include "shell/program_state.h"

namespace fs = std::filesystem;

namespace {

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
    static std::vector<GameRecord> scan(const std::string& path = game_history_file)
    {
        std::vector<GameRecord> records;
        const HistoryResult result = scan_game_history(path, [&](const GameRecordView& r) {
            records.push_back({std::string(r.name), std::string(r.date), r.level, r.time_trial, r.score,
                               r.hint_delay});
        });
        EXPECT_TRUE(result.ok()) << result.error;
        return records;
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

// ---------------------------------------------------------------- broken last line

struct BrokenEnd {
    const char* label;
    const char* tail;           // what the crashed writer left at the end
    const char* expected_join;  // what the next append puts before its record
    std::size_t records_after;  // records read after the next append
};

class BrokenEndTest : public HistoryFolder, public ::testing::WithParamInterface<BrokenEnd> {};

// Catches a writer that glues its record onto a line left without its end.
TEST_P(BrokenEndTest, NextRecordStartsOnALineOfItsOwn)
{
    write_file(good_line + GetParam().tail);
    ASSERT_TRUE(append_record_to_file(game_history_file, record("New", 5)).ok());

    EXPECT_EQ(read_file(), good_line + GetParam().tail + GetParam().expected_join +
                               format_game_record(record("New", 5)));
    const std::vector<GameRecord> records = scan();
    ASSERT_EQ(records.size(), GetParam().records_after);
    EXPECT_THAT(records.front(), IsRecordOf("Ann", 985));
    EXPECT_THAT(records.back(), IsRecordOf("New", 5));
}

INSTANTIATE_TEST_SUITE_P(
    Tails, BrokenEndTest,
    ::testing::Values(BrokenEnd{"CutInsideARecord", "\"Bo\",\"03-14-2001\",4,#FA", "\r\n", 2},
                      BrokenEnd{"CutBeforeTheLineEnd", "\"Bo\",\"03-14-2001\",4,#FALSE#,985,30", "\r\n", 3},
                      BrokenEnd{"CutBetweenCrAndLf", "\"Bo\",\"03-14-2001\",4,#FALSE#,985,30\r", "\n", 3},
                      BrokenEnd{"WholeLine", "", "", 2}),
    [](const auto& info) { return std::string(info.param.label); });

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

TEST_F(HistoryFolder, FullDiskIsReportedWithItsReason)
{
    const HistoryResult result = append_record_to_file("/dev/full", record("Ann"));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find("/dev/full"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("No space left on device"), std::string::npos) << result.error;
}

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
        NamesCase{"MoreThan501Players", many_players(700), many_players(700)}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
