#include <benchmark/benchmark.h>

#include "games/four_plate_problem.h"
#include "games/match_test.h"
#include "games/plate_problems.h"
#include "games/rearrange_problem.h"
#include "seeded_random.h"

namespace {

void all_ordered_pairs(benchmark::State& state)
{
    for (auto _ : state) {
        int matching = 0;
        for (int first = 10; first <= 99; ++first)
            for (int second = 10; second <= 99; ++second)
                if (first != second)
                    matching += find_matches(first, second).any_match;
        benchmark::DoNotOptimize(matching);
    }
    state.SetItemsProcessed(state.iterations() * 8010);
}
BENCHMARK(all_ordered_pairs);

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

} // namespace
