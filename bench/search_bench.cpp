// SPDX-License-Identifier: MIT
// Timings of the search: one evaluation, one iteration, many iterations and whole searches,
// by the program and by the step-by-step reference side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>

#include "data/data_reader.h"
#include "fit/evaluation.h"
#include "fit/power_range.h"
#include "fit/search_steps.h"
#include "fit/simplex_search.h"
#include "reference/reference_fit.h"

namespace curvfit {
namespace {

// 100 points over several magnitudes and both signs of X, with the full range of powers.
fit_workspace hundred_point_workspace() {
    static fit_workspace workspace = [] {
        fit_workspace w{};
        set_power_range(w, LOWEST_INDEX, HIGHEST_INDEX);
        w.point_count = MAX_POINTS;
        for (int p = 0; p < MAX_POINTS; ++p) {
            const double x = 0.3 + 0.037 * p * (p % 3 == 0 ? -1.0 : 1.0);
            w.data_set.x[p] = x;
            w.data_set.y[p] = 1.0 + 2.0 * x - 0.5 * x * x + std::sin(3.0 * p);
        }
        return w;
    }();
    return workspace;
}

// Argument 0 times the reference, 1 the program.
bool times_program(const benchmark::State& state) {
    return state.range(0) != 0;
}

void set_label(benchmark::State& state) {
    state.SetLabel(times_program(state) ? "program" : "reference");
}

void BM_MeanDeviation(benchmark::State& state) {
    const fit_workspace workspace = hundred_point_workspace();
    power_table table;
    fill_power_table(table, workspace);
    double coefficients[MAX_TERMS] = {0.5, -1.0, 1.5, 2.0, -0.25, 0.125, 1.0, -0.5};
    double fitted[PADDED_POINTS];
    const bool program = times_program(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(coefficients);
        benchmark::DoNotOptimize(program ? evaluate_set(workspace, table, coefficients, fitted)
                                         : reference::mean_deviation(workspace, coefficients));
    }
    set_label(state);
}
BENCHMARK(BM_MeanDeviation)->Arg(0)->Arg(1);

// One iteration at a time from a search in progress; the state moves on with every iteration.
void BM_SearchIteration(benchmark::State& state) {
    fit_workspace workspace = hundred_point_workspace();
    power_table table;
    const bool program = times_program(state);
    if (program) {
        start_search(workspace, table);
    } else {
        reference::start_search(workspace);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(program ? search_iteration(workspace, table)
                                         : reference::search_iteration(workspace));
    }
    set_label(state);
}
BENCHMARK(BM_SearchIteration)->Arg(0)->Arg(1);

// A fixed number of iterations from the initial simplex, whatever the stop test says.
void BM_FixedIterations(benchmark::State& state) {
    const bool program = times_program(state);
    const auto iterations = static_cast<std::uint32_t>(state.range(1));
    power_table table;
    for (auto _ : state) {
        fit_workspace workspace = hundred_point_workspace();
        if (program) {
            start_search(workspace, table);
            for (std::uint32_t i = 0; i < iterations; ++i) {
                benchmark::DoNotOptimize(search_iteration(workspace, table));
            }
        } else {
            reference::start_search(workspace);
            for (std::uint32_t i = 0; i < iterations; ++i) {
                benchmark::DoNotOptimize(reference::search_iteration(workspace));
            }
        }
        benchmark::DoNotOptimize(workspace.deviation);
    }
    set_label(state);
    state.counters["ns_per_iteration"] = benchmark::Counter(
        static_cast<double>(iterations),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedIterations)
    ->Args({1, 100000})
    ->Args({1, 1000000})
    ->Args({0, 10000})
    ->Unit(benchmark::kMillisecond);

// The whole search on the shipped 100-point fixture, as the program runs it.
void BM_WholeSearch(benchmark::State& state) {
    fit_workspace loaded{};
    std::ifstream data(CURVFIT_TEST_DATA "/hundred.xy", std::ios::binary);
    read_data_file(data, loaded);
    set_power_range(loaded, LOWEST_INDEX, HIGHEST_INDEX);
    const bool program = times_program(state);
    for (auto _ : state) {
        fit_workspace workspace = loaded;
        benchmark::DoNotOptimize(program ? simplex_search(workspace)
                                         : reference::simplex_search(workspace));
        state.counters["iterations"] = workspace.iteration_count;
    }
    set_label(state);
}
BENCHMARK(BM_WholeSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The ordering alone, on the deviations of a search in progress.
void BM_OrderVertices(benchmark::State& state) {
    fit_workspace workspace = hundred_point_workspace();
    power_table table;
    start_search(workspace, table);
    for (int i = 0; i < 1000; ++i) search_iteration(workspace, table);
    for (auto _ : state) {
        benchmark::DoNotOptimize(workspace.deviation);
        order_vertices(workspace);
        benchmark::DoNotOptimize(workspace.vertex_order);
    }
}
BENCHMARK(BM_OrderVertices);

// The 2 x 100 additions of differences that must follow one another in an iteration, with
// nothing else; total carries on from one call to the next, so that consecutive calls chain as
// consecutive iterations of the search do.
void dependent_additions(const fit_workspace& workspace, double& total) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int p = 0; p < MAX_POINTS; ++p) total += workspace.data_set.y[p];
    }
    benchmark::DoNotOptimize(total);
}

// The floor of an iteration: one chain of additions through every iteration of the loop,
// never two overlapping.
void BM_DependentAdditionFloor(benchmark::State& state) {
    const fit_workspace workspace = hundred_point_workspace();
    double total = 0.0;
    for (auto _ : state) dependent_additions(workspace, total);
}
BENCHMARK(BM_DependentAdditionFloor);

// The program's search iteration against that floor in one run, batch by batch in turn, so
// that both see the same machine: the counters are each one's time in ns and their ratio.
void BM_IterationOverFloor(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    constexpr int BATCH = 1000;  // calls between two clock readings: the clock costs ~20 ns
    fit_workspace workspace = hundred_point_workspace();
    power_table table;
    start_search(workspace, table);
    double total = 0.0;
    clock::duration iteration_time{};
    clock::duration floor_time{};
    for (auto _ : state) {
        const clock::time_point start = clock::now();
        for (int i = 0; i < BATCH; ++i)
            benchmark::DoNotOptimize(search_iteration(workspace, table));
        const clock::time_point middle = clock::now();
        for (int i = 0; i < BATCH; ++i) dependent_additions(workspace, total);
        const clock::time_point end = clock::now();
        iteration_time += middle - start;
        floor_time += end - middle;
    }
    const double calls = static_cast<double>(state.iterations()) * BATCH;
    const double iteration_ns = std::chrono::duration<double, std::nano>(iteration_time).count();
    const double floor_ns = std::chrono::duration<double, std::nano>(floor_time).count();
    state.counters["iteration_ns"] = iteration_ns / calls;
    state.counters["floor_ns"] = floor_ns / calls;
    state.counters["ratio"] = iteration_ns / floor_ns;
}
BENCHMARK(BM_IterationOverFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace curvfit
BENCHMARK_MAIN();
