// The score summary reads the whole history file each time it opens. With a
// million games in it, 100,000 of them the player's at this level and way to
// play, the summary's numbers must still come in well under a second, in a
// memory that does not grow with the file.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scores/matching_games.h"
#include "shell/game_history.h"

namespace {

const std::string& history_with_100000_matching_games()
{
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / "digitroad-summary-bench.txt").string();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 1'000'000; ++i) {
            // Every tenth record is Player One's Ten Problem game at level 4.
            const bool match = i % 10 == 0;
            const GameRecord record{match ? "Player One" : "Player " + std::to_string(i % 97),
                                    "03-14-2001",
                                    std::int16_t(match ? 4 : 1 + i % 11),
                                    match ? false : i % 3 == 0,
                                    std::int16_t(i % 2000 - 500),
                                    30};
            out << format_game_record(record);
        }
        return file;
    }();
    return path;
}

long peak_memory_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void summary_of_a_million_records(benchmark::State& state)
{
    const std::string& path = history_with_100000_matching_games();
    const MatchingGames which{"Player One", 4, false};
    const long memory_before = peak_memory_kib();
    std::int64_t matched = 0;
    for (auto _ : state) {
        const SummaryReading reading = read_score_summary(path, which);
        matched = reading.summary.game_count();
        benchmark::DoNotOptimize(reading.summary.last_ten_average());
    }
    state.counters["matching_games"] = double(matched);
    state.counters["peak_growth_KiB"] = double(peak_memory_kib() - memory_before);
    state.SetBytesProcessed(state.iterations() *
                            std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(summary_of_a_million_records)->Unit(benchmark::kMillisecond);

} // namespace
