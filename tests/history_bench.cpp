// Reading a long game history: the start-up, sign-in and score summary each
// scan the whole file, so it must stay quick however many games were played.
// Each reading is measured beside the plainest reading there is, a memchr
// count of the file's lines, taken in the same iterations, so the ratio
// (vs_line_count) can be read off one run whatever the machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "shell/game_history.h"

namespace {

// Written once per run into the temporary folder and removed at exit.
class MillionGameHistory {
public:
    MillionGameHistory()
        : path_((std::filesystem::temp_directory_path() /
                 ("digitroad-history-bench-" + std::to_string(::getpid()) + ".txt"))
                    .string())
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 1'000'000; ++i) {
            const GameRecord record{"Player " + std::to_string(i % 250), "03-14-2001",
                                    std::int16_t(1 + i % 11),           i % 3 == 0,
                                    std::int16_t(i % 2000 - 500),       std::int16_t(5 * (1 + i % 12))};
            out << format_game_record(record);
        }
    }
    ~MillionGameHistory() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& history_of_a_million_games()
{
    static const MillionGameHistory history;
    return history.path();
}

// The yardstick: the file read in blocks of the history reader's size, and
// its line feeds counted with memchr.
long long count_lines_with_memchr(const std::string& path)
{
    const std::size_t block = HistoryReading{}.read_size;
    const auto buffer = std::make_unique_for_overwrite<char[]>(block);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    long long lines = 0;
    for (ssize_t got; (got = ::read(fd, buffer.get(), block)) > 0;) {
        const char* p = buffer.get();
        const char* const end = p + got;
        while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            ++lines;
            p = static_cast<const char*>(found) + 1;
        }
    }
    ::close(fd);
    return lines;
}

// Runs reading once per iteration, timed by the benchmark, and the line count
// once beside it, outside the benchmark's timing, and reports both rates.
template <typename Reading>
void measure_beside_line_count(benchmark::State& state, const std::string& path, Reading&& reading)
{
    using Clock = std::chrono::steady_clock;
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    Clock::duration reading_time{};
    Clock::duration counting_time{};
    for (auto _ : state) {
        const auto started = Clock::now();
        reading();
        const auto read = Clock::now();
        state.PauseTiming();
        const auto count_started = Clock::now();
        benchmark::DoNotOptimize(count_lines_with_memchr(path));
        counting_time += Clock::now() - count_started;
        state.ResumeTiming();
        reading_time += read - started;
    }
    const double megabytes = double(bytes) * double(state.iterations()) / 1e6;
    const double line_count_rate = megabytes / std::chrono::duration<double>(counting_time).count();
    const double reading_rate = megabytes / std::chrono::duration<double>(reading_time).count();
    state.counters["line_count_MB/s"] = line_count_rate;
    state.counters["MB/s"] = reading_rate;
    state.counters["vs_line_count"] = reading_rate / line_count_rate;
    state.SetBytesProcessed(state.iterations() * bytes);
}

void count_lines_of_a_million_records(benchmark::State& state)
{
    const std::string& path = history_of_a_million_games();
    for (auto _ : state)
        benchmark::DoNotOptimize(count_lines_with_memchr(path));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(count_lines_of_a_million_records)->Unit(benchmark::kMillisecond);

void scan_a_million_records(benchmark::State& state)
{
    const std::string& path = history_of_a_million_games();
    measure_beside_line_count(state, path, [&] {
        long long total = 0;
        scan_game_history(path, [&](const GameRecordView& record) { total += record.score; });
        benchmark::DoNotOptimize(total);
    });
}
BENCHMARK(scan_a_million_records)->Unit(benchmark::kMillisecond);

void collect_names_of_a_million_records(benchmark::State& state)
{
    const std::string& path = history_of_a_million_games();
    std::vector<std::string> names;
    measure_beside_line_count(state, path, [&] {
        collect_known_player_names(path, names);
        benchmark::DoNotOptimize(names.data());
    });
}
BENCHMARK(collect_names_of_a_million_records)->Unit(benchmark::kMillisecond);

} // namespace
