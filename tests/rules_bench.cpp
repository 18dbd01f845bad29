#include <benchmark/benchmark.h>

#include "games/four_plate_problem.h"
#include "games/match_test.h"
#include "games/plate_problems.h"
#include "games/rearrange_problem.h"
#include "seeded_random.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

using namespace test_support;

// Runs a match test over all 8,010 ordered pairs of two different plate numbers.
template <typename MatchTest>
void over_all_ordered_pairs(benchmark::State& state, MatchTest match_test)
{
    for (auto _ : state) {
        int matching = 0;
        for (int first = 10; first <= 99; ++first)
            for (int second = 10; second <= 99; ++second)
                if (first != second)
                    matching += match_test(first, second).any_match;
        benchmark::DoNotOptimize(matching);
    }
    state.SetItemsProcessed(state.iterations() * 8010);
}

void all_ordered_pairs(benchmark::State& state)
{
    over_all_ordered_pairs(state, find_matches);
}
BENCHMARK(all_ordered_pairs);

void all_ordered_pairs_counted(benchmark::State& state)
{
    over_all_ordered_pairs(state, count_matches);
}
BENCHMARK(all_ordered_pairs_counted);

void one_plate_problem(benchmark::State& state)
{
    SeededRandom random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(make_one_plate_problem(random));
}
BENCHMARK(one_plate_problem);

void four_plate_problem(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    SeededRandom random(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(make_four_plate_problem(random, level));
}
BENCHMARK(four_plate_problem)->DenseRange(2, 7);

void rearrange_problem(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    SeededRandom random(3);
    for (auto _ : state) {
        const bool no_solution = draw_rearrange_no_solution(random, level);
        benchmark::DoNotOptimize(make_rearrange_problem(random, level, no_solution));
    }
}
BENCHMARK(rearrange_problem)->DenseRange(8, 11);

// Poses one problem of the level (1 to 11) the way its screen does.
void pose_problem(RandomSource& random, int level)
{
    if (level == 1) {
        benchmark::DoNotOptimize(make_one_plate_problem(random));
    } else if (level <= 7) {
        benchmark::DoNotOptimize(make_four_plate_problem(random, level));
    } else {
        const bool no_solution = draw_rearrange_no_solution(random, level);
        benchmark::DoNotOptimize(make_rearrange_problem(random, level, no_solution));
    }
}

double microseconds_to_pose(RandomSource& random, int level)
{
    const auto start = std::chrono::steady_clock::now();
    pose_problem(random, level);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

// A click on the start button waits for the slowest problem, not the mean one,
// so every problem of a long seeded run is timed alone. The machine is shared
// and a pause of the process would pass for a slow problem, so the run is
// posed several times over and each problem keeps its fastest time; a pause
// would have to strike the same problem in every pass. max_single_us is the
// slowest single timing as it came, pauses included.
void slowest_problem(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    constexpr int problems = 200'000;
    constexpr int passes = 3;
    std::vector<double> fastest(problems);
    double slowest_single = 0.0;
    for (auto _ : state) {
        std::fill(fastest.begin(), fastest.end(), std::numeric_limits<double>::infinity());
        for (int pass = 0; pass < passes; ++pass) {
            SeededRandom random(1000 + level);
            for (double& us : fastest) {
                const double single = microseconds_to_pose(random, level);
                us = std::min(us, single);
                slowest_single = std::max(slowest_single, single);
            }
        }
    }

    std::sort(fastest.begin(), fastest.end());
    const auto percentile = [&](double p) {
        return fastest[static_cast<std::size_t>(p * (fastest.size() - 1))];
    };
    double sum = 0.0;
    for (double us : fastest)
        sum += us;
    state.counters["mean_us"] = sum / problems;
    state.counters["p99_us"] = percentile(0.99);
    state.counters["p99_9_us"] = percentile(0.999);
    state.counters["worst_us"] = fastest.back();
    state.counters["over_100us"] =
        static_cast<double>(fastest.end() - std::upper_bound(fastest.begin(), fastest.end(), 100.0));
    state.counters["max_single_us"] = slowest_single;
}
BENCHMARK(slowest_problem)->DenseRange(1, 11)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
