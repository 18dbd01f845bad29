// Reading a long game history: the start-up, sign-in and score summary each
// scan the whole file, so it must stay quick however many games were played.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

void scan_a_million_records(benchmark::State& state)
{
    const std::string& path = history_of_a_million_games();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        long long total = 0;
        scan_game_history(path, [&](const GameRecordView& record) { total += record.score; });
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(scan_a_million_records)->Unit(benchmark::kMillisecond);

void collect_names_of_a_million_records(benchmark::State& state)
{
    const std::string& path = history_of_a_million_games();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    std::vector<std::string> names;
    for (auto _ : state) {
        collect_known_player_names(path, names);
        benchmark::DoNotOptimize(names.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(collect_names_of_a_million_records)->Unit(benchmark::kMillisecond);

} // namespace
