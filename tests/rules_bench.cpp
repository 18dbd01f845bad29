#include <benchmark/benchmark.h>

#include "games/four_plate_problem.h"
#include "games/match_test.h"
#include "games/plate_problems.h"
#include "games/rearrange_problem.h"
#include "seeded_random.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace {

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
// so every problem of a long seeded run is timed alone. The machine is shared:
// a pause of the process would pass for a slow problem, so the slowest few are
// posed again from the same generator state and keep their fastest time
// (worst_us); max_us is the slowest single timing as it came.
void slowest_problem(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    constexpr int problems = 200'000;
    constexpr std::size_t timed_again = 32;
    constexpr int repeats = 5;

    struct Timed {
        double us;
        SeededRandom before;
    };
    const auto slower = [](const Timed& a, const Timed& b) { return a.us > b.us; };
    std::vector<double> times(problems);
    std::vector<Timed> slowest; // a heap whose front is the fastest of the slowest
    double worst = 0.0;
    for (auto _ : state) {
        SeededRandom random(1000 + level);
        slowest.clear();
        for (double& us : times) {
            const SeededRandom before = random;
            us = microseconds_to_pose(random, level);
            if (slowest.size() < timed_again || us > slowest.front().us) {
                if (slowest.size() == timed_again) {
                    std::pop_heap(slowest.begin(), slowest.end(), slower);
                    slowest.pop_back();
                }
                slowest.push_back({us, before});
                std::push_heap(slowest.begin(), slowest.end(), slower);
            }
        }
        worst = 0.0;
        for (const Timed& t : slowest) {
            double fastest = t.us;
            for (int r = 0; r < repeats; ++r) {
                SeededRandom again = t.before;
                fastest = std::min(fastest, microseconds_to_pose(again, level));
            }
            worst = std::max(worst, fastest);
        }
    }

    std::sort(times.begin(), times.end());
    const auto percentile = [&](double p) {
        return times[static_cast<std::size_t>(p * (times.size() - 1))];
    };
    double sum = 0.0;
    for (double us : times)
        sum += us;
    state.counters["mean_us"] = sum / problems;
    state.counters["p99_us"] = percentile(0.99);
    state.counters["p99_9_us"] = percentile(0.999);
    state.counters["max_us"] = times.back();
    state.counters["worst_us"] = worst;
    state.counters["over_100us"] =
        static_cast<double>(times.end() - std::upper_bound(times.begin(), times.end(), 100.0));
}
BENCHMARK(slowest_problem)->DenseRange(1, 11)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
