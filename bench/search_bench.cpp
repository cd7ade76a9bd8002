// Timings of the search: one evaluation, one iteration, many iterations and whole searches,
// by the direct power-function path and by the power table side by side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>

#include "fit/evaluation.h"
#include "fit/simplex_search.h"
#include "run/data_reader.h"

namespace curvfit {
namespace {

// 100 points over several magnitudes and both signs of X, with the full range of powers.
fit_workspace hundred_point_workspace() {
    static fit_workspace workspace = [] {
        fit_workspace w{};
        w.min_index = LOWEST_INDEX;
        w.max_index = HIGHEST_INDEX;
        w.term_count = MAX_TERMS;
        w.vertex_count = MAX_VERTICES;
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

compute_path path_of(const benchmark::State& state) {
    return state.range(0) == 0 ? compute_path::direct : compute_path::fast;
}

void set_path_label(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "direct" : "fast");
}

void BM_MeanDeviation(benchmark::State& state) {
    fit_workspace workspace = hundred_point_workspace();
    fill_power_table(workspace);
    const compute_path path = path_of(state);
    double coefficients[MAX_TERMS] = {0.5, -1.0, 1.5, 2.0, -0.25, 0.125, 1.0, -0.5};
    double fitted[PADDED_POINTS];
    for (auto _ : state) {
        benchmark::DoNotOptimize(coefficients);
        benchmark::DoNotOptimize(evaluate_set(workspace, path, coefficients, fitted));
    }
    set_path_label(state);
}
BENCHMARK(BM_MeanDeviation)->Arg(0)->Arg(1);

// One iteration at a time from a search in progress; the state moves on with every iteration.
void BM_SearchIteration(benchmark::State& state) {
    fit_workspace workspace = hundred_point_workspace();
    const compute_path path = path_of(state);
    start_search(workspace, path);
    for (auto _ : state) benchmark::DoNotOptimize(search_iteration(workspace, path));
    set_path_label(state);
}
BENCHMARK(BM_SearchIteration)->Arg(0)->Arg(1);

// A fixed number of iterations from the initial simplex, whatever the stop test says.
void BM_FixedIterations(benchmark::State& state) {
    const compute_path path = path_of(state);
    const auto iterations = static_cast<std::uint32_t>(state.range(1));
    for (auto _ : state) {
        fit_workspace workspace = hundred_point_workspace();
        start_search(workspace, path);
        for (std::uint32_t i = 0; i < iterations; ++i) {
            benchmark::DoNotOptimize(search_iteration(workspace, path));
        }
        benchmark::DoNotOptimize(workspace.deviation);
    }
    set_path_label(state);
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
    loaded.min_index = LOWEST_INDEX;
    loaded.max_index = HIGHEST_INDEX;
    loaded.term_count = MAX_TERMS;
    loaded.vertex_count = MAX_VERTICES;
    const compute_path path = path_of(state);
    for (auto _ : state) {
        fit_workspace workspace = loaded;
        benchmark::DoNotOptimize(simplex_search(workspace, path));
        state.counters["iterations"] = workspace.iteration_count;
    }
    set_path_label(state);
}
BENCHMARK(BM_WholeSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The ordering alone, on the deviations of a search in progress.
void BM_OrderVertices(benchmark::State& state) {
    fit_workspace workspace = hundred_point_workspace();
    start_search(workspace);
    for (int i = 0; i < 1000; ++i) search_iteration(workspace);
    for (auto _ : state) {
        benchmark::DoNotOptimize(workspace.deviation);
        order_vertices(workspace);
        benchmark::DoNotOptimize(workspace.vertex_order);
    }
}
BENCHMARK(BM_OrderVertices);

// The floor of an iteration: the 2 x 100 additions of differences that must follow one
// another, with nothing else.
void BM_DependentAdditionFloor(benchmark::State& state) {
    const fit_workspace workspace = hundred_point_workspace();
    for (auto _ : state) {
        double total = 0.0;
        for (int pass = 0; pass < 2; ++pass) {
            for (int p = 0; p < MAX_POINTS; ++p) total += workspace.data_set.y[p];
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DependentAdditionFloor);

}  // namespace
}  // namespace curvfit
BENCHMARK_MAIN();
